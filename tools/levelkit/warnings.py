"""The game's own warnings about the level rooms (`ritmo check --warnings`), which name each
object by the source line the tool recorded in it: the level tool shows them without a second
set of rules of its own."""

import os
import shutil
import subprocess

from .source import LevelError


def ritmo_binary(given, root):
    """The ritmo binary: the one given, else $RITMO, else the tree's build/ritmo, else the PATH's."""
    if given:
        if not (os.path.isfile(given) and os.access(given, os.X_OK)):
            raise LevelError(f"levels.py: --ritmo {given}: no such program")
        return given
    for candidate in (os.environ.get("RITMO"), os.path.join(root, "build", "ritmo"),
                      shutil.which("ritmo")):
        if candidate and os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    raise LevelError("levels.py: --warnings needs the game's ritmo binary: build it (build/ritmo), "
                     "or give --ritmo PATH")


def room_warnings(binary, rooms, music_dir):
    """The warning lines of `ritmo check --warnings` on the room files; LevelError when the check
    cannot run or finds a room bad."""
    try:
        run = subprocess.run([binary, "check", "--warnings", "--music", music_dir, *rooms],
                             capture_output=True, text=True, check=False)
    except OSError as e:
        raise LevelError(f"{binary}: cannot run: {e.strerror}") from e
    if run.returncode != 0:
        raise LevelError(run.stderr.strip() or f"{binary} check: exit status {run.returncode}")
    return [line for line in run.stdout.splitlines() if ": warning: " in line]
