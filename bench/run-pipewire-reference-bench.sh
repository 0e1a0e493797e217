#!/usr/bin/env bash
# The engine's position against what is heard on PipeWire's PulseAudio server, judged by
# PipeWire's own clock: a native recorder of the null sink's monitor, checked by pulses that a
# native stream plays (see bench/pipewire_reference/). One line per run: at the graph's default
# block size (what the clients ask for) and with the block forced to 128, 512 and 1024 samples
# (pw-metadata clock.force-quantum); the default once more with the PulseAudio-protocol recorder
# of the tests beside it, both references judging the same run. Each line: clicks, median, mean,
# spread (standard deviation) and worst of the position minus the song time heard. Then the stamps'
# PipeWire row (Space presses through the window, 0.01 s and 0.001 s tags) judged by both
# references. Installs libpipewire's headers when missing and builds the programs into BUILD_DIR.
# Usage: bench/run-pipewire-reference-bench.sh BUILD_DIR [RUNS] [SECONDS]
set -uo pipefail

build=${1:?usage: run-pipewire-reference-bench.sh BUILD_DIR [RUNS] [SECONDS]}
runs=${2:-2}
seconds=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/pipewire_heard_time_bench"

if ! pkg-config --exists libpipewire-0.3; then
    sudo=
    ((EUID == 0)) || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
        libpipewire-0.3-dev >/dev/null
fi
cmake "$build" >/dev/null &&
    cmake --build "$build" --target pipewire_heard_time_bench pipewire_stamp_bench >/dev/null ||
    { echo "FAIL: cannot build the PipeWire benchmarks"; exit 1; }
export TUNEMARK_AUDIO_OUTPUT=pulse QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false"

echo "| setting | reference | clicks | median ms | mean ms | spread ms | worst ms | PipeWire |"
echo "|---|---|---|---|---|---|---|---|"
for ((run = 1; run <= runs; run++)); do
    for quantum in 0 128 512 1024; do
        label=default
        ((quantum)) && label="quantum $quantum"
        bash "$here/with_pipewire_server.sh" -- bash -c \
            'pw-metadata -n settings 0 clock.force-quantum "$1" >/dev/null && sleep 0.3 && "$2" "$3" "$4"' \
            _ "$quantum" "$bench" "$label" "$seconds"
    done
    bash "$here/with_pipewire_server.sh" -- "$bench" "default, both recorders" "$seconds" \
        --pulse-recorder
done

echo
echo "| sink | speed | tags | reference | presses | median ms | mean ms | within 10 ms | within 6 ms | notes |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for ((run = 1; run <= runs; run++)); do
    bash "$here/with_pipewire_server.sh" -- "$build/bench/pipewire_stamp_bench" \
        "PipeWire (pipewire-pulse)"
done
