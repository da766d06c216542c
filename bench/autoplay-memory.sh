#!/usr/bin/env bash
# Whether a long headless game keeps its memory flat: the resident memory of an autoplayed game at
# the end of --from days and of --to days (default 100 and 10100), and the difference. Each count
# is a run of its own with the same seed, so the longer run passes through the shorter.
#
# usage: bench/autoplay-memory.sh [--game PATH] [--scene NAME] [--from DAYS] [--to DAYS] [--seed N] [--cores LIST]
set -euo pipefail
game=build/release/banneret
scene=Mission1
from=100
to=10100
seed=1
cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=${2:?--game needs a path}; shift 2 ;;
    --scene) scene=${2:?--scene needs a name}; shift 2 ;;
    --from) from=${2:?--from needs a number}; shift 2 ;;
    --to) to=${2:?--to needs a number}; shift 2 ;;
    --seed) seed=${2:?--seed needs a number}; shift 2 ;;
    --cores) cores=${2:?--cores needs a list}; shift 2 ;;
    *) echo "autoplay-memory: unknown option $1" >&2; exit 2 ;;
  esac
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/banneret-memory-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

# Resident memory in KiB at the end of one game of the given days: the last reading of its
# VmRSS, taken every tenth of a second while it runs (its peak would be the load's, which hides
# any later growth below it).
resident() {
  "${pin[@]}" "$game" --headless --autoplay --scene "$scene" --days "$1" --seed "$seed" \
    --data-dir "$scratch/data" >/dev/null 2>&1 &
  local pid=$! last=0 now
  while kill -0 "$pid" 2>/dev/null; do
    now=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$now" ] && last=$now
    sleep 0.1
  done
  wait "$pid" || true  # a mission that ends early is still a measurement of its days
  echo "$last"
}

resident 1 >/dev/null  # the navigation mesh cache is written, so both runs load alike
first=$(resident "$from")
last=$(resident "$to")
echo "resident at the end of $from days: $first KiB"
echo "resident at the end of $to days: $last KiB"
echo "growth: $((last - first)) KiB"
