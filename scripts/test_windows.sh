#!/usr/bin/env bash
# Builds the Windows preset (MinGW-w64 cross build: platform, library core, save files, session,
# the CLI and all their tests) and runs every test program under Wine through CTest. The Linux
# CLI and version reader that some Windows tests compare with are built from the default preset.
# Wine gets a throw-away prefix inside build/windows; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine wine64 googletest
          nlohmann-json3-dev libgtest-dev libgmock-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Every platform facility needs a Windows backend beside its POSIX one.
status=0
for header in platform/*.h; do
  name=$(basename "$header" .h)
  if [ ! -f "platform/win32/$name.cpp" ]; then
    echo "missing Windows backend: platform/win32/$name.cpp"
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger-cli tessaly-version-info
cmake --preset windows >/dev/null
cmake --build --preset windows

build=$PWD/build/windows
export WINEPREFIX=$build/wine-prefix HOME=$build/wine-home
export WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
# One Wine server for the whole run instead of one per test program (it refuses to start when
# one is running already, which serves as well).
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
ctest --preset windows -j 2
