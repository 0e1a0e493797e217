#!/usr/bin/env bash
# The time from an X input event (clicks on a tag cell, then Space, sent through xdotool, that is
# XTest) to the stamp reading the position, under a private Xvfb, the program idle and with two
# busy loops beside it. A row for each kind of input.
# Usage: bench/run-input-latency-bench.sh BUILD_DIR [EVENTS_OF_EACH_KIND]
set -uo pipefail

inner=0
if [[ ${1:-} == --inner ]]; then inner=1; shift; fi
build=${1:?usage: run-input-latency-bench.sh BUILD_DIR [EVENTS_OF_EACH_KIND]}
events=${2:-100}
bench="$build/bench/input_latency_bench"

measure() {
    local out
    out=$(mktemp)
    QT_QPA_PLATFORM=xcb "$bench" "$events" >"$out" 2>/dev/null &
    local pid=$!
    for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
    local ready cells=()
    read -r -a ready < <(grep ready "$out")
    ((${#ready[@]} == 5)) && cells=("${ready[@]:1}")
    if ((${#cells[@]} != 4)); then
        echo "FAIL: the bench did not say where the tag cells are"
        kill "$pid" 2>/dev/null
        wait "$pid"
        rm -f "$out"
        return 1
    fi
    sleep 0.5
    for i in $(seq "$events"); do
        if ((i % 2)); then
            xdotool mousemove "${cells[0]}" "${cells[1]}" click 1
        else
            xdotool mousemove "${cells[2]}" "${cells[3]}" click 1
        fi
        sleep 0.1
    done
    for _ in $(seq "$events"); do
        xdotool key space
        sleep 0.1
    done
    wait "$pid"
    grep -v ready "$out"
    rm -f "$out"
}

# Inside the X server started below (xvfb-run's shell passes no functions on).
if ((inner)); then
    measure
    exit
fi

echo "idle:"
xvfb-run -a bash "$0" --inner "$build" "$events"
echo "two busy loops beside it:"
busy=()
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
xvfb-run -a bash "$0" --inner "$build" "$events"
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
