#!/usr/bin/env bash
# Takes the README's picture of the widgets gallery (docs/widgets-gallery.png): the gallery on an
# Xvfb screen managed by openbox, the screen as large as the window's frame, grabbed whole.
# Usage: scripts/screenshot_gallery.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/widgets-gallery.png}")

scripts/setup.sh screenshot
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-widgets-gallery tessaly_grab_screen -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
gallery=$PWD/build/default/examples/tessaly-widgets-gallery
grab=$PWD/build/default/app/desktop/tessaly_grab_screen

# Runs the gallery under openbox on a screen of the given size, then runs the command given.
on_screen() {  # on_screen <WxH> <command>
  xvfb-run -a -s "-screen 0 ${1}x24" sh -c "openbox & sleep 1; '$gallery' & sleep 3; $2; kill \$!"
}

# First on a large screen, to learn the size of the window with its frame (the client's size
# plus the frame extents that openbox reports).
frame=$(on_screen 1600x1000 "id=\$(xdotool search --sync --name 'Tessaly widgets gallery' | head -1);
  xwininfo -id \$id; xprop -id \$id _NET_FRAME_EXTENTS" |
  awk -F'[ =,:]+' '/^  Width/ {w=$3} /^  Height/ {h=$3}
    /_NET_FRAME_EXTENTS/ {w+=$2+$3; h+=$4+$5} END {print w "x" h}')
echo "window frame: $frame"
# Then on a screen of exactly that size, where the window fills it.
on_screen "$frame" "'$grab' '$output'"
echo "wrote $output"
