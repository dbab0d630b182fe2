#!/usr/bin/env bash
# Installs what is missing, builds, prepares an empty database on first run and
# starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A desktop program needs a screen: without one, say so before doing anything.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "huiyuan: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 1
fi
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" huiyuan
datadir="$root/build/data"
if [ ! -f "$datadir/dalvin.db" ]; then
  mkdir -p "$datadir"
  chmod 700 "$datadir"
  rm -f "$datadir/dalvin.db.new"
  # schema.sql switches the file to WAL first; sqlite3 answers "wal".
  sqlite3 -bail "$datadir/dalvin.db.new" < "$root/data/schema.sql" >/dev/null
  mv "$datadir/dalvin.db.new" "$datadir/dalvin.db"
  echo "prepared an empty database: $datadir/dalvin.db"
fi
exec "$root/build/huiyuan" "$@"
