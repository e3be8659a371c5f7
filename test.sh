#!/usr/bin/env bash
# Builds everything (warnings as errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash scripts/install-deps.sh
build="${BUILD_DIR:-build-test}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_WERROR=ON ${CMAKE_EXTRA:-}
# JOBS bounds the parallel compile and test jobs (all cores by default).
cmake --build "$build" ${JOBS:+-j "$JOBS"}
ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 ${CTEST_EXTRA:-}
