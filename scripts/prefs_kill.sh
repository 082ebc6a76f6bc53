#!/usr/bin/env bash
# The preference store's kill test at length: ROUNDS kills (default 10000) of a writer in
# the middle of its frames, each followed by a check that the store holds exactly one
# committed frame, none lost. Prints rounds, frames committed and the wall time.
# Usage: scripts/prefs_kill.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
rounds=${2:-10000}
start=$SECONDS
SALON_PREFS_KILL_ROUNDS=$rounds "$build/test_engine_prefs" \
  --gtest_filter='PrefsCrash.*' --gtest_brief=1
echo "kill test: $rounds rounds in $((SECONDS - start)) s"
