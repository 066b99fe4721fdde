"""Writes every room file given into one JSON object, room name to file text: the text without
the spaces between its tokens, which the page would otherwise fetch, unpack and parse for nothing.
Values are written back as they were read (Python writes each number in the fewest digits that
read back as the same double); a key given twice in one object stops the build, for that is the
one thing re-writing could change.

    pack_rooms.py OUT ROOM.tmj...
"""
import json
import pathlib
import sys


def unique_keys(pairs):
    keys = [k for k, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ValueError(f"a key given twice among {keys}")
    return dict(pairs)


def compact(path):
    try:
        value = json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=unique_keys)
    except ValueError as fault:
        sys.exit(f"pack_rooms: {path}: {fault}")
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False, allow_nan=False)


out, *paths = sys.argv[1:]
rooms = {pathlib.Path(p).stem: compact(pathlib.Path(p)) for p in paths}
pathlib.Path(out).write_text(json.dumps(rooms, ensure_ascii=False), encoding="utf-8")
