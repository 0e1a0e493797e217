#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer (and
# LeakSanitizer) in build-asan and runs it through ctest. Any sanitizer report fails its test.
# Leaks of system libraries that are known and not ours are listed in scripts/lsan.supp.
# The real-time tests (measured against the wall clock) are not built: everything runs several
# times slower here; the same behaviour is checked exactly on stepped clocks.
#
# Usage: scripts/sanitize.sh [extra ctest arguments, e.g. -R lrc]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build="build-asan"

echo "== sanitizers: build ($build)"
scripts/use-ninja.sh "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/clang-lld.cmake \
    -DCMAKE_BUILD_TYPE=Debug -DTUNEMARK_SANITIZE=ON -DTUNEMARK_TESTS=exact \
    -DTUNEMARK_FIXTURES_REUSE="$PWD/build/fixtures" \
    -DTUNEMARK_BUILD_BENCH=OFF -DTUNEMARK_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

echo "== sanitizers: test suite"
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 600 --label-exclude realtime "$@"
