#!/usr/bin/env bash
# Configures (once) and builds the optimised preset; a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake --preset release >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build --preset release -j"$jobs" "$@"
