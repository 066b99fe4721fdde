#!/usr/bin/env python3
"""Turns runs of ritmo_bench (their JSON output) into the Markdown tables of the README's
Performance section, each figure with its target and whether this run met it, and draws the
synthetic scene's time per frame against its size as an SVG chart.

  table.py [--svg CHART.svg] [--chart-link PATH] [--page PAGE.json] [--readme README.md] RUN.json...

Rows that no run holds say "not run". --page names the page measurement ({"bytes": ...,
"first_frame_ms_10mbit": ...}), read when the file is there. --readme writes the tables into
that file between its bench markers instead of printing them.
"""

import json
import math
import os
import sys

LEVEL_FPS_TARGET = 50_000
DRAWN_TARGET = 2.0  # drawn step over bare step
OFF_GRID_TARGET = 1.5  # off-grid frame over on-grid frame
SOLVE_ALL_TARGET_S = 60
SOLVE_SPEEDUP_TARGET = 1.8
LAUNCH_TARGET_MS = 500
PAGE_BYTES_TARGET = 900 * 1024
PAGE_FIRST_FRAME_TARGET_MS = 1000
BEGIN_MARK = "<!-- bench table: made by scripts/bench readme -->"
END_MARK = "<!-- end of bench table -->"
NOT_RUN = "not run"

# The synthetic scene's series: row name, benchmark family, colour on the chart.
SCENE_SERIES = (
    ("engine: step alone", "BM_Frame", "#1f77b4"),
    ("engine: step, then every instance read", "BM_FrameReadAll", "#d62728"),
    ("engine: step, scene off the grid (+1/3 px)", "BM_FrameOffGrid", "#ff7f0e"),
    ("engine: step, every box moving itself", "BM_FrameMovingItself", "#8c564b"),
    ("static Box2D tree, shifted avatar box", "BM_ContactsStaticTree", "#2ca02c"),
    ("static 64-px grid, shifted avatar box", "BM_ContactsStaticGrid", "#9467bd"),
    ("moving-proxy Box2D tree (reference)", "BM_ContactsMovingTree", "#7f7f7f"),
)
BUILD_SERIES = (
    ("build at level start: static Box2D tree", "BM_ContactsBuildStaticTree"),
    ("build at level start: static 64-px grid", "BM_ContactsBuildStaticGrid"),
)


def load(paths):
    rows = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                run = json.load(f)
        except (OSError, ValueError) as e:
            sys.exit(f"{path}: cannot read the benchmark run: {e}")
        for b in run.get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                name = base_name(b.get("run_name", b["name"]))
                rows[name] = fastest(rows.get(name), b)
    return rows


def fastest(kept, b):
    """Of a benchmark's repetitions, the fastest that ran: what else the machine was doing only
    ever adds time, so the least is the figure that one run can be held to."""
    if kept is None or failed(b):
        return kept or b
    if failed(kept):
        return b
    return b if seconds(b) < seconds(kept) else kept


def base_name(name):
    """A row's name without the suffixes the library adds (iterations:1, manual_time...)."""
    parts = [p for p in name.split("/")
             if not p.startswith(("iterations:", "real_time", "manual_time", "min_time:"))]
    return "/".join(parts)


def number(x):
    if float(x).is_integer():
        return f"{int(x):,}"
    if abs(x) >= 1000:
        return f"{x:,.0f}"
    if abs(x) >= 10:
        return f"{x:.1f}"
    if abs(x) >= 0.01:
        return f"{x:.3g}"
    return f"{x:.2e}"


def seconds(b):
    scale = {"s": 1, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def duration(s):
    """A time in the unit that keeps three figures readable."""
    for unit, scale in (("s", 1), ("ms", 1e-3), ("µs", 1e-6)):
        if s >= scale:
            return f"{s / scale:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"


def met(ok):
    return "yes" if ok else "**no**"


def failed(b):
    return b is not None and b.get("error_occurred")


def error_text(b):
    message = b.get("error_message", "failed").strip().splitlines()
    return "error: " + (message[0] if message else "failed")


def markdown(header, lines):
    out = ["| " + " | ".join(header) + " |", "|" + " --- |" * len(header)]
    out += ["| " + " | ".join(cells) + " |" for cells in lines]
    return "\n".join(out)


def level_names(rows):
    names = []
    for name in rows:
        if name.startswith("BM_Level/"):
            names.append(name[len("BM_Level/"):])
    return names


def per_frame(b):
    """Seconds per frame of a level's run: the run's time over its frames."""
    return seconds(b) / b["frames"]


def side_by_side(rows, family, level):
    """The drawn frame and its ratio to the bare one from the run that times the two frame for
    frame, so that load which comes and goes between separate runs weighs on both alike; None
    without that run."""
    if family != "BM_LevelDrawn":
        return None
    b = rows.get(f"BM_DrawnOverBare/{level}")
    if b is None or failed(b):
        return None
    return b["drawn_ns_per_frame"] * 1e-9, b["drawn_over_bare"]


def levels_table(rows):
    lines = []
    for level in level_names(rows):
        bare = rows.get(f"BM_Level/{level}")
        if failed(bare):
            lines.append([level, error_text(bare)] + ["—"] * 7)
            continue
        step = per_frame(bare)
        fps = 1 / step
        cells = [level, number(bare["frames"]), f"{duration(step)} ({number(round(fps))} fps)",
                 met(fps >= LEVEL_FPS_TARGET)]
        for family, target in (("BM_LevelSimReport", None), ("BM_LevelDrawn", DRAWN_TARGET),
                               ("BM_LevelOffGrid", OFF_GRID_TARGET)):
            b = rows.get(f"{family}/{level}")
            if b is None or failed(b):
                cells.append(NOT_RUN if b is None else error_text(b))
                if target:
                    cells.append("—")
                continue
            frame, ratio = side_by_side(rows, family, level) or (per_frame(b), per_frame(b) / step)
            cells.append(f"{duration(frame)} ({ratio:.2f}×)")
            if target:
                cells.append(met(ratio <= target))
        lines.append(cells)
    header = ["Level", "Frames", "Step alone", f"≥ {LEVEL_FPS_TARGET:,} fps",
              "Step + sim report", "Step + drawing", f"≤ {DRAWN_TARGET:g}× step",
              "Step, off grid (+½ px)", f"≤ {OFF_GRID_TARGET:g}× step"]
    return markdown(header, lines)


def scene_sizes(rows):
    sizes = set()
    for _, family, _ in SCENE_SERIES:
        for name in rows:
            if name.startswith(family + "/") and name[len(family) + 1:].isdigit():
                sizes.add(int(name[len(family) + 1:]))
    return sorted(sizes)


def scene_time(rows, family, n):
    b = rows.get(f"{family}/{n}")
    return None if b is None or failed(b) else seconds(b)


def scene_table(rows):
    sizes = scene_sizes(rows)
    if not sizes:
        return f"Synthetic scene: {NOT_RUN}."
    lines = []
    for label, family, _ in SCENE_SERIES + tuple((l, f, None) for l, f in BUILD_SERIES):
        cells = [label]
        for n in sizes:
            t = scene_time(rows, family, n)
            cells.append(duration(t) if t is not None else NOT_RUN)
        lines.append(cells)
    cells = [f"off grid ÷ on grid (≤ {OFF_GRID_TARGET:g}×: met?)"]
    for n in sizes:
        on, off = scene_time(rows, "BM_Frame", n), scene_time(rows, "BM_FrameOffGrid", n)
        cells.append(f"{off / on:.2f}× {met(off / on <= OFF_GRID_TARGET)}" if on and off
                     else NOT_RUN)
    lines.insert(3, cells)
    for label, family in (("static tree ÷ engine step", "BM_ContactsStaticTree"),
                          ("static grid ÷ engine step", "BM_ContactsStaticGrid")):
        cells = [label]
        for n in sizes:
            ours, theirs = scene_time(rows, "BM_Frame", n), scene_time(rows, family, n)
            cells.append(f"{theirs / ours:.2f}×" if ours and theirs else NOT_RUN)
        lines.append(cells)
    return markdown(["Time per frame, by boxes in the scene"] + [f"{n:,}" for n in sizes], lines)


def solver_levels(rows):
    levels = []
    for name in rows:
        if name.startswith("BM_Solve/") and name.endswith("/threads:1"):
            levels.append(name[len("BM_Solve/"):-len("/threads:1")])
    return levels


def solver_table(rows):
    levels = solver_levels(rows)
    if not levels:
        return None
    lines = []
    totals = [0.0, 0.0]
    # A total over fewer levels than the default run played is no total of all levels.
    complete = set(level_names(rows)) <= set(levels)
    for level in levels:
        cells = [level]
        times = []
        for i, threads in enumerate((1, 2)):
            b = rows.get(f"BM_Solve/{level}/threads:{threads}")
            if b is None or failed(b):
                cells.append(NOT_RUN if b is None else error_text(b))
                complete = False
                continue
            times.append(seconds(b))
            totals[i] += seconds(b)
            cells.append(f"{seconds(b):.2f}")
        cells.append(f"{times[0] / times[1]:.2f}×" if len(times) == 2 else "—")
        lines.append(cells)
    if complete:
        lines.append(["**all levels**", f"**{totals[0]:.1f}**", f"**{totals[1]:.1f}**",
                      f"**{totals[0] / totals[1]:.2f}×**"])
    table = markdown(["Level", "1 thread, 1 core (s)", "2 threads, 2 cores (s)", "speed-up"],
                     lines)
    return table, (totals if complete else None)


def read_page(path):
    if not path or not os.path.exists(path):
        return None
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        return {"error": str(e)}


def targets_table(rows, solver, page):
    lines = []

    totals = solver[1] if solver else None
    if totals:
        lines.append(["`ritmo solve`, all levels, 2 threads on 2 cores", f"{totals[1]:.1f} s",
                      f"< {SOLVE_ALL_TARGET_S} s", met(totals[1] < SOLVE_ALL_TARGET_S)])
        speedup = totals[0] / totals[1]
        lines.append(["`ritmo solve`, all levels, 1 thread ÷ 2 threads", f"{speedup:.2f}×",
                      f"≥ {SOLVE_SPEEDUP_TARGET}×", met(speedup >= SOLVE_SPEEDUP_TARGET)])
    else:
        lines.append(["`ritmo solve`, all levels (`scripts/bench solver`)", NOT_RUN,
                      f"< {SOLVE_ALL_TARGET_S} s on 2 cores; 2 threads ≥ "
                      f"{SOLVE_SPEEDUP_TARGET}× 1", "—"])

    for cores in (1, 2):
        b = rows.get(f"BM_FrontLaunch/cores:{cores}")
        measure = f"launch to the first menu frame, {cores} core{'s' if cores > 1 else ''}"
        target = f"< {LAUNCH_TARGET_MS / 1000:g} s" if cores == 2 else "—"
        if b is None or failed(b):
            lines.append([measure, NOT_RUN if b is None else error_text(b), target, "—"])
            continue
        s = b["ms_to_first_frame"] / 1000
        lines.append([measure, f"{s:.2f} s", target,
                      met(s * 1000 < LAUNCH_TARGET_MS) if cores == 2 else "—"])

    if page is None or "error" in page:
        shown = NOT_RUN if page is None else f"error: {page['error']}"
        lines.append(["page transferred", shown, f"< {PAGE_BYTES_TARGET // 1024} KiB", "—"])
        lines.append(["page's first frame at 10 Mbit/s", shown,
                      f"< {PAGE_FIRST_FRAME_TARGET_MS / 1000:g} s", "—"])
    else:
        size, first = page.get("bytes"), page.get("first_frame_ms_10mbit")
        lines.append(["page transferred",
                      f"{size / 1024:,.0f} KiB" if size is not None else NOT_RUN,
                      f"< {PAGE_BYTES_TARGET // 1024} KiB",
                      met(size < PAGE_BYTES_TARGET) if size is not None else "—"])
        lines.append(["page's first frame at 10 Mbit/s",
                      f"{first / 1000:.2f} s" if first is not None else NOT_RUN,
                      f"< {PAGE_FIRST_FRAME_TARGET_MS / 1000:g} s",
                      met(first < PAGE_FIRST_FRAME_TARGET_MS) if first is not None else "—"])
    return markdown(["Measure", "Value", "Target", "Met"], lines)


def other_table(rows):
    lines = []
    stress = rows.get("BM_StressRoom")
    if stress and not failed(stress):
        lines.append([f"stress room, {number(stress['instances_at_start'])} instances "
                      f"(peak {number(stress['peak_instances'])}): step",
                      f"{duration(per_frame(stress))} per frame", "—", "—"])
    for name, b in rows.items():
        if not name.startswith("BM_LevelHeap/") and not name.startswith("BM_SyntheticHeap/"):
            continue
        what = (name[len("BM_LevelHeap/"):] if name.startswith("BM_LevelHeap/")
                else f"synthetic scene, {int(name.rsplit('/', 1)[1]):,} boxes")
        if failed(b):
            lines.append([f"{what}: heap", error_text(b), "—", "—"])
            continue
        measure = f"{what}: allocations per frame after warm-up"
        spawns = b.get("label", "")
        if spawns:
            lines.append([f"{measure} ({spawns})", number(b["allocs_per_frame"]), "— (spawns)",
                          "—"])
        else:
            lines.append([f"{measure} (spawns nothing)", number(b["allocs_per_frame"]), "0",
                          met(b["allocs_per_frame"] == 0)])
    for name, b in rows.items():
        if name.startswith("BM_FrontFrame/") and not failed(b):
            lines.append([f"desktop drawing, {number(b['sprites'])} sprites {b.get('label', '')}",
                          f"{duration(b['us_per_frame'] * 1e-6)} per frame "
                          f"({b['ratio_to_bare_sdl']:.2f}× bare SDL)", "—", "—"])
    for family, what in (("BM_CheckpointSnapshot/", "practice checkpoint (world copy)"),
                         ("BM_WorldCopy/", "world copy, synthetic scene"),
                         ("BM_WorldCopyAssign/", "world copy into a world, synthetic scene")):
        for name, b in rows.items():
            if name.startswith(family) and not failed(b):
                subject = name[len(family):]
                if subject.isdigit():
                    subject = f"{int(subject):,} boxes"
                extra = (f", {b['snapshot_bytes'] / 2**20:.1f} MiB"
                         if "snapshot_bytes" in b else "")
                lines.append([f"{what}, {subject}", f"{duration(seconds(b))}{extra}", "—", "—"])
    return markdown(["Measure", "Value", "Target", "Met"], lines) if lines else None


def chart(rows):
    """Time per frame against boxes, both on log scales, one line per series."""
    sizes = scene_sizes(rows)
    series = []
    for label, family, colour in SCENE_SERIES:
        points = [(n, scene_time(rows, family, n)) for n in sizes]
        points = [(n, t) for n, t in points if t]
        if points:
            series.append((label, colour, points))
    if not series:
        return None
    width, height, left, right, top, bottom = 720, 420, 70, 250, 20, 50
    times = [t for _, _, points in series for _, t in points]
    y_lo = 10 ** math.floor(math.log10(min(times)))
    y_hi = 10 ** math.ceil(math.log10(max(times)))
    x_lo, x_hi = min(sizes), max(sizes)
    plot_w, plot_h = width - left - right, height - top - bottom

    def x_of(n):
        return left + plot_w * (math.log10(n / x_lo) / math.log10(x_hi / x_lo) if x_hi > x_lo
                                else 0.5)

    def y_of(t):
        return top + plot_h * (1 - math.log10(t / y_lo) / math.log10(y_hi / y_lo))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" '
           f'stroke="#444"/>']
    decade = y_lo
    while decade <= y_hi * 1.0001:
        y = y_of(decade)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">'
                   f'{duration(decade)}</text>')
        decade *= 10
    for n in sizes:
        x = x_of(n)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{top + plot_h}" '
                   f'stroke="#eee"/>')
        out.append(f'<text x="{x:.1f}" y="{top + plot_h + 16}" text-anchor="middle">'
                   f'{n // 1000}k</text>')
    out.append(f'<text x="{left + plot_w / 2}" y="{height - 10}" text-anchor="middle">'
               f'boxes in the scene (log scale)</text>')
    out.append(f'<text x="14" y="{top + plot_h / 2}" text-anchor="middle" '
               f'transform="rotate(-90 14 {top + plot_h / 2})">time per frame (log scale)</text>')
    for i, (label, colour, points) in enumerate(series):
        path = " ".join(f"{x_of(n):.1f},{y_of(t):.1f}" for n, t in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        out += [f'<circle cx="{x_of(n):.1f}" cy="{y_of(t):.1f}" r="3" fill="{colour}"/>'
                for n, t in points]
        ly = top + 10 + i * 34
        out.append(f'<line x1="{width - right + 12}" y1="{ly}" x2="{width - right + 32}" '
                   f'y2="{ly}" stroke="{colour}" stroke-width="2"/>')
        words = label.split(", ")
        for k, piece in enumerate(words):
            text = piece + ("," if k < len(words) - 1 else "")
            out.append(f'<text x="{width - right + 38}" y="{ly + 4 + 14 * k}">{text}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def document(rows, page, chart_link):
    solver = solver_table(rows)
    parts = ["**Targets**", targets_table(rows, solver, page),
             "**Shipped levels**, each played by its stored solution (time per frame; in brackets "
             "the ratio to the step alone):", levels_table(rows),
             "**Synthetic scene** (boxes sliding past one avatar), the engine's frame beside the "
             "contact finding of the structures a developer would reach for instead:",
             scene_table(rows)]
    if chart_link:
        parts.append(f"![Time per frame against boxes in the scene, log scales]({chart_link})")
    parts.append("**`ritmo solve`**, the whole command (search, centring, timing windows) per "
                 "level:")
    parts.append(solver[0] if solver else f"{NOT_RUN} (`scripts/bench solver`).")
    other = other_table(rows)
    if other:
        parts += ["**Other figures**:", other]
    return "\n\n".join(parts) + "\n"


def write_into_readme(path, text):
    with open(path, encoding="utf-8") as f:
        readme = f.read()
    begin, end = readme.find(BEGIN_MARK), readme.find(END_MARK)
    if begin < 0 or end < begin:
        sys.exit(f"{path}: no bench markers ({BEGIN_MARK} ... {END_MARK})")
    readme = readme[:begin + len(BEGIN_MARK)] + "\n\n" + text + "\n" + readme[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(readme)


def main(argv):
    args = argv[1:]
    options = {"--svg": None, "--chart-link": None, "--page": None, "--readme": None}
    runs = []
    while args:
        a = args.pop(0)
        if a in options and args:
            options[a] = args.pop(0)
        elif a.startswith("--"):
            sys.exit(__doc__.strip())
        else:
            runs.append(a)
    if not runs:
        sys.exit(__doc__.strip())
    rows = load(runs)
    svg = chart(rows)
    if options["--svg"] and svg:
        with open(options["--svg"], "w", encoding="utf-8") as f:
            f.write(svg)
    link = options["--chart-link"] if svg else None
    text = document(rows, read_page(options["--page"]), link)
    if options["--readme"]:
        write_into_readme(options["--readme"], text)
    else:
        print(text, end="")


if __name__ == "__main__":
    main(sys.argv)
