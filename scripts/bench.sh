#!/usr/bin/env bash
# The project's benchmark (not one of the tests): generates a large shop at two
# scales and times the program's own code for each everyday action beside the same
# statements run through the bare SQLite C API. Prints a table and a summary line.
#
#   bash scripts/bench.sh                 scales 0.1 and 1 (1 = 100,000 members)
#   bash scripts/bench.sh 0.01,0.1        other scales
#   bash scripts/bench.sh 0.1,1 --runs 15 --keep
#
# The shops go to /dev/shm when it is there (BENCH_DIR chooses another folder), so
# the figures show the program's work rather than the disk's; they are deleted
# afterwards unless --keep is given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j4 --target huiyuan_bench
dir=${BENCH_DIR:-}
if [ -z "$dir" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  dir=/dev/shm
fi
scales=${1:-0.1,1}
[ $# -gt 0 ] && shift
export QT_QPA_PLATFORM=offscreen
exec "$build/huiyuan_bench" --scales "$scales" ${dir:+--dir "$dir"} "$@"
