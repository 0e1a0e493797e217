#!/usr/bin/env bash
# Stamps against what is heard, each row on its own private sound server: PulseAudio's null
# sink, the same under load (two busy loops of this script beside it), at 0.5x, on a sink that
# cannot take back what it holds, without the 3 ms keeper, and on PipeWire's PulseAudio server
# (pipewire, pipewire-pulse and wireplumber, started headless and private; installed here when
# missing). Each row: presses measured, median and mean of stamp minus the song time heard, the
# shares within 10 ms and 6 ms, the longest time a press took to be handled, how often the output
# ran out of audio (a loaded machine), how long after the recording's clock says a click was heard
# its samples reached the recorder (least / median; below zero that clock, the reference, is wrong),
# the output. Runs the test would skip are printed too.
# Usage: bench/run-stamp-bench.sh BUILD_DIR
set -uo pipefail

build=${1:?usage: run-stamp-bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
server="$here/../tests/audio/with_pulse_server.sh"
bench="$build/bench/stamp_heard_time_bench"
export TUNEMARK_AUDIO_OUTPUT=pulse QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*.warning=false"

echo "| sink | speed | tags | presses | median ms | mean ms | within 10 ms | within 6 ms | longest press | underruns | heard to received | output |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
"$server" -- "$bench" "PulseAudio null sink"
"$server" -- "$bench" "PulseAudio null sink" 0.5
busy=()
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
"$server" -- "$bench" "PulseAudio null sink, 2 busy loops"
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
"$server" --norewinds -- "$bench" "PulseAudio, norewinds=1"
"$server" --no-keeper -- "$bench" "PulseAudio, no keeper"
bash "$here/with_pipewire_server.sh" -- "$bench" "PipeWire (pipewire-pulse)"
