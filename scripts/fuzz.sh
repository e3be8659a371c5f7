#!/usr/bin/env bash
# Builds the fuzz targets (clang; every library with coverage, ASan and UBSan) and runs each one for
# SECONDS on seeds made from the shipped content, with its dictionary. Stops at the first crash.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]      (targets: the names in tests/fuzz/CMakeLists.txt)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-5}"
shift || true
build="${FUZZ_BUILD_DIR:-build-fuzz}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene asset resource gltf wav locale_csv locale_bin anim zip remote)
fi
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
    -DGAME_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")
rm -rf "$build/fuzz-seeds"
python3 tests/fuzz/make_seeds.py "$build/fuzz-seeds" >/dev/null
# Objects the world keeps between inputs are not leaks; crashes and undefined behaviour are what count.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  log="$build/fuzz-$t.log"
  if ! "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="tests/fuzz/dict/$t.dict" -print_final_stats=1 -artifact_prefix="$build/fuzz-crash-$t-" \
    "$corpus" "$build/fuzz-seeds/$t" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz_$t failed (input saved under $build/fuzz-crash-$t-*)"
    exit 1
  fi
  grep -E "^stat::number_of_executed_units" "$log" || true
done
