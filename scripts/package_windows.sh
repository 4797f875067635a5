#!/usr/bin/env bash
# Builds the Windows programs in Release (preset windows-release: the same optimisation as the
# Debian package's) and packs the two zips into build/windows-release, each program one static
# file (nothing else needs installing), with the licence and the third-party notices:
#   tessaly-debugger-<version>-windows-x64.zip         for players, unpacked beside Tessaly.exe:
#       tessaly-debugger.exe, tessaly-debugger-cli.exe and a plain-text README.txt for Notepad
#   tessaly-widgets-gallery-<version>-windows-x64.zip  for developers: the library's gallery,
#       which does not belong in a viewer's folder
# Prints the two zips' paths, the player's first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows-package
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target tessaly-debugger tessaly-debugger-cli \
  tessaly-widgets-gallery -j "$jobs" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-release/CMakeCache.txt)
player_zip=build/windows-release/tessaly-debugger-$version-windows-x64.zip
gallery_zip=build/windows-release/tessaly-widgets-gallery-$version-windows-x64.zip

# Text for Notepad: CRLF line ends, the version filled in.
as_windows_text() {
  sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"
}

stage=build/windows-release/package
rm -rf "$stage" "$player_zip" "$gallery_zip"
mkdir -p "$stage/player" "$stage/gallery"
for dir in player gallery; do
  as_windows_text LICENSE "$stage/$dir/LICENSE.txt"
  as_windows_text THIRD-PARTY-NOTICES.txt "$stage/$dir/THIRD-PARTY-NOTICES.txt"
done
as_windows_text packaging/windows/README.txt "$stage/player/README.txt"
as_windows_text packaging/windows/GALLERY-README.txt "$stage/gallery/README.txt"

# The shipped programs without their debug information (the build keeps it for debugging).
x86_64-w64-mingw32-strip -o "$stage/player/tessaly-debugger.exe" \
  build/windows-release/app/desktop/tessaly-debugger.exe
x86_64-w64-mingw32-strip -o "$stage/player/tessaly-debugger-cli.exe" \
  build/windows-release/app/cli/tessaly-debugger-cli.exe
x86_64-w64-mingw32-strip -o "$stage/gallery/tessaly-widgets-gallery.exe" \
  build/windows-release/examples/tessaly-widgets-gallery.exe

# Fixed order and times, so that the same build gives the same zip.
stamp=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
find "$stage" -type f -exec touch -d "@$stamp" {} +
(cd "$stage/player" && zip -X -q "$OLDPWD/$player_zip" tessaly-debugger.exe \
  tessaly-debugger-cli.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
(cd "$stage/gallery" && zip -X -q "$OLDPWD/$gallery_zip" tessaly-widgets-gallery.exe \
  README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
echo "$player_zip"
echo "$gallery_zip"
