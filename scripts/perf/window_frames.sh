#!/bin/sh
# A level's cost in a window, one build against another: each round runs every scene for
# SECONDS of game time in each build in turn (so that the machine's load falls on both
# alike), under /usr/bin/time and with --frame-stats, and prints per scene and build the
# medians over the rounds of: CPU (percent of one core), the frames' median and 99th
# percentile busy time (build + draw + present), the median pixels filled, peak RSS; then
# each build's frame-stats summary line of the last round.
#
#   scripts/perf/window_frames.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [SECONDS] [SCENES...]
#   DISPLAY=:1 taskset -c 2-5 scripts/perf/window_frames.sh /tmp/old/build/release \
#       build/release 3 20 Customer1 Customer2 Customer3 Customer4
#
# A build is a folder holding `salon`; EXTRA_BEFORE / EXTRA_AFTER add options to its runs
# (say, EXTRA_AFTER=--draw-whole to compare the cached drawing with the whole one).
set -eu
before=$1
after=$2
rounds=${3:-3}
seconds=${4:-20}
[ $# -ge 4 ] && shift 4 || shift $#
scenes=${*:-Customer1 Customer2 Customer3 Customer4}
: "${DISPLAY:?a window run needs DISPLAY (an X server such as Xvfb)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# run BUILD_NAME BUILD_DIR SCENE ROUND EXTRA
run() {
    name=$1 dir=$2 scene=$3 r=$4 extra=$5
    out="$work/${scene}_${name}_$r"
    # shellcheck disable=SC2086
    /usr/bin/time -f '%e %U %S %M' -o "$out.time" "$dir/salon" --scene "$scene" \
        --seconds "$seconds" --frame-stats "$out.fs" --data-dir "$work/data_$name" \
        --log "$out.log" $extra >/dev/null 2>&1 || echo "warning: $name $scene round $r failed" >&2
    awk '{printf "%.1f\n", ($2 + $3) / $1 * 100}' "$out.time" >>"$work/${scene}_${name}.cpu"
    awk '{print $4 / 1024}' "$out.time" >>"$work/${scene}_${name}.rss"
    grep -v '^#' "$out.fs" | cut -f6 | median >>"$work/${scene}_${name}.busy"
    grep -v '^#' "$out.fs" | cut -f6 | sort -n |
        awk '{v[NR]=$1} END {i=int(NR*0.99+0.999); if (i<1) i=1; print v[i]}' \
            >>"$work/${scene}_${name}.p99"
    grep -v '^#' "$out.fs" | cut -f7 | median >>"$work/${scene}_${name}.pixels"
    grep -v '^#' "$out.fs" | wc -l >>"$work/${scene}_${name}.frames"
    tail -n 1 "$out.fs" >"$work/${scene}_${name}.summary"
}

for r in $(seq 1 "$rounds"); do
    for s in $scenes; do
        if [ $((r % 2)) -eq 1 ]; then
            run before "$before" "$s" "$r" "${EXTRA_BEFORE:-}"
            run after "$after" "$s" "$r" "${EXTRA_AFTER:-}"
        else
            run after "$after" "$s" "$r" "${EXTRA_AFTER:-}"
            run before "$before" "$s" "$r" "${EXTRA_BEFORE:-}"
        fi
    done
done

echo "window runs of $seconds s game time, medians over $rounds interleaved rounds"
echo "before: $before ${EXTRA_BEFORE:-}"
echo "after:  $after ${EXTRA_AFTER:-}"
echo
printf '| %-9s | %-6s | %6s | %7s | %12s | %11s | %14s | %8s |\n' scene build "CPU %" frames \
    "busy med us" "busy p99 us" "pixels/frame" "RSS MB"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' ----------- -------- -------- --------- -------------- \
    ------------- ---------------- ----------
for s in $scenes; do
    for b in before after; do
        printf '| %-9s | %-6s | %6s | %7s | %12s | %11s | %14s | %8.0f |\n' "$s" "$b" \
            "$(median <"$work/${s}_$b.cpu")" "$(median <"$work/${s}_$b.frames")" \
            "$(median <"$work/${s}_$b.busy")" "$(median <"$work/${s}_$b.p99")" \
            "$(median <"$work/${s}_$b.pixels")" "$(median <"$work/${s}_$b.rss")"
    done
done
echo
echo "frame-stats summaries (round $rounds):"
for s in $scenes; do
    for b in before after; do
        echo "$s $b: $(sed 's/^# //' "$work/${s}_$b.summary")"
    done
done
