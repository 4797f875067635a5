#!/usr/bin/env bash
# Builds the Windows programs in Release (preset windows-release: the same optimisation as the
# Debian package's) and packs them with the README (and a licence file, once the project has one)
# into build/windows-release/tessaly-debugger-<version>-windows-x64.zip: the desktop program
# tessaly-debugger.exe, which a player unpacks beside Tessaly.exe, the command-line program
# tessaly-debugger-cli.exe and the library's widgets gallery tessaly-widgets-gallery.exe. Each is
# one static file: nothing else needs to be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows-package

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target tessaly-debugger tessaly-debugger-cli \
  tessaly-widgets-gallery -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-release/CMakeCache.txt)
zip=build/windows-release/tessaly-debugger-$version-windows-x64.zip

# The shipped programs without their symbols.
stage=build/windows-release/package
rm -rf "$stage" "$zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/tessaly-debugger.exe" build/windows-release/app/desktop/tessaly-debugger.exe
x86_64-w64-mingw32-strip -o "$stage/tessaly-debugger-cli.exe" build/windows-release/app/cli/tessaly-debugger-cli.exe
x86_64-w64-mingw32-strip -o "$stage/tessaly-widgets-gallery.exe" \
  build/windows-release/examples/tessaly-widgets-gallery.exe
files=("$stage/tessaly-debugger.exe" "$stage/tessaly-debugger-cli.exe"
       "$stage/tessaly-widgets-gallery.exe" README.md)
for licence in LICENSE LICENSE.txt LICENSE.md COPYING; do
  if [ -f "$licence" ]; then files+=("$licence"); fi
done
zip -j -q "$zip" "${files[@]}"
echo "$zip"
