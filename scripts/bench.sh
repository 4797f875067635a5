#!/usr/bin/env bash
# Builds every benchmark (Release, preset bench) and the command-line program as the Debian package
# builds it (preset package), runs each operation and its baseline in turns, round after round,
# and prints one Markdown table, a goal on every row and whether it is met (scripts/bench_table.py),
# also written to build/bench/results.md.
# Usage: scripts/bench.sh [--quick]
#   --quick  every benchmark once on inputs a few hundred times smaller, to show that each still
#            builds and runs (CI); its figures mean nothing and no goal is judged.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *)
    echo "usage: scripts/bench.sh [--quick]" >&2
    exit 64
    ;;
esac

load_start=$(cut -d' ' -f1 /proc/loadavg)
scripts/setup.sh bench
cmake --preset bench >/dev/null
# Every bench/*_bench.cpp is a program (bench/CMakeLists.txt), plus the programs timed whole.
mapfile -t programs < <(find bench -maxdepth 1 -name '*_bench.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${programs[@]}" tessaly-debugger-cli \
  tessaly-debugger tessaly-make-demo >/dev/null
# The instruction counts are taken on the program the .deb ships: Release with its hardening flags.
cmake --preset package >/dev/null
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tessaly-debugger-cli >/dev/null
shipped_cli=build/package/app/cli/tessaly-debugger-cli

out=build/bench/json
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$quick" ]; then
  export TESSALY_BENCH_QUICK=1
  rounds=1
  timing=(--benchmark_min_time=0)
  runs=1
  characters=10
else
  rounds=5
  timing=()
  runs=3
  characters=1000
fi
printf '{"rounds": %s, "load_start": %s}\n' "$rounds" "$load_start" >"$out/machine.json"

for program in "${programs[@]}"; do
  echo "running $program, $rounds round(s)" >&2
  binary=build/bench/bench/$program
  order=$("$binary" --benchmark_list_tests | python3 scripts/bench_table.py --order "$program")
  "$binary" --order="$order" --rounds="$rounds" "${timing[@]}" >"$out/$program.jsonl"
done

# Instructions (callgrind) of the shipped program: the loader's per parsed byte (on a save folder
# with one played-size save, less the same on an empty save folder, over the save's size) and the
# start-up (--version).
mkdir -p "$work/viewer" "$work/empty/main"
build/bench/examples/tessaly-make-demo --played "$work/played" >/dev/null
instructions() {  # instructions [--toggle-collect=FUNCTION] <program arguments...>
  local only=()
  [[ "${1:-}" == --toggle-collect=* ]] && { only=("$1"); shift; }
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "${only[@]}" "$shipped_cli" "$@" \
    2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# The loader alone: what the run does besides (the report, the look for the game's process over
# /proc, the save-folder search) varies with the machine and would drown it.
loader=--toggle-collect='tessaly::character::TCharacter::TCharacter*'
echo "counting instructions (callgrind)" >&2
# Once beforehand, so that both counted runs find the viewer folder as a run leaves it.
"$shipped_cli" --viewer-dir "$work/viewer" --save-dir "$work/empty" >/dev/null || true
save_bytes=$(stat -c %s "$work/played/main/_Vessa/player.gdc")
printf '{"loader_with_save": %s, "loader_without": %s, "save_bytes": %s, "startup": %s, "build": "%s"}\n' \
  "$(instructions "$loader" --viewer-dir "$work/viewer" --save-dir "$work/played")" \
  "$(instructions "$loader" --viewer-dir "$work/viewer" --save-dir "$work/empty")" "$save_bytes" \
  "$(instructions --version)" "Release, as the .deb's" >"$out/counts.json"

# A whole run over many played-size saves against cat of the same files, in turns.
cli=$shipped_cli
build/bench/examples/tessaly-make-demo --large "$characters" "$work/saves" >/dev/null
echo "timing whole runs against cat, $rounds round(s)" >&2
run="$cli --viewer-dir $work/viewer --save-dir $work/saves"
cat_saves="cat $(printf '%s ' "$work"/saves/main/*/player.gdc)"
python3 scripts/bench_alternate.py cli_run "$out/commands.jsonl" "$rounds" "$runs" "$characters" \
  "$run" "$cat_saves"
# The same run where no log is there yet: the log writer creates it and waits 10 ms.
python3 scripts/bench_alternate.py cli_first_run "$out/commands.jsonl" "$rounds" "$runs" \
  "$characters" "$run" "$cat_saves" --prepare "rm -f $work/viewer/TessalyDebug.log"

# The desktop window against the command line, both of this build, end to end to the verdict on
# an X server of their own.
echo "timing the window against the command line (Xvfb), $rounds round(s)" >&2
xvfb-run -a -s "-screen 0 1280x800x24" python3 scripts/bench_window.py "$out/commands.jsonl" \
  "$rounds" "$characters" build/bench/app/desktop/tessaly-debugger \
  build/bench/app/cli/tessaly-debugger-cli "$work/viewer" "$work/saves"

python3 scripts/bench_table.py "$out" ${quick:+--quick} | tee build/bench/results.md
