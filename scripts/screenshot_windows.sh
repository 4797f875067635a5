#!/usr/bin/env bash
# Takes the README's picture of the Windows program (docs/screenshot-windows.png): the native
# window run by Wine after a run on a copy of the demo, started as a player starts it (its save
# folder where the demo's Tessaly.ini names it, in Documents), on an Xvfb screen managed by
# openbox, the screen as large as the window's frame, grabbed whole.
# Usage: scripts/screenshot_windows.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot-windows.png}")

scripts/setup.sh windows-test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly_grab_screen -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset windows >/dev/null
cmake --build --preset windows --target tessaly-debugger -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
program=$PWD/build/windows/app/desktop/tessaly-debugger.exe
grab=$PWD/build/default/app/desktop/tessaly_grab_screen

work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r examples/demo "$work/demo"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
# The demo's INI names C:\Users\Player\Documents\My Games\Grim Dawn\save: the saves go there.
(unset DISPLAY; wineboot -i >/dev/null 2>&1)
documents="$WINEPREFIX/drive_c/users/Player/Documents/My Games/Grim Dawn"
mkdir -p "$documents"
cp -r "$work/demo/saves" "$documents/save"
# The viewer where a player keeps it.
viewer='C:\Games\Tessaly'
mkdir -p "$WINEPREFIX/drive_c/Games"
cp -r "$work/demo/viewer" "$WINEPREFIX/drive_c/Games/Tessaly"

# Runs the program on the demo under openbox on a screen of the given size, then the command.
on_screen() {  # on_screen <WxH> <command>
  xvfb-run -a -s "-screen 0 ${1}x24" sh -c "openbox & sleep 1; wineboot -i >/dev/null 2>&1;
    wine '$program' --viewer-dir '$viewer' --run & sleep 8; $2;
    wineserver -k"
}

# First on a large screen, to learn the size of the window with its frame.
frame=$(on_screen 1600x1000 "id=\$(xdotool search --sync --name '^Tessaly Debugger\$' | head -1);
  xwininfo -id \$id; xprop -id \$id _NET_FRAME_EXTENTS" |
  awk -F'[ =,:]+' '/^  Width/ {w=$3} /^  Height/ {h=$3}
    /_NET_FRAME_EXTENTS/ {w+=$2+$3; h+=$4+$5} END {print w "x" h}')
echo "window frame: $frame"
on_screen "$frame" "'$grab' '$output'"
echo "wrote $output"
