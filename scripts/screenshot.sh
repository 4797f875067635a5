#!/usr/bin/env bash
# Takes one of the README's pictures: the desktop program after a run on a copy of the demo, or
# the widgets gallery, on Linux (Qt) or on Windows (the native program under Wine), on an X screen
# of its own managed by openbox (tests/support/run_on_x11_screen.sh) as large as the window's
# frame, grabbed whole. A first screen, larger, measures the frame. Fails when no picture came out.
# Usage: scripts/screenshot.sh window|gallery [linux|windows] [output.png]
#   window linux    docs/screenshot.png            gallery linux    docs/widgets-gallery.png
#   window windows  docs/screenshot-windows.png    gallery windows  docs/widgets-gallery-windows.png
set -euo pipefail
cd "$(dirname "$0")/.."
subject=${1:-}
system=${2:-linux}
case "$subject/$system" in
  window/linux) picture=docs/screenshot.png title='Tessaly Debugger' ;;
  window/windows) picture=docs/screenshot-windows.png title='Tessaly Debugger' ;;
  gallery/linux) picture=docs/widgets-gallery.png title='Tessaly widgets gallery' ;;
  gallery/windows) picture=docs/widgets-gallery-windows.png title='Tessaly widgets gallery' ;;
  *) echo "usage: scripts/screenshot.sh window|gallery [linux|windows] [output.png]" >&2; exit 64 ;;
esac
output=$(realpath -m "${3:-$picture}")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

if [ "$system" = linux ]; then scripts/setup.sh screenshot; else scripts/setup.sh windows-test; fi
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly_grab_screen -j "$jobs"
grab=$PWD/build/default/app/desktop/tessaly_grab_screen
target=tessaly-debugger
[ "$subject" = gallery ] && target=tessaly-widgets-gallery
if [ "$system" = linux ]; then
  cmake --build --preset default --target "$target" -j "$jobs"
  build=$PWD/build/default
  run=()
else
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target "$target" -j "$jobs"
  build=$PWD/build/windows
  run=(wine)
fi
program=$build/app/desktop/tessaly-debugger
[ "$subject" = gallery ] && program=$build/examples/tessaly-widgets-gallery
[ "$system" = windows ] && program=$program.exe

# A fixed folder for the demo: the window shows its paths, and the picture should not change
# from run to run.
work=/tmp/tessaly-screenshot
rm -rf "$work"
trap '{ [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null; } || true; rm -rf "$work"' EXIT
mkdir -p "$work"
arguments=()
log=""
if [ "$system" = windows ]; then
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
  # The prefix made without a display, whose processes then go: a desktop process started
  # without one would keep the windows off the screen.
  (unset DISPLAY; wineboot -i >/dev/null 2>&1; wineserver -k 2>/dev/null || true)
fi
if [ "$subject" = window ]; then
  if [ "$system" = linux ]; then
    cp -r examples/demo "$work/demo"
    arguments=(--viewer-dir "$work/demo/viewer" --save-dir "$work/demo/saves" --run)
    log=$work/demo/viewer/TessalyDebug.log
  else
    # As a player starts it: the saves where the demo's INI names them
    # (C:\Users\Player\Documents\My Games\Grim Dawn\save), the viewer in a folder of its own.
    documents="$WINEPREFIX/drive_c/users/Player/Documents/My Games/Grim Dawn"
    mkdir -p "$documents" "$WINEPREFIX/drive_c/Games"
    cp -r examples/demo/saves "$documents/save"
    cp -r examples/demo/viewer "$WINEPREFIX/drive_c/Games/Tessaly"
    arguments=(--viewer-dir 'C:\Games\Tessaly' --run)
    log=$WINEPREFIX/drive_c/Games/Tessaly/TessalyDebug.log
  fi
fi

# Shows the program on a screen of the given size, waits for its window (and for the run's
# verdict in the log), then runs the command given with the window's id in $id.
on_screen() {  # on_screen <WxH> <command>
  rm -f "$log" 2>/dev/null || true
  TESSALY_X11_SCREEN_SIZE=$1 tests/support/run_on_x11_screen.sh bash -c '
    "${@:4}" & program=$!
    id=$(timeout 120 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
    [ -n "$id" ] || { echo "no window named $1" >&2; exit 1; }
    if [ -n "$2" ]; then
      for i in $(seq 1 600); do grep -q "^Tessaly.exe " "$2" 2>/dev/null && break; sleep 0.1; done
    fi
    sleep 1
    eval "$3"
    kill $program 2>/dev/null
    true' screen "$title" "$log" "$2" "${run[@]}" "$program" "${arguments[@]}"
}

frame=$(on_screen 1600x1000 'xwininfo -id $id; xprop -id $id _NET_FRAME_EXTENTS' |
  awk -F'[ =,:]+' '/^  Width/ {w=$3} /^  Height/ {h=$3}
    /_NET_FRAME_EXTENTS/ {w+=$2+$3; h+=$4+$5} END {print w "x" h}')
echo "window frame: $frame"
mkdir -p "$(dirname "$output")"
rm -f "$output"
on_screen "$frame" "'$grab' '$output'"
# A PNG file begins with these eight bytes.
[ "$(head -c 8 "$output" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || {
  echo "no picture was taken" >&2
  exit 1
}
echo "wrote $output"
