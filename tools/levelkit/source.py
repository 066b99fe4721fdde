"""Reads a level source into statements: one a line, words and key=value options, with the
blocks (section, repeat, rhythm, chain) holding the statements up to their `end`."""

import re

BLOCKS = {"section", "repeat", "rhythm", "chain"}
_OPTION = re.compile(r"^([a-z_]+)=(.*)$")


class LevelError(Exception):
    """A fault in a level source, with its file and line: 'assets/levels/LIFE.level:12: ...'."""


class Statement:
    def __init__(self, path, line, words, options):
        self.path = path
        self.line = line
        self.word = words[0]
        self.args = words[1:]
        self.options = options
        self.children = None  # a list for blocks

    def fault(self, message):
        return LevelError(f"{self.path}:{self.line}: {message}")

    def arg(self, index, what):
        if index >= len(self.args):
            raise self.fault(f"'{self.word}' needs {what}")
        return self.args[index]

    def optional_arg(self, index, default=None):
        return self.args[index] if index < len(self.args) else default

    def no_more_args(self, count):
        if len(self.args) > count:
            raise self.fault(f"'{self.word}' takes at most {count} values, "
                             f"not '{' '.join(self.args)}'")

    def allow_options(self, *names):
        for name in self.options:
            if name not in names:
                allowed = ", ".join(n + "=" for n in names) or "none"
                raise self.fault(f"'{self.word}' has no option '{name}=' (it takes: {allowed})")


def _words(text):
    """The words of a line without its comment: '#' starts one at the start of a line, or as a
    word of its own ('spikes 30 2 # a pair'); '#1e1e46' is a colour."""
    words = []
    for word in text.split():
        if word.startswith("#") and (word == "#" or not words or not word[1:2].isalnum()):
            break
        words.append(word)
    return words


def parse(path, text):
    root = []
    stack = [(None, root)]
    for number, line in enumerate(text.splitlines(), start=1):
        words = _words(line)
        if not words:
            continue
        plain, options = [], {}
        for word in words:
            m = _OPTION.match(word)
            if m and plain:
                if m.group(1) in options:
                    raise LevelError(f"{path}:{number}: option '{m.group(1)}=' given twice")
                options[m.group(1)] = m.group(2)
            else:
                plain.append(word)
        statement = Statement(path, number, plain, options)
        if statement.word == "end" and not statement.args and not options:
            if len(stack) == 1:
                raise statement.fault("'end' closes no block")
            stack.pop()
            continue
        stack[-1][1].append(statement)
        if statement.word in BLOCKS:
            statement.children = []
            stack.append((statement, statement.children))
    if len(stack) > 1:
        opener = stack[-1][0]
        raise opener.fault(f"'{opener.word}' block has no 'end'")
    return root
