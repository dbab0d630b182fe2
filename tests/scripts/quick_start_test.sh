#!/usr/bin/env bash
# A later start checks no packages and configures nothing: the run command's
# set-up steps, run twice on a copy of the scripts with cmake and the package
# query replaced by stand-ins that record their calls.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts" "$work/bin"
cp "$src/scripts/setup.sh" "$src/scripts/build.sh" "$work/root/scripts/"
log="$work/calls"
cat > "$work/bin/dpkg-query" <<STUB
#!/usr/bin/env bash
echo "dpkg-query" >> "$log"
printf 'install ok installed'
STUB
cat > "$work/bin/cmake" <<STUB
#!/usr/bin/env bash
if [ "\$1" = "--build" ]; then echo "build" >> "$log"; exit 0; fi
echo "configure" >> "$log"
mkdir -p "$work/root/build"
touch "$work/root/build/build.ninja" "$work/root/build/CMakeCache.txt"
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

start() {
  : > "$log"
  bash "$work/root/scripts/setup.sh"
  bash "$work/root/scripts/build.sh" huiyuan
  sort -u "$log" | tr '\n' ' '
}
failed=0
check() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: ran '$3', expected '$2'"; failed=1; fi
}
check "a first start checks the packages and configures" "build configure dpkg-query " "$(start)"
check "a later start only builds" "build " "$(start)"
touch "$work/root/scripts/setup.sh"  # the package list changed
sleep 0.01
check "a changed package list is checked again" "build dpkg-query " "$(start)"
rm "$work/root/build/build.ninja"
check "a build folder without its build file is configured" "build configure " "$(start)"
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
