#!/usr/bin/env bash
# Runs a command against a private, headless PipeWire with its PulseAudio server and one null
# sink (its monitor the source the command records), as most Linux desktops run today, and stops them again
# by their process ids however the command ends. Nothing of the user's own sound setup is read
# or touched. WirePlumber, which links every stream to its sink or source, quits at start without a
# D-Bus session bus, and then nothing plays or records: the server gets a private bus of its own.
# Installs pipewire, pipewire-pulse, wireplumber and dbus-daemon when missing.
# Usage: with_pipewire_server.sh -- COMMAND [ARGS...]
set -euo pipefail

[[ ${1:-} == -- ]] && shift
(($#)) || { echo "usage: $0 -- COMMAND [ARGS...]" >&2; exit 2; }

if ! command -v pipewire-pulse >/dev/null || ! command -v wireplumber >/dev/null ||
    ! command -v dbus-daemon >/dev/null; then
    sudo=
    ((EUID == 0)) || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
        pipewire pipewire-pulse wireplumber dbus-daemon pulseaudio-utils >/dev/null
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tunemark-pipewire-XXXXXX")
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

mkdir -p "$dir/runtime" "$dir/home" "$dir/config" "$dir/state"
chmod 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config"
export XDG_STATE_HOME="$dir/state" PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export PULSE_SERVER="unix:$dir/runtime/pulse/native" LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/runtime/bus"
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >"$dir/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -S $dir/runtime/bus ]] && break
    sleep 0.1
done

pipewire >"$dir/pipewire.log" 2>&1 &
pids+=($!)
sleep 0.5
wireplumber >"$dir/wireplumber.log" 2>&1 &
wireplumber_pid=$!
pids+=($!)
pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
pids+=($!)

for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then break; fi
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "FAIL: the private PipeWire PulseAudio server does not answer"
    tail -5 "$dir"/*.log
    exit 1
fi
pactl load-module module-null-sink sink_name=measure rate="${TUNEMARK_PULSE_SINK_RATE:-44100}" \
    >/dev/null
for _ in $(seq 50); do
    if pactl list short sinks | grep -q measure; then break; fi
    sleep 0.1
done
sleep 0.5
if ! kill -0 "$wireplumber_pid" 2>/dev/null; then
    echo "FAIL: WirePlumber quit, so no stream would be linked to the sink"
    tail -5 "$dir/wireplumber.log"
    exit 1
fi
# PipeWire's PulseAudio server will not make a monitor the default source: name both to the
# clients instead.
export PULSE_SINK=measure PULSE_SOURCE=measure.monitor

status=0
"$@" || status=$?
exit "$status"
