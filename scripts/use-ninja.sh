#!/usr/bin/env bash
# Makes a build folder ready for the Ninja generator: a folder configured earlier with another
# generator keeps its outputs but loses its cache, which CMake would otherwise refuse to reuse.
# Usage: scripts/use-ninja.sh BUILD-FOLDER
set -euo pipefail
cache=$1/CMakeCache.txt
if [[ -f $cache ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    echo "$1 was configured for another generator: configuring it again for Ninja"
    rm -rf "$cache" "$1/CMakeFiles"
fi
