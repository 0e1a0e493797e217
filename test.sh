#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs the whole suite through ctest.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

jobs=$(nproc)
status=0

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEMARK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

echo "== test suite"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300) || status=1

exit $status
