#!/usr/bin/env bash
# The position against what is heard, before (SDL's estimate) and after (the sound server's
# timing), each on its own private PulseAudio null sink: the default settings, a 48 kHz sink
# (the 44.1 kHz track is resampled) and a client latency of 100 and 200 ms. Each line: mean,
# spread (standard deviation) and worst of the position minus the song time heard, over about
# 300 clicks; where the sink plays the track's rate also the old audio after each of two seeks
# and the audio heard twice or skipped across a pause.
# Usage: bench/run-heard-time-bench.sh BUILD_DIR [RUNS]
set -uo pipefail

build=${1:?usage: run-heard-time-bench.sh BUILD_DIR [RUNS]}
runs=${2:-1}
here=$(cd "$(dirname "$0")" && pwd)
server="$here/../tests/audio/with_pulse_server.sh"
bench="$build/bench/heard_time_bench"

measure() { # label rate latency-ms output
    local label=$1 rate=$2 latency=$3 output=$4
    local env=(TUNEMARK_AUDIO_OUTPUT="$output" SDL_AUDIODRIVER=pulseaudio)
    [[ $latency == - ]] || env+=(PULSE_LATENCY_MSEC="$latency")
    env "${env[@]}" "$server" --rate "$rate" -- "$bench" "$label"
}

for ((run = 1; run <= runs; run++)); do
    for output in sdl pulse; do
        measure "default" 44100 - "$output"
        measure "48 kHz sink" 48000 - "$output"
        measure "latency 100 ms" 44100 100 "$output"
        measure "latency 200 ms" 44100 200 "$output"
    done
done
