#!/usr/bin/env bash
# Measures tunemark's start-up to its first painted main window and its peak memory, beside a
# bare Qt Widgets window built the same way, on Qt's offscreen platform; prints the medians of
# several runs. Goals: at most 1.5 times the bare window's time, at most 60 MB.
# Usage: scripts/bench-startup.sh [build dir, default build-bench] [runs, default 11]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
runs=${2:-11}

results=$(mktemp)
log=$(mktemp)
trap 'rm -f "$results" "$log"' EXIT
if ! { cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTUNEMARK_BUILD_TESTS=OFF \
           -DTUNEMARK_BUILD_BENCH=ON &&
       cmake --build "$build" --target startup_bench bare_window_bench -j"$(nproc)"; } >"$log" 2>&1
then
    cat "$log" >&2
    exit 1
fi

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TUNEMARK_AUDIO_OUTPUT=sdl
programs=(bare_window_bench startup_bench)

run_once() {
    TUNEMARK_BENCH_LAUNCH_NS=$(date +%s%N) "$build/bin/$1" 2>/dev/null | tail -n1
}

# One unmeasured run each fills the file cache; then the two alternate, so both see the same
# machine.
for program in "${programs[@]}"; do run_once "$program" >/dev/null; done
for ((i = 0; i < runs; i++)); do
    for program in "${programs[@]}"; do run_once "$program" >>"$results"; done
done

# median <program> <field>
median() {
    grep "^$1 " "$results" | sed -n "s/.*$2=\([0-9.]*\).*/\1/p" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bare_ms=$(median bare_window first_paint_ms)
bare_mb=$(median bare_window peak_rss_mb)
app_ms=$(median tunemark first_paint_ms)
app_mb=$(median tunemark peak_rss_mb)

echo "Start-up to the first painted main window, offscreen, median of $runs runs:"
printf '  %-12s %8s ms  %6s MB peak\n' "bare window" "$bare_ms" "$bare_mb" "tunemark" "$app_ms" "$app_mb"
awk -v a="$app_ms" -v b="$bare_ms" -v m="$app_mb" 'BEGIN {
    printf "  tunemark / bare window: %.2fx (goal at most 1.5x); peak memory %.1f MB (goal at most 60 MB)\n", a / b, m
}'
