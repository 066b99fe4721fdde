"""Writes the characters the page can draw, for cutting its fonts to them: all of printable ASCII
(a fault quotes file and room names, numbers and messages from anywhere) and every other
character in a string literal of the given sources, the page's scripts and the core's C++, whose
texts are all the page writes. Comments are skipped, so that a character written only in one does
not cost a glyph.

    font_characters.py OUT SOURCE...
"""
import pathlib
import re
import sys

ESCAPE = re.compile(r"\\u\{([0-9a-fA-F]+)\}|\\u([0-9a-fA-F]{4})")


def literals(text):
    """The string and character literals of C++ or JavaScript source, as written."""
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text[i] in "\"'`":
            quote, start = text[i], i + 1
            i = start
            while i < n and text[i] != quote:
                i += 2 if text[i] == "\\" else 1
            yield text[start:i]
            i += 1
        else:
            i += 1


def characters(text):
    """What a literal holds: its own characters and those its \\u escapes name."""
    named = {chr(int(a or b, 16)) for a, b in ESCAPE.findall(text)}
    return set(ESCAPE.sub("", text)) | named


def main():
    out, *sources = sys.argv[1:]
    drawn = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        for literal in literals(pathlib.Path(source).read_text(encoding="utf-8")):
            drawn |= {c for c in characters(literal) if c.isprintable()}
    pathlib.Path(out).write_text("".join(sorted(drawn)), encoding="utf-8")


main()
