#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (see --help).
set -euo pipefail
# Stays in the caller's folder, so relative paths given to the game (--screenshot shot.png) land there.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_TESTS=OFF \
  -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target sculpt_studio
exec "$root/build/app/sculpt_studio" --content "$root/content" "$@"
