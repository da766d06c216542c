#!/usr/bin/env bash
# Whether a long headless game keeps its memory flat: the peak resident memory of an autoplayed
# game after --from days and after --to days (default 100 and 10100), and the difference. Each
# count is a run of its own with the same seed, so the longer run passes through the shorter.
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

# Peak resident memory in KiB of one game of the given days.
peak() {
  /usr/bin/time -f "%M" -o "$scratch/peak" "${pin[@]}" "$game" --headless --autoplay --scene "$scene" \
    --days "$1" --seed "$seed" --data-dir "$scratch/data" >/dev/null 2>&1 || true
  cat "$scratch/peak"
}

first=$(peak "$from")
last=$(peak "$to")
echo "peak after $from days: $first KiB"
echo "peak after $to days: $last KiB"
echo "growth: $((last - first)) KiB"
