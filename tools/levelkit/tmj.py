"""Tiled maps (.tmj) as the game reads them and the Tiled editor opens them, written byte for byte
the same on every run: keys sorted, one-space indents, ids in placement order."""

import json

CELL = 40
VIEW_WIDTH, VIEW_HEIGHT = 1280, 720
TILED_VERSION = "1.10.2"
FORMAT_VERSION = "1.10"


def number(value):
    """Whole numbers as ints, so that the file says 420 rather than 420.0."""
    return int(value) if float(value).is_integer() else value


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


class Room:
    def __init__(self, name, properties, width=VIEW_WIDTH // CELL):
        self.name = name
        self.properties = properties
        self.width = width  # in cells
        self.layers = []
        self.next_object_id = 1

    def layer(self, name):
        layer = {
            "draworder": "index",
            "id": len(self.layers) + 1,
            "name": name,
            "objects": [],
            "opacity": 1,
            "type": "objectgroup",
            "visible": True,
            "x": 0,
            "y": 0,
        }
        self.layers.append(layer)
        return layer

    def put(self, layer, kind, x, y, properties=None):
        obj = {
            "height": number(kind.height),
            "id": self.next_object_id,
            "name": "",
            "rotation": 0,
            "type": kind.name,
            "visible": True,
            "width": number(kind.width),
            "x": number(x),
            "y": number(y),
        }
        if properties:
            obj["properties"] = properties
        self.next_object_id += 1
        layer["objects"].append(obj)

    def to_json(self):
        return {
            "compressionlevel": -1,
            "height": VIEW_HEIGHT // CELL,
            "infinite": False,
            "layers": self.layers,
            "nextlayerid": len(self.layers) + 1,
            "nextobjectid": self.next_object_id,
            "orientation": "orthogonal",
            "properties": self.properties,
            "renderorder": "right-down",
            "tiledversion": TILED_VERSION,
            "tileheight": CELL,
            "tilesets": [],
            "tilewidth": CELL,
            "type": "map",
            "version": FORMAT_VERSION,
            "width": self.width,
        }

    def text(self):
        return json.dumps(self.to_json(), indent=1, ensure_ascii=False, sort_keys=True) + "\n"
