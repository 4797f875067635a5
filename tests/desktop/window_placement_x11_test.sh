#!/usr/bin/env bash
# The main window on screens smaller than it at their common scalings, as a window manager frames
# it: on a 1366 x 768 laptop screen at 120 dots per inch and a 1280 x 1024 one at 144, each with a
# 40-pixel task bar, the whole frame lies inside the work area.
# Usage: window_placement_x11_test.sh <tessaly-debugger> [wine]
# With "wine" the program is the Windows one, run by Wine in the prefix $WINEPREFIX, its scaling
# set in the prefix's registry; otherwise Qt's, scaled through QT_FONT_DPI.
set -uo pipefail

program=$(realpath "$1")
mode=${2:-}

# One screen, driven by the shared runner, which runs this script again on it.
if [ -n "${TESSALY_PLACEMENT_CASE:-}" ]; then
  dpi=$TESSALY_PLACEMENT_CASE
  work=$(mktemp -d)
  trap 'kill "$started" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -p "$work/viewer"
  : >"$work/viewer/Tessaly.exe"
  printf '[PATHS]\r\nGD Save Path=%s\r\n' "$work/saves" >"$work/viewer/Tessaly.ini"
  if [ "$mode" = wine ]; then
    export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine "$program" --viewer-dir "$work/viewer" >"$work/out" 2>&1 &
  else
    QT_FONT_DPI=$dpi "$program" --viewer-dir "$work/viewer" >"$work/out" 2>&1 &
  fi
  started=$!
  window=""
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '^Tessaly Debugger$' 2>/dev/null); do
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && window=$id
    done
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "no main window at $dpi dpi"
    cat "$work/out"
    exit 1
  fi
  sleep 1  # the window manager's last move
  read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF}
      /Absolute upper-left Y/ {y=$NF} /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')
  read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
  fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
  echo "frame $fx,$fy ${fw}x$fh in the work area $ax,$ay ${aw}x$ah"
  ((fx >= ax && fy >= ay && fx + fw <= ax + aw && fy + fh <= ay + ah))
  exit $?
fi

for tool in xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh test" >&2; exit 1; }
done
failures=0
for screen in 1366x768:120 1280x1024:144; do
  if TESSALY_X11_SCREEN_SIZE=${screen%%:*} TESSALY_X11_TASK_BAR=40 TESSALY_PLACEMENT_CASE=${screen##*:} \
    "$(dirname "$0")/../support/run_on_x11_screen.sh" "$0" "$@"; then
    echo "ok   - a ${screen%%:*} screen at ${screen##*:} dpi holds the whole frame"
  else
    echo "FAIL - a ${screen%%:*} screen at ${screen##*:} dpi holds the whole frame"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
