#!/usr/bin/env bash
# The monkey over every level: SEEDS seeds (default 10) of SECONDS of game time each
# (default 120), headless, with a build's salon (default the sanitizer build's). Stops at the
# first breach (exit 9, seed and frame printed) or sanitizer report.
# Usage: scripts/monkey.sh [BUILD_DIR] [SEEDS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seeds=${2:-10}
seconds=${3:-120}
scenes=(Customer1 Customer2 Customer3 Customer4)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$SECONDS
for ((seed = 1; seed <= seeds; ++seed)); do
  scene=${scenes[$(((seed - 1) % ${#scenes[@]}))]}
  "$build/salon" --monkey "$seconds" --scene "$scene" --seed "$seed" \
    --data-dir "$data/$seed" --log "$data/$seed.log"
done
echo "monkey: $seeds seeds x $seconds s of game time in $((SECONDS - start)) s"
