#!/usr/bin/env bash
# Drives the desktop program's real window as a person does: on an Xvfb screen managed by openbox,
# with clicks and keys from xdotool, reading titles and frames back from the X server.
# Usage: window_x11_test.sh <tessaly-debugger> <tessaly-make-demo> [wine]
# With "wine" the program is the Windows one (tessaly-debugger.exe), run by Wine in the prefix
# $WINEPREFIX on the same screen; everything else is checked the same way. The tools come from
# scripts/setup.sh; every wait is bounded, so a broken program fails the test instead of hanging
# it.
set -uo pipefail

# The screen: Xvfb with openbox, set up by the shared runner, which runs this script again on it.
if [ -z "${TESSALY_X11_SCREEN:-}" ]; then
  exec "$(dirname "$0")/../support/run_on_x11_screen.sh" "$0" "$@"
fi

program=$(realpath "$1")
make_demo=$(realpath "$2")
runner=()
# How long a finished run takes to show its report after writing its log: input before then is
# dropped. Wine fills the pane more slowly.
settle=0.5
if [ "${3:-}" = wine ]; then
  runner=(wine)
  settle=2
  export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
fi

for tool in xdotool xprop xwininfo inotifywait; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: run scripts/setup.sh test" >&2
    exit 1
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failures=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "ok   - $what"
  else
    echo "FAIL - $what"
    failures=$((failures + 1))
  fi
}

# xdotool with a bound: a window that never becomes active must not hang the test.
xdo() { timeout 10 xdotool "$@"; }

# Polls a command every 0.1 s for at most the given seconds.
wait_until() {  # wait_until <seconds> <command...>
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- the screen ----------------------------------------------------------------------------------

export XDG_CONFIG_HOME="$work/config"
if [ ${#runner[@]} -gt 0 ]; then
  # The prefix's desktop process starts on this screen, before the first window is timed.
  wineboot -i >/dev/null 2>&1
fi

# --- windows -------------------------------------------------------------------------------------

# The visible top-level window whose title is exactly the text given.
window_named() {
  local id
  for id in $(xdo search --onlyvisible --name "." 2>/dev/null); do
    [ "$(title_of "$id")" = "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
title_of() {  # the title the window manager shows
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
has_window() { window_named "$1" >/dev/null; }
# No visible window whose title begins with the text given.
no_window() { ! xdo search --onlyvisible --name "^$1" >/dev/null 2>&1; }

# Outer (frame) geometry as "x y width height", from the client area and the frame extents.
frame_of() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# The screen's work area as "x y width height".
work_area() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4; }

started=""
start_program() {  # start_program <args...>
  "${runner[@]}" "$program" "$@" >"$work/program.out" 2>&1 &
  started=$!
  pids+=("$started")
}
program_ended() { ! kill -0 "$started" 2>/dev/null; }
stop_program() {
  kill "$started" 2>/dev/null
  wait "$started" 2>/dev/null
}

# Clicks at a point of a window's client area.
click_at() {  # click_at <window> <x> <y> [repeat]
  xdo mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1
}
# Centres of the buttons at the designed layout (pane, then the 47-pixel panel, then the
# 19-pixel status bar).
button_y() { echo $(($(xwininfo -id "$1" | awk '/^  Height/ {print $NF}') - 19 - 47 + 22)); }
click_run() { click_at "$1" 51 "$(button_y "$1")" "${2:-1}"; }
click_path() { click_at "$1" 183 "$(button_y "$1")"; }

# --- fixture -------------------------------------------------------------------------------------

# A viewer folder and a save folder of 300 characters, which share one save file through hard
# links.
viewer="$work/viewer"
saves="$work/saves"
mkdir -p "$viewer" "$work/one"
"$make_demo" --large 1 "$work/one/saves" >/dev/null
save_file=$(ls "$work"/one/saves/main/*/player.gdc | head -1)
mkdir -p "$saves/main"
for i in $(seq 100 399); do
  mkdir "$saves/main/_Hero$i"
  ln "$save_file" "$saves/main/_Hero$i/player.gdc"
done
printf '[PATHS]\r\nGD Save Path=%s\r\n' "$saves" >"$viewer/Tessaly.ini"
log="$viewer/TessalyDebug.log"

# Each run's report is written beside the log and renamed over it: the renames count the runs. The
# start-up checks end by writing the INI twice (a key written, then removed).
inotifywait -q -m -e delete -e close_write -e moved_to --format '%e %f' "$viewer" \
  >"$work/events" 2>/dev/null &
pids+=($!)
sleep 0.5
runs() { grep -c '^MOVED_TO TessalyDebug.log$' "$work/events"; }
runs_reach() { [ "$(runs)" -ge "$1" ]; }
ini_writes_reach() { [ "$(grep -cE '^(CLOSE_WRITE,CLOSE|MOVED_TO) Tessaly.ini$' "$work/events")" -ge "$1" ]; }
# Waits until the given number of runs has been reached and the last has ended: its report is in
# the log. Clicks and keys that arrive before a run ends are dropped, on a busy machine too, so
# the next ones wait for this.
runs_done() {  # runs_done <count>
  wait_until 30 runs_reach "$1" && wait_until 30 grep -q '^Tessaly.exe ' "$log"
  sleep "$settle"
}

# Starts one more run by a click and waits for its report; a folder named in the save folder's
# main folder marks that report, so a run carried out in between cannot pass for it.
probe=0
probe_run() {  # probe_run <window>
  probe=$((probe + 1))
  mkdir "$saves/main/Probe$probe"
  click_run "$1"
  wait_until 30 grep -q "Probe$probe " "$log" && sleep "$settle"
}

main_title="Tessaly Debugger"
folder_title="Select the GRIM DAWN Save Directory"

# --- the main window: titles and placement ---------------------------------------------------------

start_program --viewer-dir "$viewer"
wait_until 30 has_window "$main_title"
check "the main window's title is \"$main_title\"" has_window "$main_title"
main=$(window_named "$main_title")
wait_until 10 sh -c "xprop -id $main _NET_FRAME_EXTENTS | grep -q ="
# Clicks during the start-up checks are dropped as during a run: the first ones wait for them.
check "the start-up checks end" wait_until 60 ini_writes_reach 2
sleep "$settle"

# --- input during a run is dropped -----------------------------------------------------------------

# The program is held still while the clicks or keys arrive, so that all of them are waiting when
# the first one starts a run, however fast the run is.
hold() { kill -STOP "$started"; }
release() { kill -CONT "$started"; }

before=$(runs)
hold
click_run "$main"
click_run "$main"
release
runs_done $((before + 1))
probe_run "$main"
check "a double click on Run Test gives one run" test "$(runs)" -eq $((before + 2))

before=$(runs)
hold
click_run "$main"
click_path "$main"
release
runs_done $((before + 1))
probe_run "$main"
check "a click on Character Save Path during a run opens no dialog afterwards" no_window "$folder_title"
check "... and the window answers the next click" test "$(runs)" -eq $((before + 2))

before=$(runs)
xdo windowactivate --sync "$main"
hold
xdo key --clearmodifiers Return Return space
release
runs_done $((before + 1))
probe_run "$main"
check "Enter on the focused Run Test starts a run; keys pressed during it are dropped" \
  test "$(runs)" -eq $((before + 2))

# --- Enter and focus -------------------------------------------------------------------------------

before=$(runs)
xdo windowactivate --sync "$main" key --clearmodifiers Return
runs_done $((before + 1))
xdo windowactivate --sync "$main" key --clearmodifiers Return
runs_done $((before + 2))
check "after a run the focus is back on Run Test, so Enter runs again" runs_reach $((before + 2))

xdo windowactivate --sync "$main" key --clearmodifiers Tab Return
wait_until 60 has_window "$folder_title"
check "Enter on the focused Character Save Path opens the folder dialog titled \"$folder_title\"" \
  has_window "$folder_title"
if folder=$(window_named "$folder_title"); then
  xdo windowactivate --sync "$folder" key --clearmodifiers Escape
  wait_until 20 no_window "$folder_title"
fi
stop_program

# --- both folders named --------------------------------------------------------------------------

# As a Linux player starts the Windows program under Wine: the viewer's and the save folder given,
# the run started at once.
rm -f "$log"
start_program --viewer-dir "$viewer" --save-dir "$saves" --run
wait_until 60 grep -qs '^Tessaly.exe ' "$log"
check "with --viewer-dir, --save-dir and --run the window shows and the run ends with a verdict" \
  sh -c "grep -qs '^Tessaly.exe ' '$log' && ! grep -q 'Assertion failed' '$work/program.out'"
check "... in the main window" has_window "$main_title"
stop_program

# --- closing during a run ------------------------------------------------------------------------

# A close asked for while a run is busy goes with the rest of the input. The request must arrive
# while the run works, not before the program has taken the click (the system would close first):
# a save folder of 20,000 characters keeps a run busy for a while after it has opened its folder,
# even with the saves loaded several at a time.
many="$work/many"
mkdir -p "$many/main"
python3 - "$many/main" "$save_file" <<'PY'
import os, sys
main, save = sys.argv[1:3]
for i in range(10000, 30000):
    os.mkdir(f"{main}/_Hero{i}")
    os.link(save, f"{main}/_Hero{i}/player.gdc")
PY
inotifywait -q -m -e open --format '%e' "$many/main" >"$work/listings" 2>/dev/null &
pids+=($!)
sleep 0.5
before=$(runs)
writes=$(grep -cE '^(CLOSE_WRITE,CLOSE|MOVED_TO) Tessaly.ini$' "$work/events")
start_program --viewer-dir "$viewer" --save-dir "$many"
wait_until 30 has_window "$main_title"
main=$(window_named "$main_title")
wait_until 60 ini_writes_reach $((writes + 2))
sleep "$settle"
click_run "$main"
# Looked for more often than wait_until does: the run's loads may take less than its step.
for _ in $(seq 3000); do grep -q OPEN "$work/listings" && break; sleep 0.01; done
xdo key --clearmodifiers alt+F4  # the window manager's close, as its close box asks
runs_done $((before + 1))
check "a close asked for during a run is dropped with the rest of the input" has_window "$main_title"
xdo windowactivate --sync "$main" key --clearmodifiers alt+F4
wait_until 30 program_ended
check "... and the next one closes the window" program_ended
stop_program

# --- the viewer's folder ---------------------------------------------------------------------------

# The build folder holds no Tessaly.exe, as an installed copy started from the menu: the program
# asks for the viewer's folder; cancelling ends it quietly.
viewer_title="Select the Tessaly Viewer Directory"
start_program
wait_until 30 has_window "$viewer_title"
check "without --viewer-dir and Tessaly.exe the program asks for the viewer's folder" \
  has_window "$viewer_title"
if chooser=$(window_named "$viewer_title"); then
  xdo windowactivate --sync "$chooser" key --clearmodifiers Escape
  wait_until 20 program_ended
  check "cancelling the question shows no main window" no_window "$main_title"
  wait "$started" 2>/dev/null
  status=$?
  check "... and ends the program with success" test "$status" -eq 0
fi
stop_program

# --- message dialogs -------------------------------------------------------------------------------

# Within a frame of 2 pixels for the halving of odd sizes.
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }
centred_on_work_area() {
  local fx fy fw fh ax ay aw ah
  read -r fx fy fw fh < <(frame_of "$1")
  read -r ax ay aw ah < <(work_area)
  near $((fx + fw / 2)) $((ax + aw / 2)) && near $((fy + fh / 2)) $((ay + ah / 2))
}
inside_work_area() {
  local fx fy fw fh ax ay aw ah
  read -r fx fy fw fh < <(frame_of "$1")
  read -r ax ay aw ah < <(work_area)
  ((fx >= ax && fy >= ay && fx + fw <= ax + aw && fy + fh <= ay + ah))
}

start_program --viewer-dir "$work/no such folder"
wait_until 30 has_window "Error"
check "the error box's title is \"Error\"" has_window "Error"
if box=$(window_named "Error"); then
  wait_until 10 sh -c "xprop -id $box _NET_FRAME_EXTENTS | grep -q ="
  # Wine may report a shown window's first frame for a moment while the window manager places it.
  check "the error box's frame is centred on the screen" wait_until 5 centred_on_work_area "$box"
  xdo windowactivate --sync "$box" key --clearmodifiers Return
  wait_until 20 program_ended
  check "Enter on the error box's OK closes it" program_ended
fi
stop_program

long_name=$(printf 'x%.0s' $(seq 1 600))
start_program --viewer-dir "$work/$long_name"
wait_until 30 has_window "Error"
if box=$(window_named "Error"); then
  wait_until 10 sh -c "xprop -id $box _NET_FRAME_EXTENTS | grep -q ="
  check "an error box with a 600-letter word stays inside the screen" \
    wait_until 5 inside_work_area "$box"
else
  check "an error box with a 600-letter word is shown" false
fi
stop_program

echo "$failures failed"
[ "$failures" -eq 0 ]
