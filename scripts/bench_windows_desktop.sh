#!/usr/bin/env bash
# Times the Windows desktop program against the Windows command-line program under Wine, both as
# the zip ships them (Release, preset windows-release), the two in turns, on a viewer folder and save folders of 1,000 and 10,000 generated characters (Xvfb,
# openbox): start to "READY TO RUN DEBUG TEST ...", and start plus a run over every character to
# the verdict on screen. Prints a Markdown table of medians, each row with its goal.
# Usage: scripts/bench_windows_desktop.sh [repeats] [characters...]
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-5}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000)

scripts/setup.sh windows-test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-make-demo
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target tessaly-debugger tessaly-debugger-cli \
  desktop_window_timing

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/viewer"
folders=()
for count in "${counts[@]}"; do
  build/default/examples/tessaly-make-demo --large "$count" "$work/saves-$count" >/dev/null
  folders+=("$work/saves-$count")
done
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "openbox & sleep 1; wineboot -i >/dev/null 2>&1;
  wine build/windows-release/bench/win32/desktop_window_timing.exe \
    build/windows-release/app/desktop/tessaly-debugger.exe \
    build/windows-release/app/cli/tessaly-debugger-cli.exe \
    '$work/viewer' $repeats ${folders[*]}"
