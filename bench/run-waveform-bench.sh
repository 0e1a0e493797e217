#!/usr/bin/env bash
# Makes a 4-minute 192 kbps MP3 (once) and times its peaks.
# Usage: bench/run-waveform-bench.sh BUILD_DIR [THREADS]
set -euo pipefail

build=${1:?usage: run-waveform-bench.sh BUILD_DIR [THREADS]}
song="$build/bench/four_minutes_192k.mp3"
if [[ ! -s $song ]]; then
    echo "Making $song ..."
    mkdir -p "$(dirname "$song")"
    # A sweep on the left and pink noise on the right, as in the other audio benchmarks.
    sox -V1 -R -q -r 44100 -c 2 -n -b 16 -t wav - synth 240 sine 110-1760 pinknoise vol 0.4 |
        lame --quiet -b 192 --cbr - "$song"
fi
"$build/bench/waveform_bench" "$song" "${2:-0}"
