#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Tunemark.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTUNEMARK_BUILD_TESTS=OFF \
      -DTUNEMARK_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target tunemark -j"$(nproc)"
exec build-release/bin/tunemark "$@"
