#!/usr/bin/env bash
# Soak test: long games played by the computer for every side (--autoplay), under
# AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, build/asan, as
# scripts/test-sanitizers.sh builds it), with the game checked at every day change
# (--check-invariants). Every game must end cleanly with a report that scripts/check-report.py
# accepts; a broken invariant (exit code 3), a turn that does not end, a sanitizer report or any
# other failure fails the run and names the scene, the seed and the command to replay it.
#
# usage: scripts/soak.sh [--days N] [--seeds N] [--first-seed S] [--scene NAME]... [--players N]...
#                        [--jobs N]
#   --days N        days per game (default 1000)
#   --seeds N       games per scene, one per seed S, S+1, ... (default 10)
#   --first-seed S  the first seed (default 1)
#   --scene NAME    a mission scene to soak; give it again for more scenes (default Mission1)
#   --players N     the valley of the first mission for N players: 2 is Mission1, 3
#                   Mission1ThreePlayers, 4 Mission1FourPlayers; may be given again
#   --jobs N        games played at once (default 1)
# CI runs the short form: scripts/soak.sh --days 100 --seeds 2 --players 2 --players 4 --jobs 4
# BUILD_JOBS caps the parallel compiles (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

days=1000
seeds=10
first=1
jobs_at_once=1
scenes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --days) days=${2:?--days needs a number}; shift 2 ;;
    --seeds) seeds=${2:?--seeds needs a number}; shift 2 ;;
    --first-seed) first=${2:?--first-seed needs a number}; shift 2 ;;
    --scene) scenes+=("${2:?--scene needs a scene name}"); shift 2 ;;
    --players)
      case "${2:-}" in
        2) scenes+=(Mission1) ;;
        3) scenes+=(Mission1ThreePlayers) ;;
        4) scenes+=(Mission1FourPlayers) ;;
        *) echo "soak: --players takes 2, 3 or 4, not \"${2:-}\"" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --jobs) jobs_at_once=${2:?--jobs needs a number}; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "soak: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done
[ ${#scenes[@]} -gt 0 ] || scenes=(Mission1)
for value in "$days" "$seeds" "$first" "$jobs_at_once"; do
  case "$value" in
    ''|*[!0-9]*) echo "soak: \"$value\" is not a whole number" >&2; exit 2 ;;
  esac
done
[ "$seeds" -ge 1 ] || { echo "soak: --seeds must be at least 1" >&2; exit 2; }
[ "$jobs_at_once" -ge 1 ] || { echo "soak: --jobs must be at least 1" >&2; exit 2; }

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

# One game: its output, its report and its result go to files named after the scene and the seed.
play() {
  local scene=$1 seed=$2 name="$1-$2"
  local report="$scratch/$name.json"
  local command=("$game" --headless --autoplay --check-invariants --scene "$scene" --days "$days" --seed "$seed"
                 --data-dir "$scratch/data-$name" --report "$report")
  local start=$SECONDS code
  set +e
  "${command[@]}" >"$scratch/$name.out" 2>&1
  code=$?
  set -e
  local why=""
  if [ "$code" -eq 3 ]; then
    why="a broken invariant stopped the game"
  elif [ "$code" -ne 0 ]; then
    why="exit code $code"
  elif ! python3 scripts/check-report.py "$report" day=$((days + 1)) >"$scratch/check-$name.out" 2>&1; then
    why="the report does not hold together"
    cat "$scratch/check-$name.out" >>"$scratch/$name.out"
  fi
  if [ -n "$why" ]; then
    {
      echo "soak: $scene seed $seed: FAILED: $why:"
      tail -n 40 "$scratch/$name.out" | sed 's/^/  /'
      echo "  replay: ${command[*]}"
    } >"$scratch/$name.failed"
  else
    echo "soak: $scene seed $seed: $days days in $((SECONDS - start)) s: ok"
  fi
}

running=0
for scene in "${scenes[@]}"; do
  for ((seed = first; seed < first + seeds; ++seed)); do
    play "$scene" "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs_at_once" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait
failed=0
for report in "$scratch"/*.failed; do
  [ -e "$report" ] || continue
  cat "$report" >&2
  failed=$((failed + 1))
done
games=$((seeds * ${#scenes[@]}))
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED: $failed of $games games" >&2
  exit 1
fi
echo "soak: $games games of $days days (${scenes[*]}): ok"
