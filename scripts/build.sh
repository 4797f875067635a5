#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). Incremental on repeated runs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/setup.sh build
cmake --preset "$preset" >/dev/null
# As many compile jobs as this process may use processors: Ninja's own default adds two.
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
