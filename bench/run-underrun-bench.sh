#!/usr/bin/env bash
# Dropouts under load: plays a song for 80 s at 1x and at 0.5x on a private PulseAudio server
# while two CPU-bound processes (sha256sum of /dev/zero, normal priority) run beside it, and
# prints the server's underruns per speed. Makes a 100-second VBR MP3 once when no FILE is given.
# BUSY=0 runs it without the busy processes.
# Usage: bench/run-underrun-bench.sh BUILD_DIR [FILE] [SECONDS]
set -euo pipefail

build=${1:?usage: run-underrun-bench.sh BUILD_DIR [FILE] [SECONDS]}
here=$(cd "$(dirname "$0")" && pwd)
song=${2:-$build/bench/hundred_seconds.mp3}
seconds=${3:-80}
busy_count=${BUSY:-2}
if [[ ! -s $song ]]; then
    echo "Making $song ..."
    mkdir -p "$(dirname "$song")"
    # A sweep on the left and pink noise on the right, so the bit rate varies.
    sox -V1 -R -q -r 44100 -c 2 -n -b 16 -t wav - synth 100 sine 110-1760 pinknoise vol 0.4 |
        lame --quiet -V 2 - "$song"
fi

busy=()
stop_busy() {
    if ((${#busy[@]})); then
        kill "${busy[@]}" 2>/dev/null || true
        wait "${busy[@]}" 2>/dev/null || true
    fi
}
trap stop_busy EXIT
for ((i = 0; i < busy_count; i++)); do
    sha256sum /dev/zero &
    busy+=($!)
done
echo "busy processes beside the player: $busy_count; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
TUNEMARK_AUDIO_OUTPUT=pulse bash "$here/../tests/audio/with_pulse_server.sh" -- \
    "$build/bench/underrun_bench" "$song" "$seconds"
