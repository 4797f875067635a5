#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) managed by openbox, as a desktop shows windows:
# Wine's windows are framed, activated and withdrawn by a window manager as on a real screen
# (without one Wine waits for each hidden window to be withdrawn). Exits with the command's status.
# The screen is large enough for the main window at 150 % scaling.
# Usage: run_on_x11_screen.sh <command> [arguments...]
set -uo pipefail

for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh test" >&2; exit 1; }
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

wait_until() {  # wait_until <seconds> <command...>
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_until 20 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" TESSALY_X11_SCREEN=1
openbox >/dev/null 2>&1 &
pids+=($!)
wait_until 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { echo "openbox did not start" >&2; exit 1; }

"$@"
status=$?
# The prefix's programs (its desktop process among them) go with the screen they were shown on.
[ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
exit $status
