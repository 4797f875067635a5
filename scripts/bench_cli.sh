#!/usr/bin/env bash
# Times a whole validation run over 1000 generated characters (about 40 KB each) against reading
# the same save files with cat, in one hyperfine run. Usage: scripts/bench_cli.sh [count]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}
scripts/setup.sh bench
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger-cli tessaly-make-demo >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/viewer"
build/default/examples/tessaly-make-demo --large "$count" "$work/saves"
echo "$(find "$work/saves" -name player.gdc | wc -l) save files, $(du -sh "$work/saves" | cut -f1)"

cli="build/default/app/cli/tessaly-debugger-cli --viewer-dir $work/viewer --save-dir $work/saves"
hyperfine --warmup 3 --runs 20 -N \
  -n "validation run (log included)" "$cli" \
  -n "cat of the save files" "sh -c 'cat $work/saves/main/*/player.gdc > /dev/null'" \
  --export-markdown "${BENCH_RESULT:-/dev/null}"
