#!/usr/bin/env python3
"""Turns one run of ritmo_bench (its JSON output) into a Markdown table: each figure, its
target and whether this run met it.

  table.py RUN.json            the figures of the default run
  table.py --solver RUN.json   the solver's times per level
"""

import json
import math
import sys

LEVEL_FPS_TARGET = 50_000
NS_PER_INSTANCE_TARGET = 3.0
TARGET_SIZES = (5_000, 100_000)
# Per-instance cost may wobble with the caches; more than this over the smallest scene's is
# growth faster than linear.
LINEAR_SLACK = 1.10
BOX2D_RATIO_TARGET = 50
# Rows that other figures already show, or that belong to the solver's own table.
SHOWN_PREFIXES = ("BM_Level/", "BM_LevelHeap/", "BM_StressRoom", "BM_Frame/", "BM_Contacts",
                  "BM_SyntheticHeap", "BM_Solver/")


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            run = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"{path}: cannot read the benchmark run: {e}")
    rows = {}
    for b in run.get("benchmarks", []):
        if b.get("run_type", "iteration") == "iteration":
            rows[b["run_name"] if "run_name" in b else b["name"]] = b
    return rows


def base_name(name):
    """A row's name without the suffixes the library adds (iterations:1, real_time...)."""
    parts = [p for p in name.split("/")
             if not p.startswith(("iterations:", "real_time", "manual_time", "min_time:"))]
    return "/".join(parts)


def number(x):
    if x is None or (isinstance(x, float) and math.isnan(x)):
        return "—"
    if float(x).is_integer():
        return f"{int(x):,}"
    if abs(x) >= 1000:
        return f"{x:,.0f}"
    if abs(x) >= 10:
        return f"{x:.1f}"
    if abs(x) >= 0.01:
        return f"{x:.3g}"
    return f"{x:.2e}"


def nanoseconds(b):
    scale = {"s": 1e9, "ms": 1e6, "us": 1e3, "ns": 1}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def met(ok):
    return "yes" if ok else "**no**"


class Table:
    def __init__(self, rows):
        self.rows = {base_name(name): b for name, b in rows.items()}
        self.lines = []

    def get(self, name):
        return self.rows.get(name)

    def add(self, figure, measure, value, target="—", ok=None):
        self.lines.append((figure, measure, value, target, "—" if ok is None else met(ok)))

    def failed(self, figure, measure, row):
        self.add(figure, measure, f"error: {row.get('error_message', 'failed')}", "—", False)

    def markdown(self):
        out = ["| Figure | Measure | Value | Target | Met |", "| --- | --- | --- | --- | --- |"]
        out += ["| " + " | ".join(cells) + " |" for cells in self.lines]
        return "\n".join(out)


def named(rows, prefix):
    return [(name[len(prefix):], b) for name, b in rows.items() if name.startswith(prefix)]


def level_fps(t):
    for level, b in named(t.rows, "BM_Level/"):
        measure = f"{level}: frames per second, stored solution ({b.get('frames', 0):,.0f} frames)"
        if b.get("error_occurred"):
            t.failed("1 levels", measure, b)
            continue
        t.add("1 levels", measure, number(b["fps"]), f"≥ {LEVEL_FPS_TARGET:,}",
              b["fps"] >= LEVEL_FPS_TARGET)


def stress(t):
    b = t.get("BM_StressRoom")
    if not b:
        return
    measure = (f"100,000 instances, {b.get('frames', 0):,.0f} frames: frames per second "
               f"(peak {b.get('peak_instances', 0):,.0f} instances)")
    if b.get("error_occurred"):
        t.failed("2 stress room", measure, b)
        return
    t.add("2 stress room", measure, number(b["fps"]))
    t.add("2 stress room", "ns per starting instance per frame", number(b["ns_per_instance"]))


def frame_costs(t):
    ours = {}
    for size, b in named(t.rows, "BM_Frame/"):
        if b.get("error_occurred"):
            t.failed("3 synthetic scene", f"{int(size):,} instances", b)
            continue
        n = int(size)
        ours[n] = b["ns_per_instance"]
        measure = f"{n:,} boxes: ns per instance per frame"
        if n in TARGET_SIZES:
            t.add("3 synthetic scene", measure, number(ours[n]), f"≤ {NS_PER_INSTANCE_TARGET:g}",
                  ours[n] <= NS_PER_INSTANCE_TARGET)
        else:
            t.add("3 synthetic scene", measure, number(ours[n]))
    if len(ours) >= 2:
        smallest, largest = min(ours), max(ours)
        worst = max(ours[n] / ours[smallest] for n in ours)
        t.add("3 synthetic scene",
              f"growth: worst per-instance cost over that at {smallest:,} "
              f"({largest // smallest}× the instances at most)",
              f"{worst:.2f}", f"≤ {LINEAR_SLACK:.2f} (linear)", worst <= LINEAR_SLACK)
    return {n: nanoseconds(t.get(f"BM_Frame/{n}")) for n in ours}


def rivals(t, ours):
    for rival, label, target in (("BM_ContactsBox2DTree", "Box2D b2DynamicTree", BOX2D_RATIO_TARGET),
                                 ("BM_ContactsPlainScan", "plain scan of handled pairs", None)):
        for size, b in sorted(named(t.rows, rival + "/"), key=lambda x: int(x[0])):
            n = int(size)
            measure = f"{label} ÷ ours, {n:,} boxes (time per frame)"
            if b.get("error_occurred"):
                t.failed("4 contact finding", measure, b)
                continue
            if n not in ours or ours[n] <= 0:
                continue
            ratio = nanoseconds(b) / ours[n]
            if target is None:
                t.add("4 contact finding", measure, f"{ratio:,.1f}×")
            else:
                t.add("4 contact finding", measure, f"{ratio:,.1f}×", f"≥ {target}×",
                      ratio >= target)


def heap(t):
    entries = named(t.rows, "BM_LevelHeap/")
    synthetic = [(f"synthetic scene, {int(size):,} boxes", b)
                 for size, b in named(t.rows, "BM_SyntheticHeap/")]
    for what, b in entries + synthetic:
        if b.get("error_occurred"):
            t.failed("5 heap", what, b)
            continue
        spawns = b.get("label", "")
        frames = b.get("frames", 0)
        measure = f"{what}: allocations per frame after warm-up ({frames:,.0f} frames)"
        if spawns:
            t.add("5 heap", f"{measure}; {spawns}", number(b["allocs_per_frame"]),
                  "— (spawns)")
        else:
            t.add("5 heap", f"{measure}; spawns nothing", number(b["allocs_per_frame"]), "0",
                  b["allocs_per_frame"] == 0)


def counters_of(b):
    known = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
             "iterations", "real_time", "cpu_time", "time_unit", "family_index",
             "per_family_instance_index", "label", "error_occurred", "error_message",
             "aggregate_name", "aggregate_unit"}
    return {k: v for k, v in b.items() if k not in known and isinstance(v, (int, float))}


def generic(t, figure, rows):
    for name, b in rows:
        if b.get("error_occurred"):
            t.failed(figure, name, b)
            continue
        shown = [f"{k}={number(v)}" for k, v in counters_of(b).items()]
        shown.insert(0, f"time={number(b['real_time'])} {b.get('time_unit', 'ns')}")
        label = f" ({b['label']})" if b.get("label") else ""
        t.add(figure, name + label, ", ".join(shown))


def default_table(rows):
    t = Table(rows)
    level_fps(t)
    stress(t)
    ours = frame_costs(t)
    rivals(t, ours)
    heap(t)
    front = [(n, b) for n, b in t.rows.items() if n.startswith("BM_Front")]
    generic(t, "7 front end", front)
    rest = [(n, b) for n, b in t.rows.items()
            if not n.startswith(SHOWN_PREFIXES) and not n.startswith("BM_Front")]
    generic(t, "other", rest)
    return t.markdown()


def solver_table(rows):
    t = Table(rows)
    levels = {}
    for name, b in named(t.rows, "BM_Solver/"):
        level, _, threads = name.rpartition("/")
        levels.setdefault(level, {})[threads] = b
    out = ["| Level | 1 thread (s) | all cores (s) | cores | speed-up | frames simulated, 1 thread "
           "/ all cores |", "| --- | --- | --- | --- | --- | --- |"]

    def seconds(b):
        if not b:
            return None, "—"
        if b.get("error_occurred"):
            return None, f"error: {b.get('error_message', 'failed')}"
        s = nanoseconds(b) * 1e-9
        return s, f"{s:.2f}"

    for level, runs in levels.items():
        one, one_text = seconds(runs.get("1_thread"))
        many, many_text = seconds(runs.get("all_cores"))
        cores = runs.get("all_cores", {}).get("cores")
        speedup = f"{one / many:.1f}×" if one and many else "—"
        frames = [runs.get(r, {}).get("frames_simulated") for r in ("1_thread", "all_cores")]
        out.append(f"| {level} | {one_text} | {many_text} | {number(cores)} | {speedup} | "
                   f"{number(frames[0])} / {number(frames[1])} |")
    return "\n".join(out)


def main(argv):
    args = argv[1:]
    solver = "--solver" in args
    args = [a for a in args if a != "--solver"]
    if len(args) != 1:
        sys.exit(__doc__.strip())
    rows = load(args[0])
    print(solver_table(rows) if solver else default_table(rows))


if __name__ == "__main__":
    main(sys.argv)
