#!/usr/bin/env python3
"""The benchmarks' goals as ratios, measured so that a busy machine moves them little.

Each goal compares a benchmark with its floor or reference (BM_RenderCatalogue with
BM_LinesWrittenBound, BM_Lz4Ours with BM_Lz4Reference, BM_PresentRGBA with
BM_CopyBoundRGBA); the renderer is also set against BM_LinesWrittenBound and
BM_Lz4Reference together, the floor with the pictures' decoding in it. A shared machine
runs at different speeds for seconds at a time, and the two sides of a ratio measured one
after the other can meet different speeds. So each round runs the benchmarks with their
repetitions interleaved at random (Google Benchmark's --benchmark_enable_random_interleaving)
and takes the ratio of each side's fastest repetition; several rounds, each a process of
its own, give the median ratio and its range.
The fastest, not the median: the machine has a fast and a slow speed, and of nine
repetitions the medians of the two sides can fall one at each (a ratio then moves by a
fifth), where their fastest repetitions both meet the fast one. --statistic median takes
the medians instead. With --baseline the rounds alternate between two builds of the
benchmarks, so that the two see the same machine.

With --kinds it also splits the renderer's goal by kind of command (BM_RenderKind/<kind>):
each kind's time against its lines' share of BM_LinesWrittenBound, and the time it takes
of the whole, so that it shows which kinds keep the whole above its goal.

Usage: bench/ratios.py [BENCH] [--baseline OTHER_BENCH] [--rounds N] [--cpu K] [--kinds]
                      [--statistic fastest|median]
(BENCH defaults to build/bench/hoistmar_bench; --cpu pins to one processor with taskset.)
"""
import argparse
import json
import statistics
import subprocess
import sys

# Each ratio: its name, the benchmark measured, the benchmarks whose times add up to its
# floor, and its goal (None: reported only). The second sets the renderer against a floor
# that also holds the pictures' decoding, done by liblz4, which the lines-written bound
# leaves out.
RENDER_FLOOR = "BM_LinesWrittenBound"
GOALS = [
    ("render / lines-written bound", "BM_RenderCatalogue", (RENDER_FLOOR,), 2.0),
    ("render / (lines-written bound + liblz4 decoding the pictures)", "BM_RenderCatalogue",
     (RENDER_FLOOR, "BM_Lz4Reference"), None),
    ("LZ4 ours / liblz4", "BM_Lz4Ours", ("BM_Lz4Reference",), 1.0),
    ("present / copy bound", "BM_PresentRGBA", ("BM_CopyBoundRGBA",), 2.0),
]
NAMES = sorted({name for _, measured, floor, _ in GOALS for name in (measured, *floor)})
KIND_PREFIX = "BM_RenderKind/"
STATISTICS = {"fastest": min, "median": statistics.median}


def round_times(bench, cpu, kinds, statistic):
    """One round, from one process: each benchmark's time in ns (the statistic of its
    repetitions), and the lines each kind of command writes."""
    pattern = "^(" + "|".join(NAMES) + ")$" + ("|^" + KIND_PREFIX if kinds else "")
    command = [bench, "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=9", "--benchmark_min_time=0.05",
               "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    repetitions, lines = {}, {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"].removesuffix("/manual_time")
        repetitions.setdefault(name, []).append(b["real_time"])
        if "lines" in b:
            lines[name] = b["lines"]
    return {name: STATISTICS[statistic](times) for name, times in repetitions.items()}, lines


def kind_ratios(times, lines):
    """Each kind's time over its lines' share of the floor, and its share of the kinds' time."""
    per_line = times[RENDER_FLOOR] / lines[RENDER_FLOOR]
    kinds = {name[len(KIND_PREFIX):]: times[name] for name in times if name.startswith(KIND_PREFIX)}
    total = sum(kinds.values())
    return {kind: (time / (lines[KIND_PREFIX + kind] * per_line), time / total) for kind, time in kinds.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", nargs="?", default="build/bench/hoistmar_bench")
    parser.add_argument("--baseline")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--kinds", action="store_true")
    parser.add_argument("--statistic", choices=sorted(STATISTICS), default="fastest")
    args = parser.parse_args()
    builds = [("this build", args.bench)] + ([("baseline", args.baseline)] if args.baseline else [])
    ratios = {(label, goal[0]): [] for label, _ in builds for goal in GOALS}
    by_kind = {label: {} for label, _ in builds}
    for round_number in range(args.rounds):
        for label, bench in builds:
            times, lines = round_times(bench, args.cpu, args.kinds, args.statistic)
            if args.kinds:
                for kind, figures in kind_ratios(times, lines).items():
                    by_kind[label].setdefault(kind, []).append(figures)
            line = []
            for name, measured, floor, _ in GOALS:
                ratio = times[measured] / sum(times[part] for part in floor)
                ratios[(label, name)].append(ratio)
                line.append(f"{name} {ratio:.2f}")
            print(f"round {round_number + 1}, {label}: " + ", ".join(line), file=sys.stderr)
    for label, _ in builds:
        print(f"{label}:")
        for name, _, _, goal in GOALS:
            values = ratios[(label, name)]
            target = f"goal <= {goal:.1f}" if goal is not None else "no goal"
            print(f"  {name}: median {statistics.median(values):.2f}, "
                  f"range {min(values):.2f}-{max(values):.2f} ({target})")
        for kind, figures in sorted(by_kind[label].items(), key=lambda item: -statistics.median(s for _, s in item[1])):
            ratio = statistics.median(r for r, _ in figures)
            share = statistics.median(s for _, s in figures)
            print(f"    {kind}: {ratio:.2f} x its lines' share of the floor, {100 * share:.0f} % of the time")


if __name__ == "__main__":
    main()
