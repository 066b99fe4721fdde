"""The menu rooms: the main menu with a button per level, the information screen and the room
behind the secret exit. Each level button is labelled from its level's source (title and
difficulty), so that renaming a level or changing its difficulty updates the menu too."""

from .tmj import VIEW_WIDTH, Room, prop

# The levels from easiest to hardest, as the main menu shows them, each with its button.
MENU_LEVELS = [
    ("LIFE", "FACIL_01"),
    ("FADE", "object90"),
    ("LVL_05_ROOM", "object92"),
    ("LVL_06_DROP_THE_BASE", "object95"),
    ("LVL_07_ROOM", "object93"),
    ("LVL_07_ELECTROMAN_ADVENTURES", "object96"),
    ("LVL_09_ROOM", "object94"),
    ("LIFT", "DIFICIL_02"),
    ("ESPECTRE", "INSANO_01"),
    ("PENTAKILL", "INSANO_02"),
    ("MEGALOVANIA", "FANTASIA_01"),
]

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


def _menu_room(name, background_color):
    return Room(name, [
        prop("room", "string", name),
        prop("background_color", "color", "#ff" + background_color[1:]),
        prop("background_image", "int", -1),
    ])


def _label(text):
    return [prop("label", "string", text)]


def _centred_row(count, width=360, gap=40):
    total = count * width + (count - 1) * gap
    left = (VIEW_WIDTH - total) // 2
    return [left + i * (width + gap) for i in range(count)]


def main_menu(catalogue, levels):
    """`levels`: room name -> its parsed source, for the labels."""
    room = _menu_room("MENU_01", MENU_BACKGROUND)
    buttons = room.layer("buttons")
    # Three to a row, read left to right; the last row of levels and the row below it are
    # centred.
    rows = [MENU_LEVELS[0:3], MENU_LEVELS[3:6], MENU_LEVELS[6:9], MENU_LEVELS[9:11]]
    top, row_step = 140, 80
    for r, row in enumerate(rows):
        for x, (name, button) in zip(_centred_row(len(row)), row):
            level = levels[name]
            label = f"{level.title} {DASH} {level.difficulty.upper()}"
            room.put(buttons, catalogue[button], x, top + r * row_step, _label(label))
    info_x, quit_x = _centred_row(2)
    room.put(buttons, catalogue["O_INFO"], info_x, 600, _label("HOW TO PLAY"))
    room.put(buttons, catalogue["O_END_GAME"], quit_x, 600, _label("QUIT"))
    return room


def _back_button_room(catalogue, name, background_color):
    room = _menu_room(name, background_color)
    buttons = room.layer("buttons")
    room.put(buttons, catalogue["ATRAS_AL_MENU"], _centred_row(1)[0], 600, _label("BACK TO MENU"))
    return room


def info_screen(catalogue):
    room = _back_button_room(catalogue, "MENU_INFO", MENU_BACKGROUND)
    room.properties.append(prop("info_text", "string", INFO_TEXT))
    return room


def secret_room(catalogue):
    return _back_button_room(catalogue, "room9", "#000000")
