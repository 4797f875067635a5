#!/usr/bin/env bash
# Takes the README's picture of the Windows widgets gallery (docs/widgets-gallery-windows.png): the
# native gallery run by Wine on an Xvfb screen managed by openbox, the screen as large as the
# window's frame, grabbed whole.
# Usage: scripts/screenshot_windows_gallery.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/widgets-gallery-windows.png}")

scripts/setup.sh windows-test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly_grab_screen -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset windows >/dev/null
cmake --build --preset windows --target tessaly-widgets-gallery -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
gallery=$PWD/build/windows/examples/tessaly-widgets-gallery.exe
grab=$PWD/build/default/app/desktop/tessaly_grab_screen

work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"

# Runs the gallery under openbox on a screen of the given size, then the command.
on_screen() {  # on_screen <WxH> <command>
  xvfb-run -a -s "-screen 0 ${1}x24" sh -c "openbox & sleep 1; wineboot -i >/dev/null 2>&1;
    wine '$gallery' & sleep 6; $2; wineserver -k"
}

# First on a large screen, to learn the size of the window with its frame.
frame=$(on_screen 1600x1000 "id=\$(xdotool search --sync --name '^Tessaly widgets gallery\$' | head -1);
  xwininfo -id \$id; xprop -id \$id _NET_FRAME_EXTENTS" |
  awk -F'[ =,:]+' '/^  Width/ {w=$3} /^  Height/ {h=$3}
    /_NET_FRAME_EXTENTS/ {w+=$2+$3; h+=$4+$5} END {print w "x" h}')
echo "window frame: $frame"
on_screen "$frame" "'$grab' '$output'"
echo "wrote $output"
