"""Turns the statements of a level source into a level: its header and every placement, in room
pixels, with the parts that every level needs added (controller, start, music, floor, progress
markers) and the rules that keep it playable checked."""

import math
import os

from . import obstacles, tmj
from .catalogue import CatalogueError
from .roles import LEVEL_LAYERS, layer_of, role_of
from .source import LevelError, Statement, parse
from .timeline import AVATAR_LEFT, AVATAR_RIGHT, CONTROLLER_RIGHT, FRAMES_PER_SECOND, Timeline
from .track import BEATS_PER_BAR

CELL = tmj.CELL
VIEW_ROWS = tmj.VIEW_HEIGHT // CELL
BOTTOM_ROW = VIEW_ROWS - 1
MUSIC_AT = (48, 8)  # out of the way in the top-left corner; the game never draws it

DIFFICULTIES = ["easy", "normal", "hard", "insane", "fantasy"]
DEFAULT_FLOOR_ROW = 15
GAP_FALL_FRAMES = 3  # frames the avatar must spend over a gap to fall onto its spikes

SPEED_TRIGGERS = {15: "object177", 22: "EL_CAMBIO_X1", 29: "object172", 36: "object173",
                  43: "object174", 50: "object175"}
REVERSE_TRIGGER = "object178"
REVERSE_SPEED = 15
PROGRESS_MARKERS = ["dies_mas", "veinte_mas", "treinta_mas", "cuarenta_mas", "cincuena_maas",
                    "sesenta_mas", "setenta_mas", "ochentamas", "nmoven_ta_mas", "cien_mas"]
PROGRESS_DISPLAY_AT = (28, 0.5)  # top right

# The rhythm section: inactive receptors by lane, the note, bomb, activator and deactivator.
LANES = {"left": "object156", "down": "object157", "right": "object158"}
RECEPTORS_AT = (4, 5)    # the hit column and the top lane, in cells: left of the avatar
LANE_SPACING = 2.4       # cells between lanes: a 64-pixel note touches one receptor only
DEACTIVATOR_AFTER = 2    # cells after the token that brings the avatar back

# The counter chain: pieces needed for the finale by the counter's starting stage.
CHAIN_STAGES = {"O_TARGET_02": 5, "O_TARGET_01": 4, "O_TARGET_03": 3, "O_TARGET_04": 2,
                "O_TARGET_05": 1}
CHAIN_COUNTER_AT = (7, 0.5)  # above the avatar's column, where a touched piece rises to
CHAIN_DISPLAY_AT = (10, 1)

# Kinds that no trigger re-aims: they keep their own speed whatever the level does.
OWN_SPEEDS = {"TEMA_MORADO": 15, "object187": 15, "object182": 15, "object145": 30,
              "O_MUERTE_02": 15}
# Kinds that must meet the level controller, which stands across the whole view at x = 0.
REACHES_CONTROLLER = set(PROGRESS_MARKERS) | {"object159", "O_MUERTE_02", "O_GUIA_01",
                                              "object145"}

# Every kind this module places by name.
NAMED_KINDS = (set(SPEED_TRIGGERS.values()) | set(PROGRESS_MARKERS) | set(LANES.values())
               | set(CHAIN_STAGES) | set(OWN_SPEEDS) | REACHES_CONTROLLER
               | {REVERSE_TRIGGER, "O_PISO_01", "object206", "O_PICO_02", "O_SALTO_01",
                  "NEXT_LEVEL_FINAL", "reinicio", "change_teleport", "TELEP_NORMAL", "object242",
                  "object159", "object123", "object160", "object169", "object218", "O_DECO_01"})

# The written input: a tap of Up lasts this many frames, shorter than any jump; the rhythm
# section's lanes are played with the arrows.
TAP_FRAMES = 3
PRESS_KEYS = ("Up", "Left", "Down", "Right")
LANE_KEYS = {"left": "Left", "down": "Down", "right": "Right"}

INNER = {"note": "rhythm", "bomb": "rhythm", "back": "rhythm", "piece": "chain"}
HEADER = {"room", "title", "difficulty", "music", "background", "floor", "start", "receptors",
          "bpm"}

# What a jump clears, by the form that jumps: the frames from the press to the top of the jump
# (its vertical speed over the pull, src/player/form_table.h). An obstacle centred under the top
# of the jump is cleared by the press with the most room on either side.
JUMP_APEX_FRAMES = {"NORMAL": 23 / 3.5, "ANTI_NORMAL": 22 / 2.5, "object148": 30 / 4}
# The form each start marker and portal gives (src/triggers/portals.h).
FORM_OF = {"TELEP_NORMAL": "NORMAL", "TELEP_ANTINORMAL": "ANTI_NORMAL", "TELEP_ROBOT": "object148",
           "O_NORMALSITO": "NORMAL", "object176": "ANTI_NORMAL", "object149": "object148"}
JUMP_CLEARS = {"spikes", "gap"}  # and any hazard kind placed by name
# Kinds that change the level's form, speed or look when they reach the avatar: they go on the
# bars of the track, where the music changes too.
LOOK_CHANGES = {"CAMBIAR_BG_01", "CAMBIAR_A_BG_02", "CAMBIAR_A_BG_NEGRO", "BG_ra_color_",
                "COLOR_ALEATORIO", "TEMA_MORADO", "object187"}


class Offset:
    """Where a block's places count from: `cells` from the room's left edge and, for a block
    placed by beat or time, `beats` of the track (None for a block placed in cells, where places
    by beat or time cannot stand). `nested` is False only at the top of the level."""

    def __init__(self, cells=0.0, beats=0.0, nested=False):
        self.cells, self.beats, self.nested = cells, beats, nested


class Placement:
    def __init__(self, kind, x, y, line, order):
        self.kind, self.x, self.y, self.line, self.order = kind, x, y, line, order


class Landmark:
    """Something worth a line in the timeline report."""

    def __init__(self, x, what, at_controller=False, own_speed=None):
        self.x, self.what, self.at_controller, self.own_speed = x, what, at_controller, own_speed


class Level:
    def __init__(self, name):
        self.name = name
        self.title = name
        self.difficulty = None
        self.music = None
        self.background_color = None
        self.background_image = 0
        self.floor_row = DEFAULT_FLOOR_ROW
        self.start_kind = "TELEP_NORMAL"
        self.placements = []
        self.landmarks = []
        self.timeline = None
        self.track = None
        self.presses = []  # (frame, key, frames held): the input the level is written for

    def floor_top(self):
        return None if self.floor_row is None else self.floor_row * CELL


def _number(statement, text, what):
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not math.isfinite(value):
        raise statement.fault(f"{what} must be a number, not '{text}'")
    return value


def _whole(statement, text, what, lowest=1):
    value = _number(statement, text, what)
    if not value.is_integer() or value < lowest:
        raise statement.fault(f"{what} must be a whole number of at least {lowest}, not '{text}'")
    return int(value)


def _pair(statement, text, what):
    parts = text.split(",")
    if len(parts) != 2:
        raise statement.fault(f"{what} must be two numbers of cells 'X,Y', not '{text}'")
    return (_number(statement, parts[0], what), _number(statement, parts[1], what))


def _px(value):
    return round(value, 3)


class Builder:
    def __init__(self, path, text, catalogue, track_of, origin=None):
        self.path = path
        self.origin = origin or path  # the source's name in the room, the same from any folder
        self.catalogue = catalogue
        self.track_of = track_of  # music kind -> its Track
        self.track = None
        self.statements = parse(path, text)
        self.level = Level(os.path.splitext(os.path.basename(path))[0])
        self.forms = []         # (frame, form) from the start marker and each portal
        self.receptors = RECEPTORS_AT + (LANE_SPACING,)  # (x, top, spacing) in cells
        self.rhythm_sections = 0
        self.receptors_statement = None
        self.gaps = []          # (first cell, cells, statement)
        self.finish = None
        self.progress = None    # (display position, statement)
        self.quiet_spans = []   # (activator x, token x): no avatar there, so no trigger fires
        self.speed_statements = []
        self.timed_speeds = []  # (seconds, velocity, statement) until resolved
        self.speed_places = {}  # statement -> x, for the speed triggers given by beat or time
        # The frame a speed trigger given by beat or time was placed for. It fires as it first
        # touches the avatar, a frame or two before its own place comes: the rest of the level
        # is measured with that, and the beat it was given is what the bars are checked with.
        self.given_frames = {}
        self.chain = None
        self.start = None       # the 'start' statement, if any
        self.seen_header = {}

    # ---------------------------------------------------------------- faults and kinds

    def fault(self, message):
        return LevelError(f"{self.path}: {message}")

    def kind(self, statement, name, role=None, what="kind"):
        if name not in self.catalogue:
            raise statement.fault(f"unknown kind '{name}'")
        kind = self.catalogue[name]
        if role and role_of(kind) != role:
            raise statement.fault(f"'{name}' is not a {what}")
        return kind

    def place(self, statement, name, x, y):
        kind = self.catalogue[name]
        self.level.placements.append(
            Placement(kind, _px(x), _px(y), statement.line if statement else 0,
                      len(self.level.placements)))
        return kind

    # ---------------------------------------------------------------- coordinates

    def beats_of(self, statement, text):
        """A place given in beats of the track: '12b' (beats from the start, fractions allowed),
        or 'BAR:BEAT' counted from 1 ('4:3' is the third beat of the fourth bar), or None for a
        place of another sort."""
        if ":" in text:
            bar, _, beat = text.partition(":")
            bar = _number(statement, bar, "a bar")
            beat = _number(statement, beat, "a beat of the bar")
            if bar < 1 or not 1 <= beat < BEATS_PER_BAR + 1:
                raise statement.fault(f"'{text}': bars count from 1, and beats of a bar from 1 to "
                                      f"{BEATS_PER_BAR}")
            return (bar - 1) * BEATS_PER_BAR + beat - 1
        if text.endswith("b"):
            beats = _number(statement, text[:-1], "a number of beats")
            if beats < 0:
                raise statement.fault(f"a number of beats must not be negative, not '{text}'")
            return beats
        return None

    def seconds_of(self, statement, text, offset):
        """The time at which a place given by beat or time ('20s') reaches the avatar's column,
        counted from the start of the level or of the block placed by beat or time; None for a
        place in cells."""
        beats = self.beats_of(statement, text)
        if beats is None and not text.endswith("s"):
            return None
        if offset.beats is None:
            raise statement.fault(f"a beat or a time ('{text}') cannot stand inside a block "
                                  "placed in cells: give cells there")
        if beats is None:
            seconds = _number(statement, text[:-1], "a time")
            if seconds < 0:
                raise statement.fault(f"a time must not be negative, not '{text}'")
            return self.track.seconds_at(offset.beats) + seconds
        return self.track.seconds_at(offset.beats + beats)

    def x_at_seconds(self, statement, t, kind=None, shown=None):
        own = OWN_SPEEDS.get(kind.name) if kind else None
        if own:
            return round(AVATAR_LEFT + own * FRAMES_PER_SECOND * t)
        x = self.level.timeline.x_at_time(t)
        if x is None:
            raise statement.fault(f"the level never gets as far as {shown or f'{t:g}s'}")
        return round(x)

    def x(self, statement, text, offset, kind=None):
        """A place along the level: cells from the room's left edge, or a beat or a time at
        which the place reaches the avatar's column."""
        t = self.seconds_of(statement, text, offset)
        if t is not None:
            return self.x_at_seconds(statement, t, kind, text)
        cells = _number(statement, text,
                        "a place along the level (cells, beats like 12b or 4:3, or a time like 12s)")
        return (offset.cells + cells) * CELL

    def y(self, statement, text, height):
        """A height: the row of the object's top edge, counted from the top of the view, or
        'floor', 'floor+N', 'floor-N': its bottom edge N cells above the floor's top."""
        if text.startswith("floor"):
            rest = text[len("floor"):]
            if rest and rest[0] not in "+-":
                raise statement.fault(f"a height must be a row, 'floor' or 'floor+N', not '{text}'")
            above = _number(statement, rest, "a height above the floor") if rest else 0
            top = self.level.floor_top()
            if top is None:
                raise statement.fault(f"'{text}': this level has no floor ('floor none')")
            return top - height - above * CELL
        return _number(statement, text, "a height (a row, or floor+N)") * CELL

    def default_y(self, statement, kind, text, height=None):
        """`height`: of what stands on the floor, when it is more than one of the kind."""
        height = kind.height if height is None else height
        if text is not None:
            return self.y(statement, text, height)
        if kind.height >= tmj.VIEW_HEIGHT:
            return 0
        if self.level.floor_row is None:
            raise statement.fault(f"'{kind.name}' needs a height: this level has no floor")
        return self.y(statement, "floor", height)

    # ---------------------------------------------------------------- walking the source

    def walk(self, statements, offset, visit):
        """Calls visit(statement, offset) for every statement, section and repeat blocks
        opened up."""
        for s in statements:
            if s.word == "section":
                s.no_more_args(1)
                s.allow_options()
                start = s.arg(0, "the cell it starts at, a beat like 16:1, or a time like 16s")
                timed = self.beats_of(s, start) is not None or start.endswith("s")
                if timed and self.level.timeline is None:
                    # Beats and times are measured with the speed triggers: none can hide here.
                    self.walk(s.children, offset, self.no_speed_in_timed_section)
                    continue
                self.walk(s.children, self.block_offset(s, start, offset), visit)
            elif s.word == "repeat":
                s.no_more_args(1)
                s.allow_options("every")
                count = _whole(s, s.arg(0, "the number of repeats"), "a repeat count")
                if "every" not in s.options:
                    raise s.fault("'repeat' needs every=CELLS or every=BEATSb, the distance "
                                  "between repeats")
                every = s.options["every"]
                every_beats = self.beats_of(s, every) if every.endswith("b") else None
                if every_beats is not None and self.level.timeline is None:
                    self.walk(s.children, offset, self.no_speed_in_timed_section)
                    continue
                for i in range(count):
                    if every_beats is None:
                        cells = _number(s, every, "every=")
                        inner = Offset(offset.cells + i * cells, None, True)
                    else:
                        inner = self.block_offset(s, f"{i * every_beats}b", offset)
                    self.walk(s.children, inner, visit)
            else:
                visit(s, offset)

    def block_offset(self, s, start, offset):
        t = self.seconds_of(s, start, offset)
        if t is None:
            return Offset(self.x(s, start, offset) / CELL, None, True)
        return Offset(self.x_at_seconds(s, t, shown=start) / CELL, t / self.track.seconds_per_beat(),
                      True)

    def build(self):
        missing = sorted(NAMED_KINDS - set(self.catalogue.by_name))
        if missing:
            raise CatalogueError(f"the kind list has no {', '.join(missing)}, which "
                                 "tools/levelkit/builder.py places by name")
        for s in self.statements:
            if s.word in HEADER:
                self.header(s)
        for name, what in [("room", "the room's name"), ("difficulty", "the difficulty"),
                           ("music", "the level's music kind"),
                           ("background", "the background colour")]:
            if name not in self.seen_header:
                raise self.fault(f"no '{name}' line ({what})")
        self.track = self.level.track = self.track_of(self.level.music)
        top = Offset()
        self.walk(self.statements, top, self.collect_speed)
        self.resolve_timed_speeds()
        self.walk(self.statements, top, self.collect_form)
        self.forms.sort(key=lambda f: f[0])
        self.walk(self.statements, top, self.expand)
        if self.finish is None:
            raise self.fault("no 'finish' line: the level has no end")
        self.add_level_parts()
        self.check()
        return self.level

    # ---------------------------------------------------------------- header

    def header(self, s):
        if s.word in self.seen_header:
            raise s.fault(f"'{s.word}' is given twice (first on line {self.seen_header[s.word]})")
        self.seen_header[s.word] = s.line
        level = self.level
        if s.word == "room":
            s.no_more_args(1)
            name = s.arg(0, "the room's name")
            if name != level.name:
                raise s.fault(f"the room '{name}' must be in a file named {name}.level")
        elif s.word == "title":
            level.title = " ".join(s.args) or level.name
        elif s.word == "difficulty":
            s.no_more_args(1)
            level.difficulty = s.arg(0, "one of " + ", ".join(DIFFICULTIES))
            if level.difficulty not in DIFFICULTIES:
                raise s.fault(f"the difficulty must be one of {', '.join(DIFFICULTIES)}, "
                              f"not '{level.difficulty}'")
        elif s.word == "music":
            s.no_more_args(1)
            level.music = self.kind(s, s.arg(0, "a music kind"), "music", "music kind").name
        elif s.word == "background":
            s.no_more_args(2)
            colour = s.arg(0, "a colour '#rrggbb'")
            if len(colour) != 7 or colour[0] != "#" or any(
                    c not in "0123456789abcdefABCDEF" for c in colour[1:]):
                raise s.fault(f"the background colour must be '#rrggbb', not '{colour}'")
            level.background_color = colour.lower()
            image = s.optional_arg(1, "0")
            if image not in ("-1", "0", "1", "2", "3"):
                raise s.fault(f"the background image must be 0 to 3, or -1 for none, not '{image}'")
            level.background_image = int(image)
        elif s.word == "floor":
            s.no_more_args(1)
            text = s.arg(0, "the row of the floor's top, or 'none'")
            if text == "none":
                level.floor_row = None
            else:
                row = _whole(s, text, "the floor's row", lowest=1)
                if row > BOTTOM_ROW:
                    raise s.fault(f"the floor's row must be at most {BOTTOM_ROW}, not {row}")
                level.floor_row = row
        elif s.word == "start":
            s.no_more_args(1)
            s.allow_options("y")
            level.start_kind = self.kind(s, s.optional_arg(0, level.start_kind), "marker",
                                         "start marker").name
            if level.start_kind == "change_teleport":
                raise s.fault("'change_teleport' is the token, not a start marker")
            self.start = s
        elif s.word == "bpm":
            raise s.fault("the tempo comes from the track's score, not a 'bpm' line: places in "
                          "beats and rhythm sections follow the music the level plays")
        elif s.word == "receptors":
            s.no_more_args(0)
            s.allow_options("x", "y", "spacing")
            self.receptors = tuple(
                _number(s, s.options.get(name, str(default)), name + "=")
                for name, default in [("x", RECEPTORS_AT[0]), ("y", RECEPTORS_AT[1]),
                                      ("spacing", LANE_SPACING)])
            self.receptors_statement = s

    # ---------------------------------------------------------------- statements

    def no_speed_in_timed_section(self, s, offset):
        if s.word == "speed":
            raise s.fault("a speed trigger cannot stand in a block placed by beat or time: beats "
                          "and times are measured with the speed triggers")

    def speed_value(self, s):
        speed = s.arg(1, "a speed: " + ", ".join(map(str, SPEED_TRIGGERS)) + " or reverse")
        if speed == "reverse":
            return -REVERSE_SPEED
        value = _number(s, speed, "a speed")
        if value not in SPEED_TRIGGERS:
            raise s.fault(f"the speed must be one of {', '.join(map(str, SPEED_TRIGGERS))} "
                          f"or reverse, not '{speed}'")
        return value

    def collect_speed(self, s, offset):
        """Speed triggers in cells stand where they are; those given by beat or time wait for
        resolve_timed_speeds, which needs the triggers that come before them."""
        if s.word != "speed":
            return
        s.no_more_args(2)
        s.allow_options()
        text = s.arg(0, "the cell, beat or time it stands at")
        value = self.speed_value(s)
        t = self.seconds_of(s, text, offset)
        if t is None:
            self.speed_statements.append((self.x(s, text, offset), value, s))
        else:
            self.timed_speeds.append((t, value, s))

    def resolve_timed_speeds(self):
        """Each trigger given by beat or time, in order of time, at the place that the triggers
        before it bring to the avatar then."""
        for t, value, s in sorted(self.timed_speeds, key=lambda entry: entry[0]):
            self.level.timeline = Timeline([(x, v) for x, v, _ in self.speed_statements])
            x = self.x_at_seconds(s, t, shown=s.args[0])
            self.speed_statements.append((x, value, s))
            self.speed_places[s] = x
            self.given_frames[s.line] = t * FRAMES_PER_SECOND
        self.level.timeline = Timeline([(x, v) for x, v, _ in self.speed_statements])

    def collect_form(self, s, offset):
        """When each portal that gives a jumping form (or any other) reaches the avatar."""
        if s.word != "portal":
            return
        kind = self.kind(s, s.arg(1, "a portal kind"), "portal", "portal")
        x = self.x(s, s.arg(0, "the cell it stands at"), offset)
        frame = self.level.timeline.frame_at_avatar(x)
        if frame is not None:
            self.forms.append((frame, kind.name))

    def form_at(self, frame):
        """The form the avatar has at `frame`, and the start marker or portal that gave it."""
        given_by = self.level.start_kind
        for at, name in self.forms:
            if at <= frame:
                given_by = name
        return FORM_OF.get(given_by), given_by

    def expand(self, s, offset):
        if s.word in HEADER:
            if offset.nested or s not in self.statements:
                raise s.fault(f"'{s.word}' belongs to the level's header, outside any block")
            return
        if s.word in INNER:
            raise s.fault(f"'{s.word}' belongs in a {INNER[s.word]} block")
        handler = getattr(self, "do_" + s.word.replace("-", "_"), None)
        if handler is None:
            if s.word in self.catalogue:
                return self.do_kind(s, offset)
            raise s.fault(f"unknown kind or statement '{s.word}'")
        handler(s, offset)

    def do_kind(self, s, offset):
        s.no_more_args(2)
        s.allow_options("count", "step", "rows")
        kind = self.kind(s, s.word)
        x = self.x(s, s.arg(0, "the cell it stands at"), offset, kind)
        rows = _whole(s, s.options.get("rows", "1"), "rows=")
        y = self.default_y(s, kind, s.optional_arg(1), rows * kind.height)
        count = _whole(s, s.options.get("count", "1"), "count=")
        step = _number(s, s.options["step"], "step=") * CELL if "step" in s.options else kind.width
        for i in range(count):
            for r in range(rows):
                self.place(s, kind.name, x + i * step, y + r * kind.height)
        self.note_landmark(kind, x)
        if role_of(kind) == "hazard":
            self.note_obstacle(s, kind.name, x, y, rows * kind.height, count)

    def do_spikes(self, s, offset):
        s.no_more_args(3)
        s.allow_options("kind")
        kind = self.kind(s, s.options.get("kind", "O_PICO_02"), "hazard", "hazard")
        x = self.x(s, s.arg(0, "the cell of its first spike"), offset)
        count = _whole(s, s.arg(1, "the number of spikes"), "the number of spikes")
        y = self.default_y(s, kind, s.optional_arg(2))
        for i in range(count):
            self.place(s, kind.name, x + i * CELL, y)
        self.note_obstacle(s, "spikes" if kind.name == "O_PICO_02" else kind.name, x, y,
                           kind.height, count)

    def do_gap(self, s, offset):
        s.no_more_args(2)
        s.allow_options()
        if self.level.floor_row is None:
            raise s.fault("'gap' cuts the floor, and this level has none ('floor none')")
        # The floor is laid in whole cells: a gap given by time starts at the nearest one.
        first = round(self.x(s, s.arg(0, "the cell it starts at"), offset) / CELL)
        cells = _whole(s, s.arg(1, "its width in cells"), "a gap's width")
        # The avatar must drop onto the spikes before the far side of the gap reaches it:
        # from rest it falls 3.5, then 10.5, then 21 pixels, and the spikes' tips lie 14 below.
        speed = self.level.timeline.speed_at(first * CELL)
        if speed:
            needed = math.ceil(1 + GAP_FALL_FRAMES * abs(speed) / CELL)
            if cells < needed:
                raise s.fault(f"a gap of {cells} cells at speed {abs(speed):g} passes under the "
                              f"avatar before it can fall in: make it at least {needed} wide")
        self.gaps.append((first, cells, s))
        self.note_obstacle(s, "gap", first * CELL, self.level.floor_top(), 0, cells)

    def lay_ground(self, s, first, cells, top, rows=1):
        """Rows of ground over `cells` cells from `first`: floor strips where they fit (the last
        one overlapping its neighbour), single blocks for a run too short for a strip."""
        strip = self.catalogue["O_PISO_01"].width / CELL
        for r in range(rows):
            y = top + r * CELL
            if cells < strip:
                for i in range(int(math.ceil(cells))):
                    self.place(s, "object206", (first + i) * CELL, y)
                continue
            at = 0
            while at + strip <= cells:
                self.place(s, "O_PISO_01", (first + at) * CELL, y)
                at += strip
            if at < cells:
                self.place(s, "O_PISO_01", (first + cells - strip) * CELL, y)

    def do_ground(self, s, offset, default_y="floor"):
        s.no_more_args(3)
        s.allow_options("rows")
        x = self.x(s, s.arg(0, "the cell it starts at"), offset)
        cells = _number(s, s.arg(1, "its length in cells"), "its length")
        if cells <= 0:
            raise s.fault("its length must be more than 0 cells")
        rows = _whole(s, s.options.get("rows", "1"), "rows=")
        top = self.y(s, s.optional_arg(2, default_y), rows * CELL)
        self.lay_ground(s, x / CELL, cells, top, rows)

    def do_ceiling(self, s, offset):
        self.do_ground(s, offset, default_y="0")

    def do_pad(self, s, offset):
        s.no_more_args(2)
        s.allow_options("kind")
        kind = self.kind(s, s.options.get("kind", "O_SALTO_01"), "pad", "pad")
        x = self.x(s, s.arg(0, "the cell it stands at"), offset)
        y = self.default_y(s, kind, s.optional_arg(1))
        self.place(s, kind.name, x, y)
        self.note_obstacle(s, "pad", x, y, kind.height)

    def do_portal(self, s, offset):
        s.no_more_args(3)
        s.allow_options("count")
        kind = self.kind(s, s.arg(1, "a portal kind"), "portal", "portal")
        x = self.x(s, s.arg(0, "the cell it stands at"), offset)
        y = self.default_y(s, kind, s.optional_arg(2))
        for i in range(_whole(s, s.options.get("count", "1"), "count=")):
            self.place(s, kind.name, x, y - i * kind.height)
        self.note_landmark(kind, x)

    def do_speed(self, s, offset):
        x = self.speed_places.get(s)
        if x is None:
            x = self.x(s, s.args[0], offset)
        speed = s.args[1]
        name = REVERSE_TRIGGER if speed == "reverse" else SPEED_TRIGGERS[float(speed)]
        self.place(s, name, x, 0)
        self.level.landmarks.append(Landmark(x, f"{name} (speed {speed})"))

    def do_jump_on(self, s, offset):
        """'jump-on PLACE WHAT ...': the press falls on PLACE (a beat or a time), and WHAT (spikes,
        a gap or a hazard kind, with its values after the place) goes where the top of that jump
        is over its middle. lead=FRAMES gives the frames from press to top for a form that is not
        a jumper of JUMP_APEX_FRAMES."""
        place = s.arg(0, "the beat or time of the press")
        word = s.arg(1, "what the jump clears: spikes, a gap or a hazard kind")
        t = self.seconds_of(s, place, offset)
        if t is None:
            raise s.fault(f"jump-on needs the press's beat or time, not '{place}'")
        press = t * FRAMES_PER_SECOND
        if "lead" in s.options:
            lead = _number(s, s.options["lead"], "lead=")
        else:
            form, given_by = self.form_at(press)
            if form not in JUMP_APEX_FRAMES:
                raise s.fault(f"jump-on at {place}: the avatar has the form of {given_by} there, "
                              "which does not jump; give lead=FRAMES from the press to what it "
                              "clears")
            lead = JUMP_APEX_FRAMES[form]
        options = {k: v for k, v in s.options.items() if k != "lead"}
        inner = Statement(s.path, s.line, [word, "0"] + s.args[2:], options)
        inner.pressed_on = place
        width = self.cleared_width(inner, offset)
        scroll = self.level.timeline.scroll_at(press + lead)
        if scroll is None:
            raise s.fault(f"the level never gets as far as {place}")
        # Whole pixels, as everything the tool places: the engine moves a level on its pixel grid.
        x = round((AVATAR_LEFT + AVATAR_RIGHT) / 2 - width / 2 + scroll)
        inner.args[0] = repr(x / CELL - offset.cells)
        self.expand(inner, offset)
        self.level.presses.append((press, "Up", TAP_FRAMES))

    def do_press(self, s, offset):
        """'press X [hold=FRAMES|BEATSb] [key=KEY]': no object, a press of the input the level
        is written for (the ships' and arrows' parts, which the tool cannot place for)."""
        s.no_more_args(1)
        s.allow_options("hold", "key")
        place = s.arg(0, "the beat or time of the press")
        t = self.seconds_of(s, place, offset)
        if t is None:
            raise s.fault(f"a press needs a beat or a time, not '{place}'")
        hold = s.options.get("hold", str(TAP_FRAMES))
        beats = self.beats_of(s, hold) if hold.endswith("b") else None
        frames = (beats * self.track.frames_per_beat() if beats is not None
                  else _number(s, hold, "hold="))
        if frames < 1:
            raise s.fault(f"hold= must be a frame or more, not '{hold}'")
        key = s.options.get("key", "Up")
        if key not in PRESS_KEYS:
            raise s.fault(f"key= must be one of {', '.join(PRESS_KEYS)}, not '{key}'")
        self.level.presses.append((t * FRAMES_PER_SECOND, key, frames))
        scroll = self.level.timeline.scroll_at(t * FRAMES_PER_SECOND)
        if scroll is not None:
            asked = obstacles.press_asks(key, frames, TAP_FRAMES)
            self.level.landmarks.append(Landmark(AVATAR_LEFT + scroll,
                                                 f"press (line {s.line}): {asked}"))

    def cleared_width(self, inner, offset):
        """How wide, in pixels, what a jump clears is."""
        if inner.word in JUMP_CLEARS:
            return _whole(inner, inner.arg(1, "its width in cells"), "its width") * CELL
        if inner.word not in self.catalogue or role_of(self.catalogue[inner.word]) != "hazard":
            raise inner.fault(f"jump-on clears spikes, a gap or a hazard kind, not "
                              f"'{inner.word}'")
        kind = self.catalogue[inner.word]
        count = _whole(inner, inner.options.get("count", "1"), "count=")
        step = (_number(inner, inner.options["step"], "step=") * CELL if "step" in inner.options
                else kind.width)
        return (count - 1) * step + kind.width

    def do_finish(self, s, offset):
        self.top_level_only(s, offset)
        if self.finish is not None:
            raise s.fault(f"'finish' is given twice (first on line {self.finish[1].line})")
        s.no_more_args(1)
        s.allow_options()
        kind = self.catalogue["NEXT_LEVEL_FINAL"]
        x = self.x(s, s.arg(0, "the cell of the level's end, or a time like 90s"), offset, kind)
        self.finish = (x, s)
        self.place(s, kind.name, x, 0)
        self.level.landmarks.append(Landmark(x, "NEXT_LEVEL_FINAL (the end)"))

    def do_progress(self, s, offset):
        self.top_level_only(s, offset)
        if self.progress is not None:
            raise s.fault(f"'progress' is given twice (first on line {self.progress[1].line})")
        s.no_more_args(0)
        s.allow_options("display")
        at = (_pair(s, s.options["display"], "display=") if "display" in s.options
              else PROGRESS_DISPLAY_AT)
        self.progress = (at, s)

    def do_rhythm(self, s, offset):
        s.no_more_args(1)
        s.allow_options()
        place = s.arg(0, "the cell, beat or time of its activator")
        t = self.seconds_of(s, place, offset)
        if t is None:
            x = self.x(s, place, offset)
        else:
            # The activator takes the avatar as soon as it touches it: by beat or time, that
            # moment is the one given, so that the notes' beats are the track's.
            x = self.x_at_seconds(s, t, shown=place) + AVATAR_RIGHT - AVATAR_LEFT
        bpm = self.track.tempo
        speed = self.level.timeline.speed_at(x)
        if speed is None or speed <= 0:
            raise s.fault("a rhythm section needs the level scrolling leftward when it starts")
        starts = self.level.timeline.frame_aligned(x - (AVATAR_RIGHT - AVATAR_LEFT))
        if not self.track.on_grid(starts, 1):
            raise s.fault(f"the rhythm section starts on beat "
                          f"{self.track.beat_at_frame(starts):.2f}: start it on a beat of the "
                          "track (a place like 12b or 4:1), so that its notes are on the music's")
        self.rhythm_sections += 1
        hit_x = self.receptors[0] * CELL
        per_beat = speed * 60 * FRAMES_PER_SECOND / bpm
        activation = x - AVATAR_RIGHT  # the scroll at which the activator takes the avatar
        self.place(s, "object160", x, 0)
        self.level.landmarks.append(Landmark(x, "object160 (the rhythm section begins)"))
        notes, back = [], None
        for child in s.children:
            if child.word in ("note", "bomb"):
                child.no_more_args(2)
                child.allow_options()
                beat = _number(child, child.arg(0, "its beat"), "a beat")
                lanes = child.arg(1, "its lanes: left, down, right, or several as left,right")
                for lane in lanes.split(","):
                    if lane not in LANES:
                        raise child.fault(f"a lane must be left, down or right, not '{lane}'")
                    row = self.receptors[1] + list(LANES).index(lane) * self.receptors[2]
                    name = "object159" if child.word == "note" else "object123"
                    self.place(child, name, round(hit_x + activation + beat * per_beat), row * CELL)
                if child.word == "note":
                    notes.append((beat, child))
                    for lane in lanes.split(","):
                        self.level.presses.append(
                            (starts + beat * self.track.frames_per_beat(), LANE_KEYS[lane], 1))
            elif child.word == "back":
                if back is not None:
                    raise child.fault(f"'back' is given twice (first on line {back[1].line})")
                child.no_more_args(1)
                child.allow_options("y", "marker")
                beat = _number(child, child.arg(0, "the beat the avatar comes back on"), "a beat")
                back = (beat, child)
            else:
                raise child.fault(f"a rhythm block holds note, bomb and back lines, not "
                                  f"'{child.word}'")
        if back is None:
            raise s.fault("the rhythm block has no 'back' line: the avatar would never return")
        beat, child = back
        for note_beat, note in notes:
            if note_beat < 1:
                raise note.fault("a note needs beat 1 or later: the receptors are not ready "
                                 "before that")
            if note_beat >= beat:
                raise note.fault(f"a note on beat {note_beat:g} comes after the avatar is back "
                                 f"(beat {beat:g}): the section is over by then")
        marker = self.kind(child, child.options.get("marker", self.level.start_kind), "marker",
                           "start marker")
        y = self.default_y(child, marker, child.options.get("y"))
        token_x = round(AVATAR_LEFT + activation + beat * per_beat)
        self.place(child, marker.name, AVATAR_LEFT, y)
        self.place(child, "change_teleport", token_x, y)
        self.place(child, "object169", token_x + DEACTIVATOR_AFTER * CELL, 0)
        self.level.landmarks.append(Landmark(token_x, "change_teleport (the avatar is back)"))
        self.quiet_spans.append((x, token_x + DEACTIVATOR_AFTER * CELL, s))

    def do_chain(self, s, offset):
        if self.chain is not None:
            raise s.fault(f"a level has one counter chain (the first is on line {self.chain.line})")
        self.chain = s
        s.no_more_args(0)
        s.allow_options("stage", "at", "display")
        stage = self.kind(s, s.options.get("stage", "O_TARGET_02"), "counter", "counter stage")
        if stage.name not in CHAIN_STAGES:
            raise s.fault(f"stage= must be one of {', '.join(CHAIN_STAGES)}, not '{stage.name}'")
        at = _pair(s, s.options["at"], "at=") if "at" in s.options else CHAIN_COUNTER_AT
        display = (_pair(s, s.options["display"], "display=") if "display" in s.options
                   else CHAIN_DISPLAY_AT)
        self.place(s, stage.name, at[0] * CELL, at[1] * CELL)
        self.place(s, "object218", display[0] * CELL, display[1] * CELL)
        pieces = 0
        for child in s.children:
            if child.word != "piece":
                raise child.fault(f"a chain block holds piece lines, not '{child.word}'")
            child.no_more_args(2)
            child.allow_options()
            piece = self.catalogue["O_DECO_01"]
            x = self.x(child, child.arg(0, "the cell it stands at"), offset)
            self.place(child, piece.name, x, self.default_y(child, piece, child.optional_arg(1)))
            pieces += 1
        needed = CHAIN_STAGES[stage.name]
        if pieces == 0:
            raise s.fault("the chain block has no piece")
        if pieces >= needed:
            raise s.fault(f"{pieces} pieces can finish the chain from {stage.name}, and its "
                          f"finale removes the level end: give fewer than {needed}")

    def top_level_only(self, s, offset):
        if offset.nested or s not in self.statements:
            raise s.fault(f"'{s.word}' belongs at the top of the level, outside any block")

    def note_obstacle(self, s, what, x, y, height, count=1):
        """A line of the timeline for an obstacle: the place its statement put it, and what it
        asks of the avatar's form there."""
        frame = self.level.timeline.frame_at_avatar(x)
        given_by = self.form_at(frame)[1] if frame is not None else None
        floor = self.level.floor_top()
        on_floor = floor is not None and y + height == floor
        asked = obstacles.asks(given_by, what, on_floor)
        if getattr(s, "pressed_on", None):
            asked = f"jump, pressed on {s.pressed_on}"
        many = f" x{count}" if count > 1 else ""
        self.level.landmarks.append(Landmark(x, f"{what}{many} (line {s.line}): {asked}"))

    def note_landmark(self, kind, x):
        role = role_of(kind)
        if role in ("portal", "look") or kind.name in ("object160", "object169"):
            self.level.landmarks.append(Landmark(x, kind.name, own_speed=OWN_SPEEDS.get(kind.name)))

    # ---------------------------------------------------------------- what every level has

    def add_level_parts(self):
        level = self.level
        self.place(None, "reinicio", 0, 0)
        start = self.catalogue[level.start_kind]
        y_text = self.start.options.get("y") if self.start else None
        if y_text is None and level.floor_row is None:
            raise self.fault("'floor none' needs 'start MARKER y=ROW': there is no floor to "
                             "start on")
        y = self.y(self.start, y_text or "floor", start.height)
        self.place(self.start, start.name, AVATAR_LEFT, y)
        self.place(self.start, "change_teleport", AVATAR_LEFT, y)
        self.place(None, level.music, *MUSIC_AT)
        if level.floor_row is not None:
            self.lay_floor()
        if self.progress is not None:
            self.add_progress()
        if self.rhythm_sections:
            x, top, spacing = self.receptors
            for i, name in enumerate(LANES.values()):
                self.place(self.receptors_statement, name, x * CELL, (top + i * spacing) * CELL)

    def lay_floor(self):
        """The floor from the room's left edge to a view past the end, down to the bottom of
        the view. A gap takes out the top row and has a spike in each of its cells."""
        finish_x, _ = self.finish
        end = int(math.ceil((finish_x + tmj.VIEW_WIDTH) / CELL))
        cut = [False] * end
        for first, cells, s in self.gaps:
            if first < 0 or first + cells > end:
                raise s.fault("the gap lies outside the level")
            for c in range(first, first + cells):
                cut[c] = True
        for row in range(self.level.floor_row, VIEW_ROWS):
            cuts = cut if row == self.level.floor_row else [False] * end
            c = 0
            while c < end:
                if cuts[c]:
                    c += 1
                    continue
                run = c
                while run < end and not cuts[run]:
                    run += 1
                self.lay_ground(None, c, run - c, row * CELL)
                c = run
        spike = self.catalogue["O_PICO_02"]
        for first, cells, s in self.gaps:
            for c in range(first, first + cells):
                self.place(s, spike.name, c * CELL, self.level.floor_top())

    def add_progress(self):
        """Each marker reaches the level controller after its tenth of the run's time: the last
        one as the end reaches the avatar."""
        (at, s) = self.progress
        finish_x, finish = self.finish
        timeline = self.level.timeline
        end = timeline.frame_at_avatar(finish_x)
        if end is None:
            raise finish.fault("the level never gets as far as its end")
        for k, name in enumerate(PROGRESS_MARKERS, start=1):
            frame = max(1, round(end * k / len(PROGRESS_MARKERS)))
            # Halfway between the scroll before and after the frame: it first overlaps then.
            x = round(CONTROLLER_RIGHT + (timeline.scroll_at(frame - 1) + timeline.scroll_at(frame)) / 2)
            self.place(s, name, x, 0)
            self.level.landmarks.append(Landmark(x, f"{name} ({k * 10}%)", at_controller=True))
        self.place(s, "object242", at[0] * CELL, at[1] * CELL)

    # ---------------------------------------------------------------- rules

    def check(self):
        for p in self.level.placements:
            if p.kind.name in REACHES_CONTROLLER and not (p.y < tmj.VIEW_HEIGHT and
                                                          p.y + p.kind.height > 0):
                raise LevelError(f"{self.path}:{p.line}: {p.kind.name} at y={p.y:g} passes above "
                                 "or below the level controller, which it must reach")
        for p in self.level.placements:
            if self.changes_form_speed_or_look(p.kind):
                self.check_on_a_bar(p)
        for x, _, s in self.speed_statements:
            for start, end, rhythm in self.quiet_spans:
                if start <= x <= end:
                    raise s.fault(f"the speed trigger lies inside the rhythm section of line "
                                  f"{rhythm.line}, where there is no avatar to fire it")

    def changes_form_speed_or_look(self, kind):
        return (role_of(kind) in ("portal", "speed") or kind.name in LOOK_CHANGES)

    def check_on_a_bar(self, p):
        own = OWN_SPEEDS.get(p.kind.name)
        if role_of(p.kind) == "speed" and p.line in self.given_frames:
            frame = self.given_frames[p.line]
        elif own:
            frame = (p.x - AVATAR_LEFT) / own
        else:
            frame = self.level.timeline.frame_aligned(p.x)
        if frame is None or self.track.on_grid(frame, BEATS_PER_BAR):
            return
        beat = self.track.beat_at_frame(frame)
        bar = int(beat // BEATS_PER_BAR) + 1
        raise LevelError(f"{self.path}:{p.line}: {p.kind.name} reaches the avatar on beat "
                         f"{beat:.2f}, not on a bar: changes of form, speed and look go on the "
                         f"bars of the track (the nearest are {bar}:1 and {bar + 1}:1)")

    # ---------------------------------------------------------------- the room

    def room(self):
        level = self.level
        room = tmj.Room(level.name, [
            tmj.prop("background_color", "color", "#ff" + level.background_color[1:]),
            tmj.prop("background_image", "int", level.background_image),
            tmj.prop("difficulty", "string", level.difficulty),
            tmj.prop("level", "bool", True),
            tmj.prop("room", "string", level.name),
        ])
        right = max(p.x + p.kind.width for p in level.placements)
        room.width = int(math.ceil(right / CELL))
        by_layer = {name: [] for name in LEVEL_LAYERS}
        for p in level.placements:
            layer = layer_of(p.kind)
            by_layer[layer if layer in by_layer else "control"].append(p)
        for name in LEVEL_LAYERS:
            layer = room.layer(name)
            for p in sorted(by_layer[name], key=lambda p: (p.x, p.y, p.kind.name, p.order)):
                room.put(layer, p.kind, p.x, p.y, self.source(p))
        return room

    def source(self, p):
        """The line an object came from, as a property that the game's messages name. The parts
        that every level gets (the controller, the music, the floor) come from no line."""
        if not p.line:
            return None
        return [tmj.prop("source", "string", f"{self.origin}:{p.line}")]


def build(path, text, catalogue, track_of, origin=None):
    """The level and its room; LevelError names the file, the line and the fault. `track_of`
    gives the Track of a music kind; `origin` names the source in the room's objects (by default
    `path`)."""
    builder = Builder(path, text, catalogue, track_of, origin)
    level = builder.build()
    return level, builder.room()
