#!/bin/sh
# What a screenshot costs the main thread (its pixels drawn and read back, and handed to the
# PNG writer), one build against another: each round runs, in each build in turn, a window
# run with --shots (one a second), a window run with --screenshot (the last frame), and the
# same two headless, all with --frame-stats, which times each shot. Prints per way and build
# the shots taken, the first and second shot, the median and the maximum (ms, over all
# rounds), and the longest frame of the run's first half second (where a window run that
# takes shots draws their composition).
#
#   scripts/perf/shots.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [SECONDS] [SCENE]
#   DISPLAY=:1 taskset -c 2-5 scripts/perf/shots.sh /tmp/main build/release 3 10 Customer2
set -eu
before=$1
after=$2
rounds=${3:-3}
seconds=${4:-10}
scene=${5:-Customer2}
: "${DISPLAY:?a window run needs DISPLAY (an X server such as Xvfb)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ways="window-shots window-screenshot headless-shots headless-screenshot"

# run BUILD_NAME BUILD_DIR WAY ROUND
run() {
    name=$1 dir=$2 way=$3 r=$4
    out="$work/${way}_${name}_$r"
    case $way in
        window-*) mode= ;;
        headless-*) mode=--headless ;;
    esac
    case $way in
        *-shots) what="--shots $out.d" ;;
        *-screenshot) what="--screenshot $out.png" ;;
    esac
    # shellcheck disable=SC2086
    "$dir/salon" $mode --scene "$scene" --seconds "$seconds" $what --frame-stats "$out.fs" \
        --data-dir "$work/data_$name" --log "$out.log" >/dev/null 2>&1 ||
        echo "warning: $name $way round $r failed" >&2
    grep '^# shot' "$out.fs" | awk '{printf "%.1f\n", $4 / 1000}' >"$out.shots" || true
    cat "$out.shots" >>"$work/${way}_$name.all"
    sed -n 1p "$out.shots" >>"$work/${way}_$name.first"
    sed -n 2p "$out.shots" >>"$work/${way}_$name.second"
    grep -v '^#' "$out.fs" | awk '$2 < 0.5 {if ($6 > m) m = $6} END {printf "%.1f\n", m / 1000}' \
        >>"$work/${way}_$name.start"
}

for r in $(seq 1 "$rounds"); do
    for w in $ways; do
        if [ $((r % 2)) -eq 1 ]; then
            run before "$before" "$w" "$r"
            run after "$after" "$w" "$r"
        else
            run after "$after" "$w" "$r"
            run before "$before" "$w" "$r"
        fi
    done
done

echo "screenshots of $scene over $seconds s of game time, $rounds interleaved rounds (ms on the main thread)"
echo "before: $before"
echo "after:  $after"
echo
printf '| %-19s | %-6s | %5s | %8s | %8s | %8s | %8s | %16s |\n' way build shots "1st med" \
    "2nd med" median max "start frame max"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' --------------------- -------- ------- ---------- \
    ---------- ---------- ---------- ------------------
for w in $ways; do
    for b in before after; do
        all="$work/${w}_$b.all"
        printf '| %-19s | %-6s | %5s | %8s | %8s | %8s | %8s | %16s |\n' "$w" "$b" \
            "$(wc -l <"$all")" "$(median <"$work/${w}_$b.first")" \
            "$(median <"$work/${w}_$b.second")" "$(median <"$all")" \
            "$(sort -n "$all" | tail -n 1)" "$(median <"$work/${w}_$b.start")"
    done
done
