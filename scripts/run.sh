#!/usr/bin/env bash
# Installs what is missing, builds, prepares an empty database on first run and
# starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
datadir="$root/build/data"
if [ ! -f "$datadir/dalvin.db" ]; then
  mkdir -p "$datadir"
  chmod 700 "$datadir"
  sqlite3 "$datadir/dalvin.db.new" < "$root/data/schema.sql"
  mv "$datadir/dalvin.db.new" "$datadir/dalvin.db"
  echo "prepared an empty database: $datadir/dalvin.db"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$root/build/huiyuan" "$@"
fi
exec "$root/build/huiyuan" "$@"
