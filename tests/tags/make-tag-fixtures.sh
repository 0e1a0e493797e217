#!/usr/bin/env bash
# Makes one short stereo song in each format whose tags can hold lyrics, each already tagged
# with a title, artist and album, as encoders and other taggers leave them.
# Usage: make-tag-fixtures.sh OUTPUT_FOLDER
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
sox -n -r 44100 -c 2 -b 16 plain.wav synth 2 sine 440 sine 660 fade 0 2 0.1
lame --quiet -b 128 --add-id3v2 --tt "Old Title" --ta "Old Artist" --tl "Old Album" plain.wav song.mp3
flac --silent -f -T "TITLE=Old Title" -T "ARTIST=Old Artist" -T "ALBUM=Old Album" -o song.flac plain.wav
oggenc --quiet -t "Old Title" -a "Old Artist" -l "Old Album" -o song.ogg plain.wav
opusenc --quiet --title "Old Title" --artist "Old Artist" --album "Old Album" plain.wav song.opus
cp plain.wav song.wav
/usr/bin/python3 - <<'PY'
from mutagen.id3 import TALB, TIT2, TPE1
from mutagen.wave import WAVE
song = WAVE("song.wav")
song.add_tags()
song.tags.add(TIT2(encoding=3, text="Old Title"))
song.tags.add(TPE1(encoding=3, text="Old Artist"))
song.tags.add(TALB(encoding=3, text="Old Album"))
song.save()
PY
rm plain.wav
