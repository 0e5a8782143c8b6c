#!/usr/bin/env python3
"""The benchmarks' goals as ratios, measured so that a busy machine moves them little.

Each goal compares a benchmark with its floor or reference (BM_RenderCatalogue with
BM_LinesWrittenBound, BM_Lz4Ours with BM_Lz4Reference, BM_PresentRGBA with
BM_CopyBoundRGBA). A shared machine runs at different speeds for seconds at a time, and the
two sides of a ratio measured one after the other can meet different speeds. So each round
runs the benchmarks with their repetitions interleaved at random (Google Benchmark's
--benchmark_enable_random_interleaving) and takes the ratio of the medians; several rounds,
each a process of its own, give the median ratio and its range. With --baseline the rounds
alternate between two builds of the benchmarks, so that the two see the same machine.

Usage: bench/ratios.py [BENCH] [--baseline OTHER_BENCH] [--rounds N] [--cpu K]
(BENCH defaults to build/bench/hoistmar_bench; --cpu pins to one processor with taskset.)
"""
import argparse
import json
import statistics
import subprocess
import sys

GOALS = [
    ("render / lines-written bound", "BM_RenderCatalogue", "BM_LinesWrittenBound", 2.0),
    ("LZ4 ours / liblz4", "BM_Lz4Ours", "BM_Lz4Reference", 1.0),
    ("present / copy bound", "BM_PresentRGBA", "BM_CopyBoundRGBA", 2.0),
]
NAMES = sorted({name for _, a, b, _ in GOALS for name in (a, b)})


def medians(bench, cpu):
    """One round: the median time of each benchmark, in ns, from one process."""
    command = [bench, "--benchmark_filter=^(" + "|".join(NAMES) + ")$",
               "--benchmark_repetitions=9", "--benchmark_min_time=0.05",
               "--benchmark_enable_random_interleaving=true",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    return {b["run_name"]: b["real_time"] for b in report["benchmarks"] if b.get("aggregate_name") == "median"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", nargs="?", default="build/bench/hoistmar_bench")
    parser.add_argument("--baseline")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    args = parser.parse_args()
    builds = [("this build", args.bench)] + ([("baseline", args.baseline)] if args.baseline else [])
    ratios = {(label, goal[0]): [] for label, _ in builds for goal in GOALS}
    for round_number in range(args.rounds):
        for label, bench in builds:
            times = medians(bench, args.cpu)
            line = []
            for name, measured, floor, _ in GOALS:
                ratio = times[measured] / times[floor]
                ratios[(label, name)].append(ratio)
                line.append(f"{name} {ratio:.2f}")
            print(f"round {round_number + 1}, {label}: " + ", ".join(line), file=sys.stderr)
    for label, _ in builds:
        print(f"{label}:")
        for name, _, _, goal in GOALS:
            values = ratios[(label, name)]
            print(f"  {name}: median {statistics.median(values):.2f}, "
                  f"range {min(values):.2f}-{max(values):.2f} (goal <= {goal:.1f})")


if __name__ == "__main__":
    main()
