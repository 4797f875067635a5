#!/usr/bin/env bash
# Installs what is missing, builds one preset (default: "default") and runs all of its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/setup.sh test
scripts/build.sh "$preset"
ctest --preset "$preset" -j 2
