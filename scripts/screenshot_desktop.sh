#!/usr/bin/env bash
# Takes the README's picture of the desktop program (docs/screenshot.png): the window after a run
# on a copy of the demo, on an Xvfb screen managed by openbox that is as large as the window's
# frame, grabbed whole. Fails when no picture came out.
# Usage: scripts/screenshot_desktop.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")

scripts/setup.sh screenshot
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger tessaly_grab_screen -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
program=$PWD/build/default/app/desktop/tessaly-debugger
grab=$PWD/build/default/app/desktop/tessaly_grab_screen

# A fixed folder: the window shows its paths, and the picture should not change from run to run.
demo=/tmp/tessaly-demo
rm -rf "$demo"
trap 'rm -rf "$demo"' EXIT
cp -r examples/demo "$demo"
mkdir -p "$(dirname "$output")"
rm -f "$output"
xvfb-run -a -s "-screen 0 851x603x24" sh -c "openbox & sleep 1;
  '$program' --viewer-dir '$demo/viewer' --save-dir '$demo/saves' --run & sleep 3;
  '$grab' '$output'; kill \$!"
# A PNG file begins with these eight bytes.
[ "$(head -c 8 "$output" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || {
  echo "no picture was taken" >&2
  exit 1
}
echo "wrote $output"
