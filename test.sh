#!/usr/bin/env bash
# Builds everything (warnings as errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash scripts/install-deps.sh
build="${BUILD_DIR:-build-test}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_WERROR=ON ${CMAKE_EXTRA:-}
# JOBS bounds the parallel compile and test jobs (all cores by default).
cmake --build "$build" ${JOBS:+-j "$JOBS"}
if ! ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 ${CTEST_EXTRA:-}; then
  # The failures' own output scrolls far up a parallel run: repeat each one's end here.
  log="$build/Testing/Temporary/LastTest.log"
  [ -f "$build/Testing/Temporary/LastTestsFailed.log" ] || exit 8
  while IFS=: read -r _ name; do
    echo "===== end of the output of $name"
    awk -v t="$name" '{i = index($0, " Testing: ")} i && substr($0, i + 10) == t {on = 1}
      on {print} on && /^<end of output>/ {exit}' "$log" | tail -n 60
  done < "$build/Testing/Temporary/LastTestsFailed.log"
  exit 8
fi
