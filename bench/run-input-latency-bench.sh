#!/usr/bin/env bash
# The time from an X input event (Space sent through xdotool, that is XTest) to the stamp reading
# the position, under a private Xvfb, the program idle and with two busy loops beside it.
# Usage: bench/run-input-latency-bench.sh BUILD_DIR [PRESSES]
set -uo pipefail

inner=0
if [[ ${1:-} == --inner ]]; then inner=1; shift; fi
build=${1:?usage: run-input-latency-bench.sh BUILD_DIR [PRESSES]}
presses=${2:-100}
bench="$build/bench/input_latency_bench"

measure() {
    local out
    out=$(mktemp)
    QT_QPA_PLATFORM=xcb "$bench" "$presses" >"$out" 2>/dev/null &
    local pid=$!
    for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
    sleep 0.5
    for _ in $(seq "$presses"); do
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
xvfb-run -a bash "$0" --inner "$build" "$presses"
echo "two busy loops beside it:"
busy=()
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
xvfb-run -a bash "$0" --inner "$build" "$presses"
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
