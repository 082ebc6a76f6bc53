#!/usr/bin/env bash
# Builds the game and runs every test: the debug build, then the sanitizer build.
# Usage: scripts/test.sh [--no-sanitizers]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
run_preset() {
  local preset=$1
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
}

run_preset debug
if [ "${1:-}" != "--no-sanitizers" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_preset asan
  echo "== monkey (sanitizers)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    bash scripts/monkey.sh build/asan 10 120
  echo "== determinism (debug and sanitizer builds)"
  ASAN_OPTIONS=detect_leaks=1 bash scripts/determinism.sh build/debug build/asan 10
fi
