"""Writes every room file given into one gzipped JSON object, room name to file text."""
import gzip
import json
import pathlib
import sys

out, *paths = sys.argv[1:]
rooms = {pathlib.Path(p).stem: pathlib.Path(p).read_text() for p in paths}
pathlib.Path(out).write_bytes(gzip.compress(json.dumps(rooms).encode(), 9, mtime=0))
