#!/usr/bin/env bash
# Runs the command-line diagnostic on the bundled demo (examples/demo), on a temporary copy so no
# tracked file changes. Extra arguments go to the program (for instance --details or --json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/demo/. "$work"

status=0
build/default/app/cli/tessaly-debugger-cli --viewer-dir "$work/viewer" --save-dir "$work/saves" "$@" \
  || status=$?
# 1 means the report found issues, which the demo is made to show.
if [ "$status" -le 1 ]; then
  echo
  echo "(exit status $status: the demo holds a misnamed, a damaged and an empty save file on purpose)"
  exit 0
fi
exit "$status"
