#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all there. Needs root (or sudo) only when something is missing.
# Once they were all found, the check is skipped until a package was installed
# or removed (the package database changed) or this list changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
stamp="$root/build/.packages-checked"
status=/var/lib/dpkg/status
if [ -f "$stamp" ] && [ "$stamp" -nt "${BASH_SOURCE[0]}" ] && { [ ! -e "$status" ] || [ "$stamp" -nt "$status" ]; }; then
  exit 0
fi
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
          qt6-translations-l10n libsodium-dev libicu-dev libxlsxwriter-dev zlib1g-dev libgtest-dev
          fonts-noto-cjk sqlite3 libsqlite3-dev unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
mkdir -p "$root/build"
touch "$stamp"
