#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, AddressSanitizer, UBSan) and runs each one
# from its committed seeds in fuzz/corpus/<target>/ for SECONDS (default 60). A crash, a leak, a
# failed check inside a target or a target that does not build fails the script; the input that
# did it is kept in build/fuzz/artifacts/. New inputs and the files the targets write go to a
# scratch folder in memory (/dev/shm where there is one): on a disk-backed /tmp the targets that
# write files run 15-30 times slower.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
scratch=/dev/shm
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
work=$(mktemp -d "$scratch/tessaly-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
targets=(build/fuzz/fuzz/*_fuzz)
[ -x "${targets[0]}" ] || { echo "no fuzz targets were built"; exit 1; }
for target in "${targets[@]}"; do
  name=$(basename "$target")
  seeds=fuzz/corpus/$name
  if [ ! -d "$seeds" ]; then
    echo "$name: no seed corpus in $seeds"
    status=1
    continue
  fi
  # New inputs go to a scratch folder; the committed seeds are only read.
  mkdir -p "$work/$name"
  echo "== $name: ${seconds}s"
  if ! TMPDIR=$work "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work/$name" "$seeds" \
      >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log"
    echo "$name: FAILED (input kept under $artifacts/)"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
  fi
done
[ $status -eq 0 ] && echo "Fuzzing passed"
exit $status
