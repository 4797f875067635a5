#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) managed by openbox, as a desktop shows windows:
# Wine's windows are framed, activated and withdrawn by a window manager as on a real screen
# (without one Wine waits for each hidden window to be withdrawn). Exits with the command's status.
# The screen is large enough for the main window at 150 % scaling, unless TESSALY_X11_SCREEN_SIZE
# names another ("1366x768"); TESSALY_X11_TASK_BAR (pixels) keeps a strip at the bottom out of the
# work area, as a desktop's task bar does.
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

Xvfb -displayfd 3 -screen 0 "${TESSALY_X11_SCREEN_SIZE:-1920x1200}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_until 60 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" TESSALY_X11_SCREEN=1
# On a machine busy with other test programs openbox can take long to take the screen, or quit
# early: it is given a minute and started again once if it quits.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wm_ready_or_gone() { wm_ready || ! kill -0 "$wm" 2>/dev/null; }
config=""
if [ -n "${TESSALY_X11_TASK_BAR:-}" ]; then
  config=$work/rc.xml
  printf '<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>%s</bottom><left>0</left><right>0</right></margins>
</openbox_config>\n' "$TESSALY_X11_TASK_BAR" >"$config"
fi
for attempt in 1 2; do
  openbox ${config:+--config-file "$config"} >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  wait_until 60 wm_ready_or_gone
  wm_ready && break
  if [ "$attempt" = 2 ] || kill -0 "$wm" 2>/dev/null; then
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
done

"$@"
status=$?
# The prefix's programs (its desktop process among them) go with the screen they were shown on.
[ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
exit $status
