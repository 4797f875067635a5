#!/usr/bin/env bash
# Runs the command-line diagnostic on the bundled demo (examples/demo), on a temporary copy so no
# tracked file changes. Extra arguments go to the program (for instance --details or --json).
# Builds only the command-line program (preset "cli": no Qt, no tests). Everything but the
# program's own report goes to stderr, so `scripts/demo.sh --json` prints one JSON document.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh demo
echo "Building the command-line program (the first build takes a few minutes) ..." >&2
cmake --preset cli >&2
cmake --build --preset cli --target tessaly-debugger-cli -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/demo/. "$work"

status=0
build/cli/app/cli/tessaly-debugger-cli --viewer-dir "$work/viewer" --save-dir "$work/saves" "$@" \
  || status=$?
# 1 means the report found issues, which the demo is made to show.
if [ "$status" -le 1 ]; then
  echo >&2
  echo "(exit status $status: the demo holds a misnamed, a damaged and an empty save file on purpose)" >&2
  exit 0
fi
exit "$status"
