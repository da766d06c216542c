#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan, in
# build/asan, without the window and the benchmarks) and runs every one of them. Any memory
# error, leak or undefined behaviour stops the test that met it and fails the run.
# BUILD_JOBS caps the parallel compiles and tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# The presets set the same options; these also hold when the build runs the test binary to list
# its tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
if [ ! -f build/asan/CMakeCache.txt ]; then
  cmake --preset asan >/dev/null
fi
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" "$@"
