#!/usr/bin/env bash
# Makes a 10-minute VBR MP3 (once) and runs the audio benchmarks on it.
# Usage: bench/run-audio-bench.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: run-audio-bench.sh BUILD_DIR}
song="$build/bench/ten_minutes.mp3"
if [[ ! -s $song ]]; then
    echo "Making $song ..."
    mkdir -p "$(dirname "$song")"
    # A sweep on the left and pink noise on the right, so the bit rate varies.
    # (-V1: no warning that a piped WAV header cannot hold the length; lame reads to the end.)
    sox -V1 -R -q -r 44100 -c 2 -n -b 16 -t wav - synth 600 sine 110-1760 pinknoise vol 0.4 |
        lame --quiet -V 2 - "$song"
fi
"$build/bench/audio_decode_bench" "$song"
echo
"$build/bench/audio_position_bench" "$song" 10
echo
"$build/bench/audio_speed_bench" "$song" 60
