#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset release -j"$jobs" "$@"
