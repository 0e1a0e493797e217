#!/usr/bin/env bash
# Runs a command against a private, headless PulseAudio server with one null sink, and stops the
# server again (by its process id) however the command ends. Nothing of the user's own sound
# setup is read or touched: the server and the command get their own runtime, config and home
# folders. Exits with the command's status; 77 (a skip for ctest) when PulseAudio is not
# installed, 1 when its server does not start.
#
# --norewinds: the null sink cannot take back what it holds, as many devices cannot.
# --no-keeper: no 3 ms recorder holding the null sink close to the clock.
#
# Usage: with_pulse_server.sh [--rate HZ] [--norewinds] [--no-keeper] -- COMMAND [ARGS...]
set -euo pipefail

usage="usage: $0 [--rate HZ] [--norewinds] [--no-keeper] -- COMMAND [ARGS...]"
rate=44100
sink_options=
keeper=1
while (($#)); do
    case $1 in
    --rate) rate=$2; shift 2 ;;
    --norewinds) sink_options=" norewinds=1"; shift ;;
    --no-keeper) keeper=0; shift ;;
    --) shift; break ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
done
(($#)) || { echo "$usage" >&2; exit 2; }

if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "SKIP: pulseaudio and pulseaudio-utils are not installed (scripts/install-deps.sh test)"
    exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tunemark-pulse-XXXXXX")
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

mkdir -p "$dir/runtime" "$dir/home" "$dir/config"
chmod 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config"
export PULSE_SERVER="unix:$dir/runtime/native" TUNEMARK_PULSE_SINK_RATE=$rate
export LC_ALL=C  # pactl's output is read below
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# -n: no default script, only the two modules below. Running as root (as CI does) is allowed in
# this per-user mode; the server only warns. No idle exit, no realtime scheduling to ask for.
pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --realtime=no \
    --high-priority=no --log-target=file:"$dir/server.log" \
    -L "module-null-sink sink_name=measure rate=$rate$sink_options" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" &
server_pid=$!
# A real-time test reads how long the server's threads waited for a CPU; another kills it mid-play.
export TUNEMARK_PULSE_SERVER_PID=$server_pid

for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "FAIL: the private PulseAudio server did not start:"
        cat "$dir/server.log" || true
        server_pid=
        exit 1
    fi
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "FAIL: the private PulseAudio server does not answer"
    exit 1
fi

# An idle null sink renders far ahead (up to seconds) and a new stream waits behind that. A
# recorder of its monitor at a 3 ms latency keeps it close to the clock, as a real device is;
# wait until what it rendered while idle has passed. (PULSE_LATENCY_MSEC, if given, is for the
# command's player, not for this recorder.)
if ((keeper)); then
    env -u PULSE_LATENCY_MSEC parec --latency-msec=3 --device=measure.monitor >/dev/null 2>&1 &
    keeper_pid=$!
    trap 'kill "$keeper_pid" 2>/dev/null || true; wait "$keeper_pid" 2>/dev/null || true; stop_server' EXIT
    for _ in $(seq 50); do
        latency=$(pactl list sinks | sed -n 's/^\s*Latency: \([0-9]*\) usec.*/\1/p' | head -1)
        if [[ -n $latency ]] && ((latency < 20000)); then break; fi
        sleep 0.1
    done
fi

status=0
"$@" || status=$?
exit "$status"
