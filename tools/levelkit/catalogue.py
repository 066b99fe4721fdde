"""The game's kinds as its C++ sources define them: names and groups from src/kinds/kind_list.h,
image sizes from src/kinds/art.cpp. Read afresh on every run, so that the tools never go stale
when a kind is added or its art changes."""

import os
import re

KIND_LIST = os.path.join("src", "kinds", "kind_list.h")
ART = os.path.join("src", "kinds", "art.cpp")


class CatalogueError(Exception):
    """The C++ sources no longer look the way this reader expects."""


class Kind:
    def __init__(self, name, identifier, group):
        self.name = name              # as room files spell it
        self.identifier = identifier  # as the C++ enum spells it
        self.group = group            # the comment that heads its group in the kind list
        self.width = 0
        self.height = 0

    def __repr__(self):
        return f"Kind({self.name!r})"


class Catalogue:
    def __init__(self, kinds):
        self.kinds = kinds  # in the order of the kind list
        self.by_name = {k.name: k for k in kinds}

    def __contains__(self, name):
        return name in self.by_name

    def __getitem__(self, name):
        return self.by_name[name]

    def groups(self):
        seen = []
        for k in self.kinds:
            if k.group not in seen:
                seen.append(k.group)
        return seen


def _read(root, path):
    full = os.path.join(root, path)
    try:
        with open(full, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise CatalogueError(f"{path}: cannot read: {e.strerror}") from e


def _macro_body(text, name, path):
    start = text.find(f"#define {name}(")
    if start < 0:
        raise CatalogueError(f"{path}: no '#define {name}(' found")
    lines = []
    for line in text[start:].splitlines():
        lines.append(line.rstrip())
        if not line.rstrip().endswith("\\"):
            break
    body = "\n".join(lines)
    return body[body.find(")") + 1:].replace("\\\n", " ")


# A group comment, a kind whose name is not an identifier, or a plain kind.
_KIND_TOKEN = re.compile(
    r'/\*(?P<comment>.*?)\*/'
    r'|XN\(\s*(?P<ident>\w+)\s*,\s*"(?P<text>[^"]+)"\s*\)'
    r'|X\(\s*(?P<name>\w+)\s*\)',
    re.S)


def _kinds(text):
    body = _macro_body(text, "RITMO_KINDS", KIND_LIST)
    kinds, group = [], None
    for m in _KIND_TOKEN.finditer(body):
        if m.group("comment") is not None:
            group = " ".join(m.group("comment").split())
        elif group is None:
            raise CatalogueError(f"{KIND_LIST}: the first kind comes before any group comment")
        elif m.group("ident"):
            kinds.append(Kind(m.group("text"), m.group("ident"), group))
        else:
            kinds.append(Kind(m.group("name"), m.group("name"), group))
    if not kinds:
        raise CatalogueError(f"{KIND_LIST}: RITMO_KINDS lists no kind")
    return kinds


_CONSTANT = re.compile(r"constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;")
# A case label, or the size that the cases above it return.
_ART_TOKEN = re.compile(r"case\s+Kind::(?P<case>\w+)\s*:"
                        r"|return\s+(?P<maker>block|inset|band)\((?P<args>[^;]*)\);")


def _evaluate(expression, constants):
    """A product of whole numbers and named constants: '4 * kCell'."""
    value = 1
    for factor in expression.split("*"):
        factor = factor.strip()
        if factor.isdigit():
            value *= int(factor)
        elif factor in constants:
            value *= constants[factor]
        else:
            raise CatalogueError(f"{ART}: cannot read the size '{expression.strip()}'")
    return value


def _sizes(text):
    """Image size of each kind identifier, and the size of kinds with no case of their own."""
    constants = {name: int(v) for name, v in _CONSTANT.findall(text)}
    start = text.find("KindArt kind_art(Kind k)")
    end = text.find("ImageArt image_art(", start)
    if start < 0 or end < 0:
        raise CatalogueError(f"{ART}: no kind_art function found")
    sizes, pending, fallback = {}, [], None
    for m in _ART_TOKEN.finditer(text[start:end]):
        if m.group("case"):
            if m.group("case") != "Count":  # the enum's end marker, not a kind
                pending.append(m.group("case"))
            continue
        if m.group("maker") == "band":
            size = (constants["kCell"], constants["kViewHeight"])
        else:
            args = m.group("args").split(",")
            size = (_evaluate(args[0], constants), _evaluate(args[1], constants))
        if pending:
            for identifier in pending:
                sizes[identifier] = size
            pending = []
        else:
            fallback = size
    if fallback is None:
        raise CatalogueError(f"{ART}: kind_art has no size for kinds without a case")
    return sizes, fallback


def load(root):
    kinds = _kinds(_read(root, KIND_LIST))
    sizes, fallback = _sizes(_read(root, ART))
    for k in kinds:
        k.width, k.height = sizes.get(k.identifier, fallback)
    return Catalogue(kinds)
