#!/usr/bin/env bash
# Installs what the build and the tests need, builds the program and runs the real-time tests
# (measured against the wall clock, so in an optimised build); then every other test under
# AddressSanitizer/UndefinedBehaviorSanitizer (scripts/sanitize.sh), and every fuzz target for
# 20 s (scripts/fuzz.sh). Each test is built and run once. Prints the time of every stage and
# the ctest summaries at the end. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

jobs=$(nproc)
status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
stage_lines=()

# Runs one stage with its output also kept in $logs/<name>.log, and records its time and
# result; a failed stage fails the script but does not stop the stages after it.
stage() { # name command...
    local name=$1 start=$SECONDS result=ok
    shift
    echo "== $name"
    "$@" 2>&1 | tee "$logs/$name.log" || result=FAILED
    [[ $result == ok ]] || status=1
    stage_lines+=("$(printf '  %-12s %5d s  %s' "$name" $((SECONDS - start)) "$result")")
}

# Chained with &&: errexit does not apply inside a function called on the left of "||".
build() {
    scripts/use-ninja.sh build &&
        cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/clang-lld.cmake \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEMARK_TESTS=realtime \
            -DTUNEMARK_WERROR=ON >/dev/null &&
        cmake --build build -j"$jobs"
}
realtime_tests() { (cd build && ctest --output-on-failure -j"$jobs" --timeout 300); }

stage build build
[[ $status == 0 ]] || exit 1
stage realtime realtime_tests
stage sanitizers scripts/sanitize.sh
stage fuzz scripts/fuzz.sh 20

echo "== summary"
printf '%s\n' "${stage_lines[@]}"
for name in realtime sanitizers; do
    summary=$(grep -E 'tests passed|tests failed out of' "$logs/$name.log" | tail -1 || true)
    echo "  $name: ${summary:-no ctest summary (see above)}"
    # Skips are shown too: a real-time test skips with its reason when the machine starved it.
    sed -n '/The following tests did not run/,/^$/p' "$logs/$name.log" | sed 's/^/    /'
    sed -n '/The following tests FAILED/,$p' "$logs/$name.log" | sed 's/^/    /'
done
echo "  fuzz: $(grep -E '^total ' "$logs/fuzz.log" || echo 'no total (see above)')"
exit $status
