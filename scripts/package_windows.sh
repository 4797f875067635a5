#!/usr/bin/env bash
# Builds the Windows command-line program and packs it with the README (and a licence file, once
# the project has one) into build/windows/tessaly-debugger-cli-<version>-windows-x64.zip. The
# program is one static file: nothing else needs to be installed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix nlohmann-json3-dev googletest zip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target tessaly-debugger-cli
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
zip=build/windows/tessaly-debugger-cli-$version-windows-x64.zip

# The shipped program without its debug information (the build keeps it for debugging).
stage=build/windows/package
rm -rf "$stage" "$zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/tessaly-debugger-cli.exe" build/windows/app/cli/tessaly-debugger-cli.exe
files=("$stage/tessaly-debugger-cli.exe" README.md)
for licence in LICENSE LICENSE.txt LICENSE.md COPYING; do
  if [ -f "$licence" ]; then files+=("$licence"); fi
done
zip -j -q "$zip" "${files[@]}"
echo "$zip"
