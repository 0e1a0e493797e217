#!/usr/bin/env bash
# Measures tunemark's start-up to its first painted main window and its peak memory, beside a
# bare Qt Widgets window built the same way, on Qt's offscreen platform; prints the medians of
# several runs. Goals: at most 1.5 times the bare window's time, at most 60 MB.
# Where Xvfb runs and xcb's Damage library is there, it also measures the real program under
# Xvfb from outside, by when the X server sees the window painted, beside the bare window and
# Kid3 when kid3-qt is installed (the same probe for all, in one run). Goals there: at most 1.5
# times the bare window, and faster than Kid3.
# Beside each wall-clock time it prints the processor time the program had used by its first
# paint: on a busy machine the wall clock mostly measures waiting, the processor time much less
# (it still grows with the caches other programs take). For a count that no load changes, run
# the offscreen programs under valgrind --tool=callgrind --dump-before='QCoreApplication::exit(int)'.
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
# Optional: the outside probe exists only where xcb's Damage library is installed.
cmake --build "$build" --target x11_first_paint tunemark -j"$(nproc)" >"$log" 2>&1 || true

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

# row <label> <name>: one program's medians
row() {
    printf '  %-12s %8s ms  %8s ms cpu  %6s MB peak\n' "$1" "$(median "$2" first_paint_ms)" \
        "$(median "$2" cpu_ms)" "$(median "$2" peak_rss_mb)"
}

# ratio <what> <name> <yardstick name> <goal text>
ratio() {
    awk -v what="$1" -v a="$(median "$2" first_paint_ms)" -v b="$(median "$3" first_paint_ms)" \
        -v ac="$(median "$2" cpu_ms)" -v bc="$(median "$3" cpu_ms)" -v goal="$4" 'BEGIN {
        printf "  %s: %.2fx (processor time %.2fx)%s\n", what, a / b, (bc > 0 ? ac / bc : 0), goal
    }'
}

echo "Start-up to the first painted main window, offscreen, median of $runs runs:"
row "bare window" bare_window
row tunemark tunemark
ratio "tunemark / bare window" tunemark bare_window " (goal at most 1.5x)"
awk -v m="$(median tunemark peak_rss_mb)" 'BEGIN {
    printf "  peak memory %.1f MB (goal at most 60 MB)\n", m
}'

# Under Xvfb, from outside: the real program, the bare window and Kid3 if installed.
probe=$build/bin/x11_first_paint
if [[ -x $probe && -x $build/bin/tunemark ]] && command -v Xvfb >/dev/null; then
    xresults=$(mktemp)
    home=$(mktemp -d)
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; rm -rf "$results" "$log" "$xresults" "$home" "$displayfile"' EXIT
    for _ in $(seq 50); do [[ -s $displayfile ]] && break; sleep 0.1; done
    export DISPLAY=:$(head -n1 "$displayfile")
    unset QT_QPA_PLATFORM
    xprograms=("bare_window $build/bin/bare_window_bench" "tunemark $build/bin/tunemark")
    if command -v kid3-qt >/dev/null; then
        xprograms+=("kid3 $(command -v kid3-qt)")
    else
        echo "(kid3-qt is not installed: no Kid3 to compare with under Xvfb; apt-get install kid3-qt)"
    fi
    xrun() {
        # A private home, so no program reads or writes the user's settings.
        HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
            XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home "$probe" $1 2>/dev/null | tail -n1
    }
    for entry in "${xprograms[@]}"; do xrun "$entry" >/dev/null; done
    for ((i = 0; i < runs; i++)); do
        for entry in "${xprograms[@]}"; do xrun "$entry" >>"$xresults"; done
    done
    rm -f "$results"
    results=$xresults
    echo "Start-up to the first window painted on the X server, Xvfb, median of $runs runs:"
    for entry in "${xprograms[@]}"; do
        name=${entry%% *}
        row "$name" "$name"
    done
    ratio "tunemark / bare window" tunemark bare_window " (goal at most 1.5x)"
    if grep -q "^kid3 " "$results"; then
        ratio "tunemark / Kid3" tunemark kid3 " (goal below 1x)"
    fi
fi
