#!/usr/bin/env bash
# Installs the GUI-free library into a temporary prefix, builds the example program that uses it
# and the README's sample from outside the source tree and runs them on a few files: gather,
# scatter, compress, decompress.
# Usage: scripts/check_library_package.sh [preset]   (default: default; it must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build --preset "$preset" --target tessaly_core -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
cmake --install "build/$preset" --component library --prefix "$work/prefix" >/dev/null
# Only the library itself: every header an installed header includes is installed too (the base
# and the library core; never the platform layer, the save files, the program or the tests).
include=$work/prefix/include/tessaly
[ -f "$include/base/errors.h" ] && [ -f "$include/base/text.h" ] || {
  echo "the base headers are not installed"
  exit 1
}
status=0
while IFS=: read -r header line; do
  included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
  if [ ! -f "$include/$included" ] && [ ! -f "$(dirname "$header")/$included" ]; then
    echo "installed ${header#"$include"/} includes \"$included\", which is not installed"
    status=1
  fi
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$include")
[ $status -eq 0 ] || exit 1
cmake -S examples/library-consumer -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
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

# The README's sample (its CMake and C++ blocks) builds against the package as written and does
# what its comments say, run in a folder that holds the two files it names.
python3 scripts/readme_blocks.py extract README.md "$work/readme" >/dev/null
cmake -S "$work/readme" -B "$work/readme/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  >/dev/null
cmake --build "$work/readme/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
sample=$(find "$work/readme/build" -maxdepth 1 -type f -executable)
mkdir "$work/sample"
printf 'alpha\n' >"$work/sample/a.txt"
head -c 100000 /dev/urandom >"$work/sample/b.bin"
(cd "$work/sample" && "$sample")
cmp "$work/sample/a.txt" "$work/sample/out/a.txt"
cmp "$work/sample/b.bin" "$work/sample/out/b.bin"
cmp "$work/sample/both.vx" "$work/sample/copy.vx"

# With Qt, the widgets component builds into a program too.
if [ -f "build/$preset/library/widgets/libtessaly_widgets.a" ]; then
  cmake --install "build/$preset" --component widgets --prefix "$work/prefix" >/dev/null
  mkdir -p "$work/widgets"
  cat >"$work/widgets/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(WidgetsConsumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(TessalyLibrary CONFIG REQUIRED COMPONENTS widgets)
add_executable(widgets-consumer main.cpp)
target_link_libraries(widgets-consumer PRIVATE Tessaly::widgets)
CMAKE
  cat >"$work/widgets/main.cpp" <<'CPP'
#include <QApplication>

#include "library/files/files.h"
#include "library/widgets/dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return tessaly::Files::Version() == "1.0.1" ? 0 : 1;
}
CPP
  cmake -S "$work/widgets" -B "$work/widgets/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    >/dev/null
  cmake --build "$work/widgets/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
  QT_QPA_PLATFORM=offscreen "$work/widgets/build/widgets-consumer"
fi
echo "Library package check passed"
