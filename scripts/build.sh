#!/usr/bin/env bash
# Configures (once) and builds the optimised preset; a second run only rebuilds what changed.
# With CI=true (continuous integration) compiler warnings are errors: the build is configured
# with BANNERET_WERROR=ON, which stays on in that build folder afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${CI:-}" = "true" ]; then
  if ! grep -q '^BANNERET_WERROR:BOOL=ON$' build/release/CMakeCache.txt 2>/dev/null; then
    cmake --preset release -DBANNERET_WERROR=ON >/dev/null
  fi
elif [ ! -f build/release/CMakeCache.txt ]; then
  cmake --preset release >/dev/null
fi
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}  # BUILD_JOBS caps the parallel compiles
cmake --build --preset release -j"$jobs" "$@"
