"""The pictures of the whole levels in docs/levels, drawn by the game itself (`ritmo preview`)
from the rooms just built and the levels' stored solutions, so that they follow every change of
a level source."""

import concurrent.futures
import os
import subprocess
import tempfile

# Each preview takes a few seconds of one core; a handful at once keeps the machine usable.
WORKERS = 4


class PreviewError(Exception):
    pass


def draw(ritmo, rooms_dir, level, out):
    """Draws `level`'s preview into `out`; the command's own one line when it cannot."""
    run = subprocess.run([ritmo, "preview", "--start", level, "--rooms", rooms_dir, "--out", out],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise PreviewError(run.stderr.strip() or f"{ritmo} preview {level}: exit {run.returncode}")


def drawn(ritmo, rooms_dir, levels):
    """Every level's preview as bytes, by name."""
    with tempfile.TemporaryDirectory(prefix="ritmo_previews_") as scratch:
        def one(level):
            out = os.path.join(scratch, level + ".png")
            draw(ritmo, rooms_dir, level, out)
            with open(out, "rb") as f:
                return level, f.read()
        try:
            with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
                return dict(pool.map(one, sorted(levels)))
        except OSError as e:
            raise PreviewError(f"{ritmo}: cannot run: {e.strerror}") from e


def current_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def stale(previews_dir, pictures):
    """The previews in `previews_dir` that differ from `pictures`, as paths."""
    return [os.path.join(previews_dir, level + ".png") for level, png in sorted(pictures.items())
            if current_bytes(os.path.join(previews_dir, level + ".png")) != png]


def write(previews_dir, pictures):
    """Writes the previews that change; a fault names the file."""
    os.makedirs(previews_dir, exist_ok=True)
    for path in stale(previews_dir, pictures):
        try:
            with open(path, "wb") as f:
                f.write(pictures[os.path.basename(path)[:-len(".png")]])
        except OSError as e:
            raise PreviewError(f"{os.path.relpath(path)}: cannot write: {e.strerror}") from e
