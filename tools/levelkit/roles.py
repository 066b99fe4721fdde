"""What each kind is for in a level: the Tiled layer it goes in and the colour Tiled shows it in.

A kind's role comes from its group in the kind list, except for the few groups that mix roles
(the ground group holds hazards, pads, the exit and the spawn token too)."""

import re

from .catalogue import CatalogueError

# (layer, colour) of each role. Layers are created in this order, so instances are too.
ROLES = {
    "form": ("control", "#4aa8ff"),
    "marker": ("control", "#3fe0d0"),
    "controller": ("control", "#e0e040"),
    "music": ("control", "#ffe080"),
    "display": ("control", "#ffffff"),
    "counter": ("control", "#ffb3e6"),
    "ground": ("ground", "#9a9aa8"),
    "pad": ("ground", "#ffd23f"),
    "hazard": ("hazards", "#ff3b3b"),
    "death": ("hazards", "#a01010"),
    "speed": ("triggers", "#ff9a1f"),
    "portal": ("triggers", "#b05cff"),
    "look": ("triggers", "#5cd65c"),
    "progress": ("triggers", "#f0f0f0"),
    "piece": ("triggers", "#ff80c0"),
    "exit": ("triggers", "#ff4fd8"),
    "finish": ("triggers", "#40ff40"),
    "rhythm": ("rhythm", "#40c8ff"),
    "decoration": ("scenery", "#d98cd9"),
    "scenery": ("scenery", "#8080a0"),
    "trail": ("scenery", "#b0b0ff"),
    "button": ("buttons", "#c0c0c0"),
}
LEVEL_LAYERS = ["control", "ground", "hazards", "triggers", "rhythm", "scenery"]

# The first keyword that a group's comment holds as a word names the group's role.
_GROUP_KEYWORDS = [
    ("dead avatar", "death"),
    ("forms", "form"),
    ("ground", "hazard"),
    ("trail", "trail"),
    ("speed", "speed"),
    ("start markers", "marker"),
    ("portals", "portal"),
    ("background", "look"),
    ("progress", "progress"),
    ("decorations", "decoration"),
    ("counter chain", "counter"),
    ("level end", "controller"),
    ("rhythm", "rhythm"),
    ("buttons", "button"),
    ("music", "music"),
    ("scenery", "scenery"),
]

# Kinds whose role is not their group's.
_KIND_ROLES = {
    "O_PISO_01": "ground",
    "object206": "ground",
    "flecha_azul": "ground",
    "flecha_roja": "ground",
    "O_SALTO_01": "pad",
    "OSALTOBAJO_01": "pad",
    "death_sufle": "exit",
    "change_teleport": "marker",
    "object189": "hazard",
    "object242": "display",
    "O_DECO_01": "piece",
    "NEXT_LEVEL_FINAL": "finish",
}


def group_role(group):
    for keyword, role in _GROUP_KEYWORDS:
        if re.search(r"\b" + re.escape(keyword) + r"\b", group):
            return role
    raise CatalogueError(f"the kind group '{group}' has no role: give it one in "
                         "tools/levelkit/roles.py")


def role_of(kind):
    return _KIND_ROLES.get(kind.name) or group_role(kind.group)


def layer_of(kind):
    return ROLES[role_of(kind)][0]


def colour_of(kind):
    return ROLES[role_of(kind)][1]
