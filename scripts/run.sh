#!/usr/bin/env bash
# Builds the game (release) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

if [ -x build/release/salon ]; then
  exec build/release/salon "$@"
fi
exec build/release/salon_demo "$@"
