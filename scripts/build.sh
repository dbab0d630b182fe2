#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/). With target
# names, builds only those (the run command builds the program alone); without,
# builds everything, tests and benchmark included. Configures only a new build
# folder: the build itself configures again when a CMake file changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/build/build.ninja" ] || [ ! -f "$root/build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
