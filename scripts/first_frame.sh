#!/bin/sh
# How long a level takes to show its first frame in a window, against a bare SDL program's
# first frame on the same display: ROUNDS rounds (9 unless given), each running the bare
# program and then each scene, so that the machine's load falls on all of them alike; prints
# the medians, and each scene's median margin over the bare program's.
#
#   scripts/first_frame.sh [BUILD_DIR] [ROUNDS] [SCENES...]
#   DISPLAY=:1 scripts/first_frame.sh build/release 9 Customer1 Still
set -eu
build=${1:-build/release}
rounds=${2:-9}
[ $# -ge 2 ] && shift 2 || shift $#
scenes=${*:-Customer1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
for r in $(seq 1 "$rounds"); do
    "$build/first_frame_floor" | sed -n 's/.*drawn \([0-9.]*\) ms.*/\1/p' >>"$work/floor"
    for s in $scenes; do
        log="$work/log_${s}_$r"
        "$build/salon" --scene "$s" --frames 3 --data-dir "$work/data" --log "$log" >/dev/null 2>&1 || true
        sed -n 's/.*first frame drawn \([0-9.]*\) ms.*/\1/p' "$log" >>"$work/$s"
    done
done
floor=$(median <"$work/floor")
echo "first_frame_floor: median $floor ms over $rounds rounds"
for s in $scenes; do
    m=$(median <"$work/$s")
    echo "$s: median $m ms, $(echo "$m $floor" | awk '{printf "%+.1f", $1 - $2}') ms over the floor"
done
