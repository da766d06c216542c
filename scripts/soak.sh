#!/usr/bin/env bash
# Soak test: long games of Mission1 played by the computer for every side (--autoplay), under
# AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, build/asan, as
# scripts/test-sanitizers.sh builds it), with the game checked at every day change
# (--check-invariants). Every seed must end cleanly with a report that scripts/check-report.py
# accepts; a broken invariant (exit code 3), a sanitizer report or any other failure fails the run
# and names the seed and the command to replay it.
#
# usage: scripts/soak.sh [--days N] [--seeds N] [--first-seed S] [--scene NAME]
#   --days N        days per game (default 1000)
#   --seeds N       games, one per seed S, S+1, ... (default 10)
#   --first-seed S  the first seed (default 1)
#   --scene NAME    the mission scene (default Mission1)
# CI runs the short form: scripts/soak.sh --days 100 --seeds 2
# BUILD_JOBS caps the parallel compiles (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

days=1000
seeds=10
first=1
scene=Mission1
while [ $# -gt 0 ]; do
  case "$1" in
    --days) days=${2:?--days needs a number}; shift 2 ;;
    --seeds) seeds=${2:?--seeds needs a number}; shift 2 ;;
    --first-seed) first=${2:?--first-seed needs a number}; shift 2 ;;
    --scene) scene=${2:?--scene needs a scene name}; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done
for value in "$days" "$seeds" "$first"; do
  case "$value" in
    ''|*[!0-9]*) echo "soak: \"$value\" is not a whole number" >&2; exit 2 ;;
  esac
done
[ "$seeds" -ge 1 ] || { echo "soak: --seeds must be at least 1" >&2; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
if [ ! -f build/asan/CMakeCache.txt ]; then
  cmake --preset asan >/dev/null
fi
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build --preset asan -j"$jobs" --target banneret
game=build/asan/banneret

scratch=$(mktemp -d "${TMPDIR:-/tmp}/banneret-soak.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The computer must be able to play every side: a binary without --autoplay cannot soak.
if ! "$game" --headless --autoplay --days 0 --data-dir "$scratch/probe" >"$scratch/probe.out" 2>&1; then
  echo "soak: FAILED: $game refuses --autoplay; it cannot play a game by itself:" >&2
  sed 's/^/  /' "$scratch/probe.out" >&2
  exit 1
fi

failed=0
for ((seed = first; seed < first + seeds; ++seed)); do
  report="$scratch/seed-$seed.json"
  command=("$game" --headless --autoplay --check-invariants --scene "$scene" --days "$days" --seed "$seed"
           --data-dir "$scratch/data-$seed" --report "$report")
  start=$SECONDS
  set +e
  "${command[@]}" >"$scratch/seed-$seed.out" 2>&1
  code=$?
  set -e
  if [ "$code" -eq 3 ]; then
    echo "soak: seed $seed: FAILED: a broken invariant stopped the game:" >&2
  elif [ "$code" -ne 0 ]; then
    echo "soak: seed $seed: FAILED with exit code $code:" >&2
  elif ! python3 scripts/check-report.py "$report" day=$((days + 1)) >"$scratch/check-$seed.out" 2>&1; then
    echo "soak: seed $seed: FAILED: the report does not hold together:" >&2
    cat "$scratch/check-$seed.out" >>"$scratch/seed-$seed.out"
    code=1
  fi
  if [ "$code" -ne 0 ]; then
    tail -n 40 "$scratch/seed-$seed.out" | sed 's/^/  /' >&2
    echo "  replay: ${command[*]}" >&2
    failed=$((failed + 1))
  else
    echo "soak: seed $seed: $days days of $scene in $((SECONDS - start)) s: ok"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED: $failed of $seeds games" >&2
  exit 1
fi
echo "soak: $seeds games of $days days: ok"
