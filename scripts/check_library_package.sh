#!/usr/bin/env bash
# Installs the GUI-free library into a temporary prefix, builds the example program that uses it
# from outside the source tree and runs it on a few files: gather, scatter, compress, decompress.
# Usage: scripts/check_library_package.sh [preset]   (default: default; it must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build --preset "$preset" --target tessaly_core >/dev/null
cmake --install "build/$preset" --component library --prefix "$work/prefix" >/dev/null
# Only the library itself: no project internals beside it.
if grep -rlE '#include "(app|character|tests)/' "$work/prefix/include"; then
  echo "installed headers include project internals"
  exit 1
fi
cmake -S examples/library-consumer -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
tool=$work/build/tessaly-files

mkdir -p "$work/files" "$work/out"
printf 'alpha\n' >"$work/files/a.txt"
head -c 200000 /dev/urandom >"$work/files/b.bin"
: >"$work/files/empty"
"$tool" gather "$work/all.vx" "$work/files/a.txt" "$work/files/b.bin" "$work/files/empty"
"$tool" scatter "$work/all.vx" "$work/out"
diff -r "$work/files" "$work/out"
"$tool" compress "$work/all.vx" "$work/all.vx.z"
python3 -c 'import sys, zlib; open(sys.argv[2], "wb").write(zlib.decompress(open(sys.argv[1], "rb").read()))' \
  "$work/all.vx.z" "$work/check.vx"
cmp "$work/all.vx" "$work/check.vx"
"$tool" decompress "$work/all.vx.z" "$work/back.vx"
cmp "$work/all.vx" "$work/back.vx"
if "$tool" decompress "$work/files/a.txt" "$work/bad" 2>"$work/err"; then
  echo "a file that is no zlib stream was decompressed"
  exit 1
fi
grep -qx 'tessaly-files: Files.Decompress() - data error' "$work/err"
echo "Library package check passed"
