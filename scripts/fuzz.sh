#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for the given number of
# seconds (default 20) on a copy of its seed corpus, nproc targets at a time. Prints the
# executions and executions per second of every target and the total, and exits non-zero on
# any finding (crash, sanitizer report, broken property, leak, timeout, out of memory).
#
# Usage: scripts/fuzz.sh [seconds-per-target]
#   FUZZ_TARGETS="lrc_open_fuzz ..."  run only these targets
#   FUZZ_JOBS=N                       targets run at the same time (default: nproc)
#   FUZZ_EXTRA_ARGS="-seed=1 ..."     more libFuzzer options, after (so over) the defaults
# The work folder build-fuzz/fuzz-work/<target>/ keeps the growing corpus between runs, the
# log, and the inputs of findings; fuzz/corpus/ is only read.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [seconds-per-target]" >&2; exit 2; }
jobs=${FUZZ_JOBS:-$(nproc)}
all_targets=(lrc_open_fuzz text_open_fuzz preview_load_fuzz integer_text_fuzz audio_load_fuzz)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
build="build-fuzz"
work=$build/fuzz-work

echo "== fuzz: build ($build, clang)"
scripts/use-ninja.sh "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/clang-lld.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTUNEMARK_FUZZ=ON -DTUNEMARK_BUILD_UI=OFF -DTUNEMARK_BUILD_TESTS=OFF \
    -DTUNEMARK_BUILD_BENCH=OFF -DTUNEMARK_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

# Sanitizer reports stop the run; leaks in system libraries listed in lsan.supp are known.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}

options_for() {
    case $1 in
        integer_text_fuzz) echo "-dict=fuzz/integer.dict -max_len=64" ;;
        audio_load_fuzz) echo "-max_len=65536" ;;
        *) echo "-dict=fuzz/lrc.dict" ;;
    esac
}

run_target() {
    local target=$1 dir=$work/$1
    mkdir -p "$dir/corpus" "$dir/findings"
    cp -n fuzz/corpus/"$target"/* "$dir/corpus/"
    # shellcheck disable=SC2046,SC2086  # the option lists are split on purpose
    "$build/fuzz/$target" "$dir/corpus" $(options_for "$target") \
        -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/" ${FUZZ_EXTRA_ARGS:-} >"$dir/log.txt" 2>&1
}

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
declare -A pid_of
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    rm -f "$work/$target/findings/"* 2>/dev/null || true
    run_target "$target" &
    pid_of[$target]=$!
done

status=0
total=0
printf '%-20s %14s %10s  %s\n' target executions exec/s result
for target in "${targets[@]}"; do
    result=ok
    wait "${pid_of[$target]}" || result="FAILED (exit $?)"
    log=$work/$target/log.txt
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    findings=$(find "$work/$target/findings" -type f | sort)
    [[ -n $findings ]] && result="FINDING"
    printf '%-20s %14s %10s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
    total=$((total + ${runs:-0}))
    if [[ $result != ok ]]; then
        status=1
        echo "---- $target: end of $log"
        grep -vE '^#[0-9]+' "$log" | tail -40
        for finding in $findings; do
            echo "---- reproduce: $build/fuzz/$target $finding"
        done
    fi
done
printf '%-20s %14s\n' total "$total"
exit $status
