#!/usr/bin/env python3
"""Builds the game's rooms from the level sources in assets/levels, and the Tiled project beside
them, so that levels are written quickly as text and still open in the Tiled map editor.

    python3 tools/levels.py                  writes assets/rooms (only files that change)
    python3 tools/levels.py --check          fails if that would change any file (CI runs it)
    python3 tools/levels.py --timeline LIFE  when each part of LIFE reaches the avatar
    python3 tools/levels.py --script LIFE    the input LIFE is written for, for assets/replays
    python3 tools/levels.py --picture LIFE   LIFE drawn against its music's bars, as SVG
    python3 tools/levels.py --warnings       writes, then prints the game's warnings about
                                             each level (ritmo check --warnings), by source line
    python3 tools/levels.py --previews build/ritmo [--check]
                                             also docs/levels/NAME.png, every level drawn
                                             whole by `ritmo preview` from the rooms built

It writes, into assets/rooms: NAME.tmj for every assets/levels/NAME.level; the menu rooms
MENU_01 (a button per level, labelled from the level's title and difficulty), MENU_INFO and
room9; ritmo.tiled-project and objecttypes.xml (every kind of src/kinds/kind_list.h by name,
coloured by its role); and ritmo.tiled-session when there is none (Tiled keeps it after that).
Running it again gives the same bytes. A fault in any source stops it before anything is
written, with one line: "assets/levels/LIFE.level:12: unknown kind or statement 'O_PICO_2'"; so
does a file that cannot be written. A room that is a symlink is written through.

LEVEL SOURCES

One statement a line; '#' starts a comment at the start of a line or as a word of its own.
Options are words KEY=VALUE after the values. Blocks run to a line 'end'.

Places along the level (X) are cells of 40 pixels from the room's left edge (fractions allowed:
12.5), beats of the level's track ('12b'; '4:3' is bar 4, beat 3, both counted from 1), or a
time: '20s' is the place that reaches the avatar's column 20 seconds after the start, at the
speeds that the level's speed triggers give. The tempo is the track's score's (the music kind's
sound in src/menus/music.h, assets/music/SOUND.score). The level scrolls leftward at 15 pixels a
frame (30 frames a second) until a speed trigger changes it; the avatar stays at x = 320
(cell 8). Inside a block placed by beat or time, beats and times count from its start. Heights
(Y) are the row of the object's top edge counted from the top of the view (0 to 17), or
'floor', 'floor+N', 'floor-N': its bottom edge N cells above the floor's top. Where a height is
left out, an object stands on the floor; a band (a trigger 720 pixels tall) spans the view.
Portals, speed triggers and look triggers must reach the avatar on a bar of the track.

Header:
    room NAME                  the room, named as its file (required)
    title TEXT                 the menu button's text (default: the room's name)
    difficulty D               easy, normal, hard, insane or fantasy (required)
    music KIND                 a music kind, e.g. LIFE_SONG (required)
    background #rrggbb [I]     the fill colour and background image 0-3, -1 for none (required)
    floor ROW | none           the floor's top row (default 15); the floor is laid from the
                               start to a view past the end, down to the bottom of the view
    start [MARKER] [y=Y]       the start marker at the avatar's column (default TELEP_NORMAL on
                               the floor), with its change_teleport token on it
    receptors [x=] [y=] [spacing=]  the rhythm receptors' column, top lane and lane spacing,
                               in cells (default 4, 5, 2.4)

Placements:
    KIND X [Y] [count=N] [step=CELLS] [rows=R]
                                        any kind; N in a row, a kind's width apart by
                                        default, each a column of R stacked downwards
    spikes X N [Y] [kind=KIND]          N spikes side by side (O_PICO_02)
    gap X W                             a gap W cells wide in the floor's top row, a spike in
                                        each cell (3 cells at least, more at higher speeds)
    ground X W [Y] [rows=H]             a block of ground W cells by H rows (a step, a platform)
    ceiling X W [Y] [rows=H]            the same, hung from row 0 unless Y says otherwise
    pad X [Y] [kind=KIND]               a jump pad (O_SALTO_01; OSALTOBAJO_01 throws down)
    portal X KIND [Y] [count=N]         a portal, N stacked upwards to cover more height
    speed X S                           a speed trigger: S is 15, 22, 29, 36, 43, 50 or reverse
                                        (by beat or time only outside blocks)
    jump-on X WHAT ...                  the press falls on X (a beat or time); WHAT (spikes, gap
                                        or a hazard kind, its values after the place) goes where
                                        that jump's top is over its middle [lead=FRAMES]
    finish X                            the level end, NEXT_LEVEL_FINAL (required); '90s' ends
                                        the level with a 90-second track
    progress [display=X,Y]              the ten progress markers, each reaching the level
                                        controller after its tenth of the run's time, and
                                        the display object242 (default at cells 28,0.5)

Blocks:
    section X ... end                   the places inside count from X (cells or a time)
    repeat N every=CELLS ... end        the inside N times, CELLS apart (or every=4b: beats)
    rhythm X ... end                    a rhythm section: its activator at X takes the avatar
        note BEAT LANES                 away; beats count from then. A note (or a bomb) on
        bomb BEAT LANES                 LANES (left, down, right, or several: left,right)
        back BEAT [y=Y] [marker=KIND]   reaches its receptor on BEAT; on the back beat a token
                                        reaches a start marker at the avatar's column and the
                                        avatar returns; the deactivator follows 2 cells later.
    chain [stage=KIND] [at=X,Y] [display=X,Y] ... end
        piece X [Y]                     a counter chain: the counter (O_TARGET_02) and its
                                        display stand still at screen cells (7,0.5 and 10,1);
                                        pieces the avatar touches rise into the counter. Fewer
                                        pieces than the finale needs: it removes the level end.

Every level also gets the level controller reinicio at x = 0 (left of the avatar, so that the
markers, notes and guides that must reach it do), the start marker and its token, and the
music kind.

Example:
    room LIFE
    title LIFE
    difficulty easy
    music LIFE_SONG
    background #1e1e46 0
    progress
    spikes 40 1
    gap 60 3
    jump-on 4:1 spikes 2
    speed 5:1 22
    portal 9:1 O_NAVESITA count=2
    CAMBIAR_A_BG_02 13:1
    finish 90s
"""

import argparse
import contextlib
import errno
import os
import stat
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree

from levelkit import catalogue as kinds  # noqa: E402
from levelkit import menus, previews, tiled_project  # noqa: E402
from levelkit.builder import build  # noqa: E402
from levelkit.catalogue import CatalogueError  # noqa: E402
from levelkit.picture import picture_svg  # noqa: E402
from levelkit.report import script_lines, timeline_lines  # noqa: E402
from levelkit.source import LevelError  # noqa: E402
from levelkit.track import level_track, music_tracks  # noqa: E402
from levelkit.warnings import ritmo_binary, room_warnings  # noqa: E402

ROOT = os.path.dirname(HERE)


def track_reader(source):
    """Music kind -> its Track, each score read once."""
    tracks, read = music_tracks(source), {}

    def track_of(music_kind):
        if music_kind not in read:
            read[music_kind] = level_track(source, music_kind, tracks)
        return read[music_kind]
    return track_of


def source_name(path, rooms_dir):
    """How a room names its level source: from the folder that holds the rooms folder (for the
    game's, assets/), so that the rooms are the same wherever the tree lies and whichever folder
    the tool runs in."""
    return os.path.relpath(os.path.abspath(path), os.path.dirname(os.path.abspath(rooms_dir)))


def read_levels(levels_dir, rooms_dir, catalogue, track_of):
    """Every level of the folder, built: name -> (level, room). Stops at the first fault."""
    try:
        names = sorted(n for n in os.listdir(levels_dir) if n.endswith(".level"))
    except OSError as e:
        raise LevelError(f"{levels_dir}: cannot read: {e.strerror}") from e
    built = {}
    for name in names:
        path = os.path.join(levels_dir, name)
        shown = os.path.relpath(path)
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError) as e:
            raise LevelError(f"{shown}: cannot read: {getattr(e, 'strerror', None) or e}") from e
        level, room = build(shown, text, catalogue, track_of, source_name(path, rooms_dir))
        built[level.name] = (level, room)
    return built


def outputs(levels_dir, rooms_dir, catalogue, track_of):
    """Every file this tool owns in the rooms folder: file name -> text."""
    built = read_levels(levels_dir, rooms_dir, catalogue, track_of)
    for name, _ in menus.MENU_LEVELS:
        if name not in built:
            raise LevelError(f"{os.path.relpath(levels_dir)}: the main menu needs {name}.level")
    files = {name + ".tmj": room.text() for name, (_, room) in built.items()}
    levels = {name: level for name, (level, _) in built.items()}
    for room in (menus.main_menu(catalogue, levels), menus.info_screen(catalogue),
                 menus.secret_room(catalogue)):
        files[room.name + ".tmj"] = room.text()
    files[tiled_project.PROJECT] = tiled_project.project_text()
    files[tiled_project.OBJECT_TYPES] = tiled_project.object_types_text(catalogue)
    return files, built


def current_text(path):
    """What a regular file holds, or None. Anything else in an output's place (a FIFO, a device)
    is not read, which could wait for a writer: it is always written."""
    if not os.path.isfile(path):
        return None
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()
    except (OSError, UnicodeDecodeError):
        return None


def write_file(path, text):
    """Writes text to path so that nothing but a file is ever replaced: a regular file, or one
    that does not exist yet, gets a new one renamed over it from beside it (Tiled or the game
    never reads half of it, a failed write leaves the old one, and the mode stays); a symlink is
    followed and its target written so; a device or a FIFO is written to as it is."""
    target = os.path.realpath(path)
    if os.path.islink(target):  # what realpath leaves of a loop of symlinks
        raise OSError(errno.ELOOP, os.strerror(errno.ELOOP))
    if os.path.isdir(target):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR))
    if os.path.exists(target) and not os.path.isfile(target):
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return
    try:
        mode = stat.S_IMODE(os.stat(target).st_mode)
    except FileNotFoundError:
        mask = os.umask(0)
        os.umask(mask)
        mode = 0o666 & ~mask
    folder, name = os.path.split(target)
    fd, temporary = tempfile.mkstemp(prefix=f".{name}.", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
            f.flush()
            os.fchmod(f.fileno(), mode)
            os.fsync(f.fileno())
        os.replace(temporary, target)
    except BaseException:
        with contextlib.suppress(OSError):
            os.unlink(temporary)
        raise


def write(rooms_dir, files):
    """Writes the files that change, and the Tiled session when there is none."""
    changed = [(os.path.join(rooms_dir, name), text) for name, text in sorted(files.items())
               if current_text(os.path.join(rooms_dir, name)) != text]
    session = os.path.join(rooms_dir, tiled_project.SESSION)
    if not os.path.exists(session):
        changed.append((session, tiled_project.session_text()))
    path = rooms_dir
    try:
        os.makedirs(rooms_dir, exist_ok=True)
        for path, text in changed:
            write_file(path, text)
    except OSError as e:
        raise LevelError(f"{os.path.relpath(path)}: cannot write: {e.strerror}") from e


def check(rooms_dir, files):
    stale = [name for name, text in sorted(files.items())
             if current_text(os.path.join(rooms_dir, name)) != text]
    for name in stale:
        print(f"{os.path.relpath(os.path.join(rooms_dir, name))}: out of date with its source")
    if stale:
        print("run: python3 tools/levels.py")
    return 1 if stale else 0


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the game's rooms from level sources.")
    parser.add_argument("--check", action="store_true",
                        help="fail if regenerating would change any file")
    parser.add_argument("--timeline", metavar="LEVEL",
                        help="print when each part of a level reaches the avatar")
    parser.add_argument("--script", metavar="LEVEL",
                        help="print the input a level is written for (its jump-on, press and "
                             "rhythm note lines), as a simulator input file")
    parser.add_argument("--picture", metavar="LEVEL",
                        help="print a picture of the whole level against its music, as SVG")
    parser.add_argument("--warnings", action="store_true",
                        help="then print the game's warnings about each level room, each naming "
                             "its source line (with --check too)")
    parser.add_argument("--ritmo", help="the ritmo binary for --warnings (default: $RITMO, "
                                        "build/ritmo, or the one on the PATH)")
    parser.add_argument("--levels", default=os.path.join(ROOT, "assets", "levels"),
                        help="folder of the level sources")
    parser.add_argument("--rooms", default=os.path.join(ROOT, "assets", "rooms"),
                        help="folder of the rooms to write")
    parser.add_argument("--source", default=ROOT, help="the game's source tree, for its kinds")
    parser.add_argument("--previews", metavar="RITMO",
                        help="also draw every level's preview with this ritmo binary (with "
                             "--check: fail if any would change)")
    parser.add_argument("--previews-dir", default=os.path.join(ROOT, "docs", "levels"),
                        help="folder of the level previews")
    args = parser.parse_args(argv[1:])
    try:
        catalogue = kinds.load(args.source)
        files, built = outputs(args.levels, args.rooms, catalogue,
                               track_reader(args.source))
    except (LevelError, CatalogueError) as e:
        print(e, file=sys.stderr)
        return 2
    for asked, lines_of in [(args.timeline, timeline_lines), (args.script, script_lines),
                            (args.picture, lambda level: [picture_svg(level).rstrip("\n")])]:
        if not asked:
            continue
        if asked not in built:
            print(f"levels.py: no level '{asked}' in {os.path.relpath(args.levels)}",
                  file=sys.stderr)
            return 2
        print("\n".join(lines_of(built[asked][0])))
        return 0
    if args.check:
        status = check(args.rooms, files)
        if status == 0 and args.previews:
            status = check_previews(args, built)
    else:
        try:
            write(args.rooms, files)
            if args.previews:
                previews.write(args.previews_dir, previews.drawn(args.previews, args.rooms, built))
        except (LevelError, previews.PreviewError) as e:
            print(e, file=sys.stderr)
            return 2
        status = 0
    if args.warnings and status == 0:
        rooms = [os.path.relpath(os.path.join(args.rooms, name + ".tmj"))
                 for name in sorted(built)]
        music = os.path.join(args.source, "assets", "music")
        try:
            for line in room_warnings(ritmo_binary(args.ritmo, ROOT), rooms, music):
                print(line)
        except LevelError as e:
            print(e, file=sys.stderr)
            return 2
    return status


def check_previews(args, built):
    try:
        stale = previews.stale(args.previews_dir, previews.drawn(args.previews, args.rooms, built))
    except previews.PreviewError as e:
        print(e, file=sys.stderr)
        return 2
    for path in stale:
        print(f"{os.path.relpath(path)}: out of date with its level")
    if stale:
        print(f"run: python3 tools/levels.py --previews {args.previews}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
