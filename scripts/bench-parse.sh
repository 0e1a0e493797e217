#!/usr/bin/env bash
# Reading an LRC file into the document, beside the LRC parsers of the npm registry: all read the
# same generated file of 100,000 lyric lines, the file read included, best of several runs.
# Prints the fastest peer's time and ours, their ratio, and the instructions our read takes,
# which, unlike the times, do not depend on what else the machine is doing.
# Usage: scripts/bench-parse.sh [build dir, default ./build] [lines, default 100000]
# Builds only lrc_bench in the build dir; the npm packages go to BUILD/parse-peers.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
lines=${2:-100000}
runs=7
peers=$build/parse-peers
file=$build/parse-bench.lrc
node=${NODE:-/usr/bin/node}
packages=(clrc lyric-parser lrc-kit @applemusic-like-lyrics/lyric lrc-file-parser paroles)

nice -n 10 cmake --build "$build" --target lrc_bench -j2 >/dev/null
bench=$build/bench/lrc_bench
[[ -x $bench ]] || bench=$(find "$build" -name lrc_bench -type f -perm -u+x | head -n1)

# The peers, once: a folder of their own with its own package.json, outside the sources.
mkdir -p "$peers"
[[ -f $peers/package.json ]] || echo '{"private": true}' >"$peers/package.json"
missing=()
for package in "${packages[@]}"; do
    [[ -d $peers/node_modules/$package ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    (cd "$peers" && npm install --no-audit --no-fund --loglevel=error "${missing[@]}" >/dev/null)
fi
cp "$here/scripts/bench-parse-peers.mjs" "$peers/"

# Ours: generate the file (CR LF line ends), then time it. "read + parse" reads the file and
# makes the document, as Open lyrics does before the grid takes the rows.
ours_out=$(nice -n 10 "$bench" --generate "$lines" "$file")
sed 's/\r$//' "$file" >"$file.lf"
peers_out=$(cd "$peers" && nice -n 10 "$node" bench-parse-peers.mjs "$file" "$file.lf" "$lines" "$runs")
# Ours again after the peers, so that a machine busier in one part shows in both figures.
ours_again=$(nice -n 10 "$bench" "$file")

echo "$(wc -c <"$file") bytes, $lines lyric lines, CR LF; best of $runs runs, file read included"
echo
echo "npm LRC parsers (Node $("$node" --version)), one process:"
echo "$peers_out" | awk '{
    note = $5 == "lf" ? "  (LF copy: it reads no CR LF lines)" : $5 == "incomplete" ? "  (found only " $3 " lines: not counted)" : ""
    if (NF < 5) print "  " $0; else printf "  %-32s %10.3f ms%s\n", $1, $2, note
}'
fastest=$(echo "$peers_out" | awk 'NF == 5 && $5 != "incomplete"' | sort -k2,2g | head -n1)
peer_name=$(echo "$fastest" | awk '{print $1}')
peer_ms=$(echo "$fastest" | awk '{print $2}')

# Ours: the better of the two runs' "read + parse" wall time.
ours_ms=$(printf '%s\n%s\n' "$ours_out" "$ours_again" | awk '/^read \+ parse/ {print $4}' |
    sort -g | head -n1)
ours_cpu=$(printf '%s\n%s\n' "$ours_out" "$ours_again" | awk '/^read \+ parse/ {print $8}' |
    sort -g | head -n1)
echo
echo "lrc_bench:"
echo "$ours_again" | sed 's/^/  /'

# Instructions of one read + parse: callgrind counts them inside readLrcFile only, on a copy
# without debug information (valgrind 3.19 cannot read clang's DWARF 5).
instructions=n/a
if command -v valgrind >/dev/null; then
    out=$(mktemp -d)
    if strip --strip-debug -o "$out/lrc_bench" "$bench" &&
        nice -n 10 valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
            --toggle-collect='core::readLrcFile*' "$out/lrc_bench" --runs 1 "$file" >/dev/null 2>&1
    then
        instructions=$(awk '/^summary:/ {print $2}' "$out/cg")
    fi
    rm -rf "$out"
elif perf stat -e instructions:u true >/dev/null 2>&1; then
    instructions="$(perf stat -x, -e instructions:u "$bench" --runs 1 "$file" 2>&1 >/dev/null |
        awk -F, '/instructions/ {print $1}') (the whole lrc_bench --runs 1)"
fi

echo
printf '%-34s %10s\n' "read + parse, $lines lines" "ms"
printf '  %-32s %10.3f\n' "$peer_name (fastest peer)" "$peer_ms"
printf '  %-32s %10.3f  (%.3f ms CPU)\n' "tunemark" "$ours_ms" "$ours_cpu"
awk -v p="$peer_ms" -v o="$ours_ms" 'BEGIN { printf "  ours is %.1fx as fast (goal at least 50x)\n", p / o }'
echo "  our instructions for one read + parse: $instructions"
