#!/bin/sh
# How long the whole debug test suite takes: `ctest --preset debug -jJOBS` on CORES (a
# taskset list), timed, then the slowest tests of that run with their times.
#
#   scripts/perf/suite_time.sh CORES JOBS [SLOWEST]
#   scripts/perf/suite_time.sh 2-14 15      # the machine (the lead's two cores left out)
#   scripts/perf/suite_time.sh 2,3 2        # two cores
set -eu
cores=$1
jobs=$2
slowest=${3:-12}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
start=$(date +%s.%N)
status=0
taskset -c "$cores" ctest --preset debug -j"$jobs" --timeout 600 >"$out" 2>&1 || status=$?
end=$(date +%s.%N)
echo "ctest --preset debug -j$jobs on cores $cores: $(echo "$start $end" | awk '{printf "%.1f", $2 - $1}') s wall, exit $status"
grep -E 'tests passed|tests failed' "$out" || true
grep -E 'sec\*proc' "$out" || true
echo
echo "| test | s |"
echo "|---|---|"
grep -E 'Test +#' "$out" |
    awk '{for (i = 1; i <= NF; i++) if ($i == "sec") t = $(i - 1); print t, $4}' |
    sort -rn | head -n "$slowest" | awk '{printf "| %s | %s |\n", $2, $1}'
