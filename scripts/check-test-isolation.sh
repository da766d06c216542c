#!/usr/bin/env bash
# Runs every test of the release build with the temporary folder (TMPDIR) and the user's data and
# settings folders (XDG_DATA_HOME, XDG_CONFIG_HOME) pointed at fresh empty folders, and fails if
# any test left a file or folder in them: once through CTest (every test in a process of its own)
# and once as one test program (the tests one after another in one process).
set -euo pipefail
cd "$(dirname "$0")/.."
tests=build/release/banneret_tests
[ -x "$tests" ] || { echo "test isolation: $tests is not built (scripts/build.sh)"; exit 1; }
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

# Runs the command with the three folders fresh and empty, then lists what is left in them.
isolated() {
  local label=$1
  shift
  rm -rf "${root:?}"/tmp "$root"/data "$root"/config
  mkdir -p "$root"/tmp "$root"/data "$root"/config
  TMPDIR="$root/tmp" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" "$@" >"$root/log" 2>&1 ||
    { cat "$root/log"; echo "test isolation: the tests failed ($label)"; exit 1; }
  local left
  left=$(cd "$root" && find tmp data config -mindepth 1 | sort)
  if [ -n "$left" ]; then
    echo "test isolation: tests left these behind ($label):"
    echo "$left" | sed 's/^/  /'
    failed=1
  fi
}

isolated "each test alone" ctest --preset release -j"$jobs"
isolated "one test program" "$tests"
if [ "$failed" -ne 0 ]; then
  echo "test isolation: a test must remove what it writes (tests/support/ScratchFolder.h)"
  exit 1
fi
echo "test isolation: no test left anything in the temporary, data or settings folders"
