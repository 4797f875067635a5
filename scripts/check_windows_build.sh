#!/usr/bin/env bash
# Compiles every GUI-free source for Windows with MinGW-w64 (syntax and types only: no Windows
# machine or SDK needed), and checks that each platform facility has a Windows backend.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null || ! dpkg-query -W -f='${Status}' libz-mingw-w64-dev 2>/dev/null |
  grep -q 'install ok installed'; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq g++-mingw-w64-x86-64-posix libz-mingw-w64-dev >/dev/null
fi

status=0
for header in platform/*.h; do
  name=$(basename "$header" .h)
  if [ ! -f "platform/win32/$name.cpp" ]; then
    echo "missing Windows backend: platform/win32/$name.cpp"
    status=1
  fi
done

# The build writes build_version.h; a stand-in is enough for a syntax check.
gen=$(mktemp -d)
trap 'rm -rf "$gen"' EXIT
sed -e 's/@PROJECT_VERSION_[A-Z]*@/0/g' cmake/build_version.h.in >"$gen/build_version.h"
mkdir -p "$gen/include" && ln -s /usr/include/nlohmann "$gen/include/nlohmann"

for src in platform/win32/*.cpp library/core/*.cpp character/*.cpp app/session/*.cpp app/cli/*.cpp; do
  if ! "$cxx" -std=c++20 -Wall -Wextra -fsyntax-only -I. -I"$gen" -I"$gen/include" "$src"; then
    echo "does not compile for Windows: $src"
    status=1
  fi
done
[ $status -eq 0 ] && echo "Windows build check passed"
exit $status
