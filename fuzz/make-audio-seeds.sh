#!/usr/bin/env bash
# Makes the seed songs of the audio fuzz target: one tiny file per format and flavour the loader
# knows, each a fraction of a second and a few KB at most, so mutations reach the decoders.
# Usage: fuzz/make-audio-seeds.sh [OUTPUT_DIR]   (default: fuzz/corpus/audio_load_fuzz)
set -euo pipefail

out=${1:-"$(dirname "$0")/corpus/audio_load_fuzz"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -R: the same bytes on every run.
gen() { # rate channels seconds file [sox output options...]
    local rate=$1 channels=$2 seconds=$3 file=$4
    shift 4
    sox -R -q -r "$rate" -c "$channels" -n "$@" "$file" synth "$seconds" sine 440 gain -6
}
mp3() { lame --quiet --noreplaygain "$@"; }

gen 8000 1 0.2 "$work/8k_mono.wav" -b 16
mp3 -b 8 "$work/8k_mono.wav" "$out/mpeg25_8k_mono.mp3"

gen 44100 2 0.1 "$work/44k_stereo.wav" -b 16
# With its gapless header (encoder delay and padding)...
mp3 -b 128 --cbr "$work/44k_stereo.wav" "$out/mpeg1_cbr_stereo.mp3"
# ...and without any header (-t), resampled by lame to 22.05 kHz.
mp3 -V 9 -t "$work/44k_stereo.wav" "$out/mpeg2_vbr_no_header.mp3"

gen 22050 1 0.1 "$work/22k_mono.wav" -b 16
mp3 -b 16 --tt "Seed" --ta "Fuzz" --add-id3v2 "$work/22k_mono.wav" "$out/mpeg2_id3v2.mp3"

# Free format: no bit rate in the headers.
mp3 --freeformat -b 400 "$work/44k_stereo.wav" "$out/mpeg1_free_format.mp3"

gen 8000 1 0.05 "$out/pcm_u8_mono.wav" -b 8
gen 8000 2 0.02 "$out/float_stereo.wav" -e floating-point -b 32
gen 8000 1 0.05 "$out/pcm16.aiff" -b 16
gen 8000 1 0.1 "$out/mono.flac" -b 16
gen 8000 1 0.1 "$out/mono.ogg" -C -1
# Opus: one page at the lowest bit rate, and pages of 100 ms (so a cut leaves whole pages); fixed
# serial numbers keep the bytes the same on every run.
gen 8000 1 0.1 "$work/8k_mono_short.wav" -b 16
opusenc --quiet --serial 1 --bitrate 6 "$work/8k_mono_short.wav" "$out/mono.opus"
gen 48000 2 0.5 "$work/48k_stereo.wav" -b 16
opusenc --quiet --serial 2 --bitrate 12 --max-delay 100 "$work/48k_stereo.wav" "$out/stereo_pages.opus"
# The audio target once hung in the decoder's seek on this file cut short (its length was
# unknown, and a seek far past the end searched the stream for minutes).
size=$(stat -c %s "$out/stereo_pages.opus")
head -c $((size * 6 / 10)) "$out/stereo_pages.opus" >"$out/stereo_pages_cut.opus"
