#!/usr/bin/env bash
# Installs what is missing, builds one preset (default: "default") and runs all of its tests; then
# lists every skipped test case with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/setup.sh test
scripts/build.sh "$preset"
status=0
ctest --preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" || status=$?
scripts/skipped_tests.sh "build/$preset"
exit "$status"
