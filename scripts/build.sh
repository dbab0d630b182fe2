#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/). With target
# names, builds only those (the run command builds the program alone); without,
# builds everything, tests and benchmark included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
