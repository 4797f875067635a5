#!/usr/bin/env bash
# Builds the programs and the library (Release, preset "package") and makes the two Debian
# packages with CPack in build/package/packages:
#   tessaly-debugger_<version>_<arch>.deb      the desktop program with its menu entry and icons, the
#                                              command-line program, their manual pages, the CLI's
#                                              bash completion, the README and the copyright file
#   tessaly-debugger-dev_<version>_<arch>.deb  the library's headers, static libraries and CMake files
# Prints the two packages' paths, the player's first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package >&2
cmake --preset package >/dev/null
# As many compile jobs as this process may use processors: Ninja's own default adds two.
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2

out=build/package/packages
rm -rf "$out"
# dpkg-shlibdeps, which finds the dependencies, works under the build folder.
cpack --config build/package/CPackConfig.cmake -B "$out" >&2
rm -rf "$out/_CPack_Packages"
player=$(find "$out" -maxdepth 1 -name 'tessaly-debugger_*.deb')
dev=$(find "$out" -maxdepth 1 -name 'tessaly-debugger-dev_*.deb')
[ -n "$player" ] && [ -n "$dev" ] || {
  echo "scripts/package_linux.sh: CPack made no packages" >&2
  exit 1
}
echo "$player"
echo "$dev"
