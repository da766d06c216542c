#!/usr/bin/env bash
# The whole-process load of a scene, as a player starts the game: from exec to the end of a
# headless run of no days (content read, scene built, navigation mesh built or read from the cache).
# Prints the best wall time of the repetitions, in seconds and in frames of 60 Hz, for a cold start
# (the cache folder emptied before each run) and a warm one (the cache written by the run before).
#
# usage: bench/process-load.sh [--game PATH] [--scene NAME] [--repetitions N] [--cores LIST]
#   --cores LIST   pins the runs with taskset (the figures in the README use 0-1: two cores)
set -euo pipefail
game=build/release/banneret
scene=Mission1
repetitions=7
cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=${2:?--game needs a path}; shift 2 ;;
    --scene) scene=${2:?--scene needs a name}; shift 2 ;;
    --repetitions) repetitions=${2:?--repetitions needs a number}; shift 2 ;;
    --cores) cores=${2:?--cores needs a list}; shift 2 ;;
    *) echo "process-load: unknown option $1" >&2; exit 2 ;;
  esac
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/banneret-load-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

# One run; prints its wall time in seconds.
run_once() {
  local start end
  start=$(date +%s.%N)
  "${pin[@]}" "$game" --headless --scene "$scene" --days 0 --seed 5 --data-dir "$scratch/data" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

best() { sort -g | head -1; }

cold=$(for _ in $(seq "$repetitions"); do rm -rf "$scratch/data/cache"; run_once; done | best)
run_once >/dev/null  # writes the cache
warm=$(for _ in $(seq "$repetitions"); do run_once; done | best)
printf 'cold start: %.3f s = %.2f frames\n' "$cold" "$(echo "$cold * 60" | bc -l)"
printf 'warm start: %.3f s = %.2f frames\n' "$warm" "$(echo "$warm * 60" | bc -l)"
