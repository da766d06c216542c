#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Options go to the game
# (for example ./play.sh --scene Mission1 --seed 7).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh --target banneret
exec build/release/banneret "$@"
