#!/usr/bin/env bash
# Builds the Windows preset (MinGW-w64 cross build: platform, library core, save files, session,
# the CLI and all their tests) and runs every test program under Wine through CTest. The Linux
# CLI and version reader that some Windows tests compare with are built from the default preset.
# Wine gets a throw-away prefix inside build/windows; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows-test

# Every platform facility needs a Windows backend beside its POSIX one (or one shared by both).
status=0
for header in platform/*.h; do
  name=$(basename "$header" .h)
  if [ ! -f "platform/win32/$name.cpp" ] && [ ! -f "platform/common/$name.cpp" ]; then
    echo "missing Windows backend: platform/win32/$name.cpp"
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger-cli tessaly-version-info tessaly-make-demo -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

build=$PWD/build/windows
export WINEPREFIX=$build/wine-prefix HOME=$build/wine-home
export WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
# The shared prefix, like each test's own, a copy of one template (tests/support/wine_prefix.sh).
tests/support/wine_prefix.sh true
# One Wine server for the whole run instead of one per test program (it refuses to start when
# one is running already, which serves as well).
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
ctest --preset windows -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
