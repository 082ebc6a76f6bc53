#!/usr/bin/env bash
# The same level and seed give the same world state after every frame in two builds: a short
# monkey run of each level writes its state hashes in both, and the two files must be equal,
# line for line. (Seed 9's monkey stays in the level it starts in for its first minute, so
# the comparison is of the level's own play, not of the menus it might wander off to.)
# Usage: scripts/determinism.sh BUILD_DIR_A BUILD_DIR_B [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
a=$1
b=$2
seconds=${3:-10}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for scene in Customer1 Customer2 Customer3 Customer4; do
  for build in "$a" "$b"; do
    tag=$(basename "$build")
    "$build/salon" --monkey "$seconds" --scene "$scene" --seed 9 --hashes "$out/$scene.$tag" \
      --data-dir "$out/data.$tag.$scene" --log "$out/$scene.$tag.log" >/dev/null
  done
  if ! cmp "$out/$scene.$(basename "$a")" "$out/$scene.$(basename "$b")"; then
    echo "determinism: $scene differs between $a and $b (first differing frame above)"
    exit 1
  fi
  echo "determinism: $scene, seed 9: $(wc -l <"$out/$scene.$(basename "$a")") frames alike in $a and $b"
done
