#!/usr/bin/env bash
# `tunemark --embed LYRICS.lrc SONG...` writes an album's songs without a window: one line per
# song, exit 0 when all were written, 1 with the reasons on standard error when any failed.
# Usage: embed_command_test.sh TUNEMARK TESTS_TAGS_FOLDER
set -euo pipefail
tunemark=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$here/make-tag-fixtures.sh" "$work/album"
# A GB18030 lyrics file: written into the songs as UTF-8.
printf '[ti:\xb8\xe8]\r\n[00:01.00]\xc4\xe3\xba\xc3\r\n' >"$work/gb.lrc"
expected=$'[ti:歌]\n[00:01.00]你好\n'

unset DISPLAY WAYLAND_DISPLAY
cd "$work/album"
"$tunemark" --embed ../gb.lrc song.mp3 song.flac song.ogg song.opus song.wav >"$work/out" 2>"$work/err" ||
  fail "exit $? with: $(cat "$work/err")"
[[ $(wc -l <"$work/out") -eq 5 ]] || fail "not one line per song: $(cat "$work/out")"
[[ ! -s $work/err ]] || fail "errors: $(cat "$work/err")"
for song in song.mp3 song.flac song.ogg song.opus song.wav; do
  grep -q "^$song" "$work/out" || fail "no line for $song"
  /usr/bin/python3 "$here/read_tags.py" "$song" "$work/read-$song"
  [[ $(cat "$work/read-$song/lyrics"; echo x) == "${expected}x" ]] ||
    fail "$song holds $(od -c "$work/read-$song/lyrics")"
done

# A missing song and a read-only one fail; the others are still written.
chmod 0444 song.flac
cp song.flac before.flac
set +e
LC_ALL=C "$tunemark" --embed ../gb.lrc song.mp3 missing.mp3 song.flac >"$work/out" 2>"$work/err"
code=$?
set -e
[[ $code -eq 1 ]] || fail "exit $code after failures"
[[ $(wc -l <"$work/out") -eq 1 ]] || fail "stdout: $(cat "$work/out")"
[[ $(wc -l <"$work/err") -eq 2 ]] || fail "stderr: $(cat "$work/err")"
grep -q "^missing.mp3: " "$work/err" || fail "no reason for missing.mp3: $(cat "$work/err")"
grep -q "^song.flac: " "$work/err" || fail "no reason for song.flac: $(cat "$work/err")"
cmp -s song.flac before.flac || fail "the read-only song changed"

# A name that is not UTF-8 keeps its bytes, after "--" too, and so does the lyrics file's.
odd=$'\xffsong.mp3'
cp song.mp3 "$odd"
cp ../gb.lrc $'../\xfe.lrc'
"$tunemark" --embed=$'../\xfe.lrc' -- "$odd" >"$work/out" 2>"$work/err" ||
  fail "exit $? for a name that is not UTF-8: $(cat "$work/err")"
head -c "$(printf "%s" "$odd" | wc -c)" "$work/out" | cmp -s - <(printf "%s" "$odd") || fail "name not kept: $(od -c "$work/out")"
/usr/bin/python3 "$here/read_tags.py" "$odd" "$work/read-odd"
[[ $(cat "$work/read-odd/lyrics"; echo x) == "${expected}x" ]] || fail "odd name not written"

# Without songs it is a usage error.
set +e
"$tunemark" --embed ../gb.lrc 2>/dev/null
code=$?
set -e
[[ $code -eq 2 ]] || fail "exit $code without songs"
echo "embed command: ok"
