"""The Tiled project beside the rooms: every kind as an object type, coloured by its role, so that
the editor shows the game's objects by name and colour. Tiled 1.8 reads the object types file
that the project names; 1.9 and later import it into the project's classes on opening."""

import json
from xml.sax.saxutils import quoteattr

from .roles import colour_of, role_of

PROJECT = "ritmo.tiled-project"
SESSION = "ritmo.tiled-session"
OBJECT_TYPES = "objecttypes.xml"

# Custom properties that kinds of a role carry, with their type and default.
_ROLE_PROPERTIES = {
    "button": [("label", "string", "")],
}


def _json(value):
    return json.dumps(value, indent=1, sort_keys=True) + "\n"


def project_text():
    return _json({
        "automappingRulesFile": "",
        "commands": [],
        "extensionsPath": "extensions",
        "folders": ["."],
        "objectTypesFile": OBJECT_TYPES,
        "propertyTypes": [],
    })


def session_text():
    return _json({
        "activeFile": "",
        "expandedProjectPaths": ["."],
        "openFiles": [],
        "project": PROJECT,
        "recentFiles": [],
    })


def object_types_text(catalogue):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<objecttypes>"]
    for kind in catalogue.kinds:
        head = f" <objecttype name={quoteattr(kind.name)} color={quoteattr(colour_of(kind))}"
        properties = _ROLE_PROPERTIES.get(role_of(kind), [])
        if not properties:
            lines.append(head + "/>")
            continue
        lines.append(head + ">")
        for name, kind_of_value, default in properties:
            lines.append(f"  <property name={quoteattr(name)} type={quoteattr(kind_of_value)} "
                         f"default={quoteattr(default)}/>")
        lines.append(" </objecttype>")
    lines.append("</objecttypes>")
    return "\n".join(lines) + "\n"
