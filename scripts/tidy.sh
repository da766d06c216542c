#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source file of src, app and tools, in parallel, with the
# compile database of the release build. Prints the findings and exits 1 on any.
# TIDY_JOBS sets the number of parallel clang-tidy runs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v run-clang-tidy >/dev/null || { echo "tidy: run-clang-tidy not found (scripts/install-deps.sh)"; exit 1; }
if [ ! -f build/release/compile_commands.json ]; then
  cmake --preset release >/dev/null
fi
jobs=${TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The release build's link-time optimisation flags are GCC's; clang-tidy need not understand them.
run-clang-tidy -p build/release -j "$jobs" -quiet -extra-arg=-Wno-ignored-optimization-argument \
  "^$PWD/(src|app|tools)/" >"$log" 2>&1 || status=$?
# Keep the findings, drop the command lines and counts run-clang-tidy prints for every file.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -v -E '^(clang-tidy(-[0-9]+)? |[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter)' || true
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (exit $status)"
  exit 1
fi
echo "tidy: no findings in src, app and tools"
