#!/usr/bin/env python3
"""Runs a benchmark program of two builds in turn, ROUNDS times (so that the machine's load
falls on both alike), each run with a few repetitions, and prints a table of the median CPU
time per benchmark for each build, with the counters it reports.

  bench_table.py BEFORE_DIR AFTER_DIR PROGRAM FILTER [ROUNDS]
"""
import json
import statistics
import subprocess
import sys


def run(build, program, flt):
    out = subprocess.run(
        [f"{build}/{program}", f"--benchmark_filter={flt}", "--benchmark_format=json",
         "--benchmark_repetitions=3", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)["benchmarks"]


def main():
    before, after, program, flt = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    times = {"before": {}, "after": {}}
    counters = {"before": {}, "after": {}}
    order = []
    builds = {"before": before, "after": after}
    for r in range(rounds):
        for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
            for b in run(builds[name], program, flt):
                if b.get("run_type") == "aggregate":
                    continue
                key = b["name"]
                if key not in order:
                    order.append(key)
                unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
                times[name].setdefault(key, []).append(b["cpu_time"] * unit)
                for c in ("per_object", "objects"):
                    if c in b:
                        counters[name].setdefault(key, {}).setdefault(c, []).append(b[c])
    print(f"{program} --benchmark_filter={flt}: median CPU time over {rounds} interleaved "
          f"rounds of 3 repetitions")
    print(f"before: {before}\nafter:  {after}\n")
    print("| benchmark | before | after | after / before | counters (after) |")
    print("|---|---|---|---|---|")

    def fmt(ns):
        if ns is None:
            return "-"
        return f"{ns / 1e3:.2f} us" if ns >= 1e4 else f"{ns:.1f} ns"

    for key in order:
        b = times["before"].get(key)
        a = times["after"].get(key)
        mb = statistics.median(b) if b else None
        ma = statistics.median(a) if a else None
        ratio = f"{ma / mb:.2f}" if mb and ma else "-"
        extra = ", ".join(
            f"{c} {statistics.median(v) * (1e9 if c == 'per_object' else 1):.1f}"
            + (" ns" if c == "per_object" else "")
            for c, v in counters["after"].get(key, {}).items())
        print(f"| {key} | {fmt(mb)} | {fmt(ma)} | {ratio} | {extra} |")


if __name__ == "__main__":
    main()
