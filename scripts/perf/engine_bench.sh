#!/bin/sh
# The tween pool's stop of a target and the engine frame over scene sizes, one build against
# another (release builds with the benchmarks): tables of the median CPU times.
#
#   scripts/perf/engine_bench.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
#   taskset -c 2-5 scripts/perf/engine_bench.sh /tmp/old/build/release build/release 3
set -eu
here=$(dirname "$0")
python3 "$here/bench_table.py" "$1" "$2" tween_bench StopTarget "${3:-3}"
echo
python3 "$here/bench_table.py" "$1" "$2" engine_frame_bench 'BM_EngineFrame' "${3:-3}"
