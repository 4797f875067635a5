#!/usr/bin/env bash
# Times the Windows desktop program against the Windows command-line program under Wine, on a
# viewer folder and a save folder of 2,000 generated characters (Xvfb, openbox): start to
# "READY TO RUN DEBUG TEST ...", and start plus a run over every character. Prints a Markdown
# table of medians.
# Usage: scripts/bench_windows_desktop.sh [characters] [repeats]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-2000}
repeats=${2:-5}

scripts/setup.sh windows-test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-make-demo
cmake --preset windows >/dev/null
cmake --build --preset windows --target tessaly-debugger tessaly-debugger-cli desktop_window_timing

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/viewer"
build/default/examples/tessaly-make-demo --large "$count" "$work/saves" >/dev/null
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "openbox & sleep 1; wineboot -i >/dev/null 2>&1;
  wine build/windows/bench/win32/desktop_window_timing.exe \
    build/windows/app/desktop/tessaly-debugger.exe build/windows/app/cli/tessaly-debugger-cli.exe \
    '$work/viewer' '$work/saves' $repeats"
