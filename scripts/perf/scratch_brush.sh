#!/bin/sh
# The scratch stroke over brush sizes against a full scan of the surface, one build against
# another: per brush, the median CPU time of a stroke's segment (saturating brush, and one
# that adds nothing so that no block is passed over), of the same segment with a full scan
# in place of the running sum, and how many times faster the stroke is than the scan.
#
#   scripts/perf/scratch_brush.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
#   taskset -c 2-5 scripts/perf/scratch_brush.sh /tmp/old/build/release build/release 3
set -eu
here=$(cd "$(dirname "$0")" && pwd)
python3 - "$1" "$2" "${3:-3}" "$here" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[4])
from bench_table import run
before, after, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
builds = {"before": before, "after": after}
t = {"before": {}, "after": {}}
for r in range(rounds):
    for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
        for b in run(builds[name], "scratch_bench", "BM_ScratchStrokeBrush"):
            if b.get("run_type") != "aggregate":
                t[name].setdefault(b["name"], []).append(b["cpu_time"])
print(f"scratch_bench --benchmark_filter=BM_ScratchStrokeBrush: median CPU ns over {rounds} "
      "interleaved rounds of 3 repetitions")
print(f"before: {before}\nafter:  {after}\n")
print("| brush | build | stroke | unsaturated stroke | full scan | scan / stroke | scan / unsaturated |")
print("|---|---|---|---|---|---|---|")
for size in (16, 32, 64, 128, 256):
    for name in ("before", "after"):
        m = lambda k: statistics.median(t[name][k]) if k in t[name] else None
        s = m(f"BM_ScratchStrokeBrush/{size}")
        u = m(f"BM_ScratchStrokeBrushUnsaturated/{size}")
        f = m(f"BM_ScratchStrokeBrushFullScan/{size}")
        fm = lambda v: f"{v:.0f}" if v else "-"
        rt = lambda a, b: f"{a / b:.1f}x" if a and b else "-"
        print(f"| {size} | {name} | {fm(s)} | {fm(u)} | {fm(f)} | {rt(f, s)} | {rt(f, u)} |")
PY
