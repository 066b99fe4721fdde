#!/usr/bin/env python3
"""Writes the game's menu rooms and the placeholder level rooms into assets/rooms.

The rooms are Tiled maps (.tmj) that the game reads and the Tiled editor opens. Running the
script again gives the same bytes, so a diff of assets/rooms shows only real changes.

    python3 tools/make_placeholder_rooms.py [OUTPUT_DIR]
"""

import json
import os
import sys

CELL = 40
VIEW_WIDTH, VIEW_HEIGHT = 1280, 720

# Image sizes of the kinds these rooms place, as the game's art table gives them.
SIZES = {
    "button": (360, 56),
    "band": (CELL, VIEW_HEIGHT),
    "O_PISO_01": (4 * CELL, CELL),
    "O_PICO_02": (CELL, CELL),
    "TELEP_NORMAL": (CELL, CELL),
    "change_teleport": (CELL, CELL),
    "music": (32, 32),
}
BANDS = {"reinicio", "NEXT_LEVEL_FINAL"}
BUTTONS = {
    "object90", "object92", "object93", "object94", "object95", "object96", "FACIL_01",
    "INSANO_01", "DIFICIL_02", "INSANO_02", "FANTASIA_01", "ATRAS_AL_MENU", "O_INFO",
    "O_END_GAME",
}

# The avatar's column and the top of the floor in every level.
AVATAR_X = 320
FLOOR_TOP = 600
SCROLL_SPEED = 15  # pixels per frame, leftward
FRAMES_PER_SECOND = 30
# The level end reaches the avatar after about a minute of play.
LEVEL_END_X = 27000
# Far enough that the floor still covers the view when the level end reaches the avatar.
FLOOR_END_X = LEVEL_END_X + VIEW_WIDTH

# Each level: room, button kind, name on the button, difficulty, music kind, background colour.
LEVELS = [
    ("LIFE", "FACIL_01", "LIFE", "EASY", "LIFE_SONG", "#1e1e46"),
    ("FADE", "object90", "FADE", "NORMAL", "FADE_SONG", "#2a1440"),
    ("LVL_05_ROOM", "object92", "LEVEL 5", "NORMAL", "LIFT_SONG", "#143c3c"),
    ("LVL_06_DROP_THE_BASE", "object95", "DROP THE BASE", "NORMAL", "ELECTRODINAMIX_SONG",
     "#3c1e0a"),
    ("LVL_07_ROOM", "object93", "LEVEL 7", "NORMAL", "PENTAKILL_SONG", "#0a2846"),
    ("LVL_07_ELECTROMAN_ADVENTURES", "object96", "ELECTROMAN ADVENTURES", "NORMAL",
     "ELECTRODINAMIX_SONG", "#0a3c1e"),
    ("LVL_09_ROOM", "object94", "LEVEL 9", "NORMAL", "ESPECTRE_SONG", "#32320a"),
    ("LIFT", "DIFICIL_02", "LIFT", "HARD", "LIFT_SONG", "#461e1e"),
    ("ESPECTRE", "INSANO_01", "ESPECTRE", "INSANE", "ESPECTRE_SONG", "#280a32"),
    ("PENTAKILL", "INSANO_02", "PENTAKILL", "INSANE", "PENTAKILL_SONG", "#3c0a0a"),
    ("MEGALOVANIA", "FANTASIA_01", "MEGALOVANIA", "FANTASY", "MEGALOVANIA_SONG", "#0a0a28"),
]

# Spikes per group: the harder the level, the wider the gap to jump.
SPIKES_PER_GROUP = {"EASY": 1, "NORMAL": 2, "HARD": 3, "INSANE": 3, "FANTASY": 3}
FIRST_SPIKES_X = 2000
SPIKE_GROUP_SPACING = 2400

DASH = "\u2014"
MENU_BACKGROUND = "#101020"

INFO_TEXT = "\n".join([
    "HOW TO PLAY",
    "",
    "The level runs towards you. Hold Up or the left mouse button to act; what that does "
    "depends on your form:",
    "Cube: jumps whenever it stands on the ground. Upside-down cube: the same from the ceiling.",
    "Robot: the same, with a higher jump.",
    "Gravity ball: each press flips it between floor and ceiling.",
    "Ship: each press pushes it up. Crazy ship: each press pushes it down.",
    "Cloud: rises while you hold, sinks when you let go.",
    "Arrows: climb while you hold, dive when you let go. The arrow and the reversed arrow die on "
    "ground and walls; the fast arrow slides along them.",
    "Portals change your form. Touch anything deadly and the level starts again.",
    "",
    "RHYTHM SECTION",
    "Left, Down and Right press the three receptors: hit each note as it arrives, before it gets "
    "past. Keep your receptors clear of the bombs.",
    "",
    "IN A LEVEL",
    "Backspace: back to the menu. Delete: restart the game. Ctrl: quit.",
])


def size_of(kind):
    if kind in BANDS:
        return SIZES["band"]
    if kind in BUTTONS:
        return SIZES["button"]
    if kind.endswith("_SONG") or kind == "la_otra_xD_del_intro_papu":
        return SIZES["music"]
    return SIZES[kind]


class Room:
    def __init__(self, name, background_color, background_image):
        self.name = name
        self.properties = [
            {"name": "room", "type": "string", "value": name},
            {"name": "background_color", "type": "color", "value": "#ff" + background_color[1:]},
            {"name": "background_image", "type": "int", "value": background_image},
        ]
        self.layers = []
        self.next_object_id = 1

    def add_property(self, name, kind, value):
        self.properties.append({"name": name, "type": kind, "value": value})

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

    def put(self, layer, kind, x, y, label=None):
        width, height = size_of(kind)
        obj = {
            "height": height,
            "id": self.next_object_id,
            "name": "",
            "rotation": 0,
            "type": kind,
            "visible": True,
            "width": width,
            "x": x,
            "y": y,
        }
        if label is not None:
            obj["properties"] = [{"name": "label", "type": "string", "value": label}]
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
            "tiledversion": "1.10.2",
            "tileheight": CELL,
            "tilesets": [],
            "tilewidth": CELL,
            "type": "map",
            "version": "1.10",
            "width": VIEW_WIDTH // CELL,
        }


def button_label(level):
    _, _, title, difficulty, _, _ = level
    return f"{title} {DASH} {difficulty}"


def centred_row(count, width=360, gap=40):
    total = count * width + (count - 1) * gap
    left = (VIEW_WIDTH - total) // 2
    return [left + i * (width + gap) for i in range(count)]


def main_menu():
    room = Room("MENU_01", MENU_BACKGROUND, -1)
    buttons = room.layer("buttons")
    # Levels from easiest to hardest, three to a row, read left to right; the last row of
    # levels and the row below it are centred.
    rows = [LEVELS[0:3], LEVELS[3:6], LEVELS[6:9], LEVELS[9:11]]
    top, row_step = 140, 80
    for r, row in enumerate(rows):
        for x, level in zip(centred_row(len(row)), row):
            room.put(buttons, level[1], x, top + r * row_step, button_label(level))
    info_x, quit_x = centred_row(2)
    room.put(buttons, "O_INFO", info_x, 600, "HOW TO PLAY")
    room.put(buttons, "O_END_GAME", quit_x, 600, "QUIT")
    return room


def back_button_room(name, background_color):
    room = Room(name, background_color, -1)
    buttons = room.layer("buttons")
    room.put(buttons, "ATRAS_AL_MENU", centred_row(1)[0], 600, "BACK TO MENU")
    return room


def info_screen():
    room = back_button_room("MENU_INFO", MENU_BACKGROUND)
    room.add_property("info_text", "string", INFO_TEXT)
    return room


def level_room(level):
    name, _, _, difficulty, music, background_color = level
    room = Room(name, background_color, 0)
    control = room.layer("control")
    # The controller stands left of the avatar's column: the cube touching it leaves the level.
    room.put(control, "reinicio", 0, 0)
    room.put(control, "TELEP_NORMAL", AVATAR_X, FLOOR_TOP - CELL)
    room.put(control, "change_teleport", AVATAR_X, FLOOR_TOP - CELL)
    room.put(control, music, 48, 8)
    floor = room.layer("floor")
    floor_width = SIZES["O_PISO_01"][0]
    for x in range(0, FLOOR_END_X, floor_width):
        room.put(floor, "O_PISO_01", x, FLOOR_TOP)
    obstacles = room.layer("obstacles")
    for group_x in range(FIRST_SPIKES_X, LEVEL_END_X - VIEW_WIDTH, SPIKE_GROUP_SPACING):
        for i in range(SPIKES_PER_GROUP[difficulty]):
            room.put(obstacles, "O_PICO_02", group_x + i * CELL, FLOOR_TOP - CELL)
    room.put(obstacles, "NEXT_LEVEL_FINAL", LEVEL_END_X, 0)
    return room


def rooms():
    yield main_menu()
    yield info_screen()
    yield back_button_room("room9", "#000000")
    for level in LEVELS:
        yield level_room(level)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "rooms")
    os.makedirs(out_dir, exist_ok=True)
    for room in rooms():
        text = json.dumps(room.to_json(), indent=1, ensure_ascii=False, sort_keys=True) + "\n"
        with open(os.path.join(out_dir, room.name + ".tmj"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
