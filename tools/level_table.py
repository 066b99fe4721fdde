#!/usr/bin/env python3
"""The table of the levels' figures for the README: each shipped level's report on its stored
replay (`ritmo solve NAME --report --json --script assets/replays/NAME.txt`), one row a level,
in the menu's order, as Markdown.

    python3 tools/level_table.py [--ritmo build/ritmo] [--root .]

Exits 1 when a level misses a target of its label (the rows say which), 2 when a report cannot
be made."""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

from levelkit.menus import MENU_LEVELS  # noqa: E402

COLUMNS = ["Level", "Label", "Length", "Presses", "Most per 10 s", "Window min / median",
           "On the beat (chance)", "Longest hold-through", "Lead-in", "Seen < 0.5 s",
           "Colour changes / s", "Hardest stretch"]


def report(ritmo, root, name):
    replay = os.path.join(root, "assets", "replays", name + ".txt")
    run = subprocess.run([ritmo, "solve", name, "--rooms", os.path.join(root, "assets", "rooms"),
                          "--report", "--json", "--script", replay],
                         capture_output=True, text=True)
    if run.returncode not in (0, 1) or not run.stdout.strip():
        raise RuntimeError(f"{name}: {run.stderr.strip() or 'no report'}")
    return json.loads(run.stdout)


def row(r, title):
    w = r["windows"]
    hold = r["hold_through"]
    lead = r["lead_in"]
    lead_text = ("safe" if lead["death_frame"] is None else f"dies in frame {lead['death_frame']}")
    hardest = r["hardest_stretch"]
    return [title, r["difficulty"], f"{r['length']['seconds']:.1f} s", str(r["presses"]),
            str(r["per_10_s"]["most"]), f"{w['min']} / {w['median']:g}",
            f"{r['on_beat']['fraction']:.0%} ({r['on_beat']['chance']:.0%})",
            f"{hold['frames']} frames" if hold["frames"] else "none", lead_text,
            f"{r['seen_late']['count']} of {r['seen_late']['required']}",
            str(r["colour_changes"]["most_in_a_second"]),
            f"{hardest['time']}{'' if hardest['second_half'] else ' (first half)'}"]


def title_of(root, name):
    """The level's title, from its source; its name when it has none."""
    try:
        with open(os.path.join(root, "assets", "levels", name + ".level"), encoding="utf-8") as f:
            for line in f:
                words = line.split()
                if words[:1] == ["title"] and len(words) > 1:
                    return " ".join(words[1:])
    except OSError:
        pass
    return name


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ritmo", default=os.path.join("build", "ritmo"))
    parser.add_argument("--root", default=os.path.dirname(HERE))
    args = parser.parse_args(argv[1:])
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = {name: pool.submit(report, args.ritmo, args.root, name)
                   for name, _ in MENU_LEVELS}
        try:
            reports = {name: f.result() for name, f in futures.items()}
        except (RuntimeError, OSError, json.JSONDecodeError) as e:
            print(f"level_table.py: {e}", file=sys.stderr)
            return 2
    print("| " + " | ".join(COLUMNS) + " |")
    print("|" + "---|" * len(COLUMNS))
    missed = []
    for name, _ in MENU_LEVELS:
        r, title = reports[name], title_of(args.root, name)
        print("| " + " | ".join(row(r, title)) + " |")
        missed += [f"{title}: {m}" for m in r["missed"]]
    for m in missed:
        print(f"missed: {m}", file=sys.stderr)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
