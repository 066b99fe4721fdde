"""A level's track as its score gives it: the tempo and the sections, so that places can be given
in beats and bars of the music and there is one source of truth for the tempo.

A music kind plays a sound (src/menus/music.h, kMusicKinds); the sound's score is
assets/music/SOUND.score. This reader takes from a score only what the level tool needs: the
tempo, the steps per beat, and the length of each pattern in the order the play lines give, whose
starts are the sections of the track. The game's own reader (src/music/score.cpp) is the judge of
everything else in the file."""

import os
import re

from .source import LevelError

MUSIC_TABLE = os.path.join("src", "menus", "music.h")
MUSIC_DIR = os.path.join("assets", "music")
BEATS_PER_BAR = 4  # every track is in common time
FRAMES_PER_SECOND = 30

_MUSIC_ROW = re.compile(r"\{Kind::(\w+),\s*Sound::(\w+),\s*(?:true|false)\}")
_PLAYED = re.compile(r"^(?P<name>[^*^]+)(?:\^-?\d+)?(?:\*(?P<times>\d+))?$")


def music_tracks(root):
    """Music kind -> the sound it plays, from the game's table."""
    path = os.path.join(root, MUSIC_TABLE)
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise LevelError(f"{MUSIC_TABLE}: cannot read: {e.strerror}") from e
    tracks = dict(_MUSIC_ROW.findall(text))
    if not tracks:
        raise LevelError(f"{MUSIC_TABLE}: no row '{{Kind::K, Sound::S, looped}}' found")
    return tracks


def _words(line):
    """The words of a score line before its comment (a '#' that starts a word)."""
    words = []
    for word in line.split():
        if word.startswith("#"):
            break
        words.append(word)
    return words


class Track:
    def __init__(self, name, tempo, steps_per_beat, sections):
        self.name = name
        self.tempo = tempo
        self.steps_per_beat = steps_per_beat
        self.sections = sections  # (first beat, pattern name) of each pattern played
        self.beats = sections[-1][0] if sections else 0  # the track's length; the last is its end

    def seconds_per_beat(self):
        return 60.0 / self.tempo

    def frames_per_beat(self):
        return FRAMES_PER_SECOND * self.seconds_per_beat()

    def seconds_at(self, beat):
        return beat * self.seconds_per_beat()

    def beat_at_frame(self, frame):
        return frame / self.frames_per_beat()

    def on_grid(self, frame, every_beats, tolerance=1.0):
        """Whether `frame` lies within `tolerance` frames of a multiple of `every_beats`."""
        period = every_beats * self.frames_per_beat()
        off = frame % period
        return min(off, period - off) <= tolerance + 1e-9

    def section_starts(self):
        return [beat for beat, _ in self.sections[:-1]]


def read_track(path, name):
    """The track in the score at `path`; a fault names the file and the line."""
    shown = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise LevelError(f"{shown}: cannot read: {getattr(e, 'strerror', None) or e}") from e
    tempo, steps, lengths, played = None, 4, {}, []
    pattern, voices, voice = None, {}, None
    for number, line in enumerate(lines, start=1):
        words = _words(line)
        if not words:
            continue
        if pattern is not None:
            if words == ["end"]:
                lengths[pattern] = max(voices.values(), default=0)
                pattern = None
                continue
            if words[0].endswith(":"):
                voice, words = words[0], words[1:]
                voices[voice] = 0
            if voice is not None:
                voices[voice] += sum(1 for w in words if w != "|")
            continue
        head = words[0]
        if head == "tempo" and len(words) == 2:
            try:
                tempo = float(words[1])
            except ValueError:
                raise LevelError(f"{shown}:{number}: the tempo must be a number") from None
        elif head == "steps" and len(words) == 2 and words[1].isdigit():
            steps = int(words[1])
        elif head == "pattern" and len(words) == 2:
            pattern, voices, voice = words[1], {}, None
        elif head == "play":
            for word in words[1:]:
                m = _PLAYED.match(word)
                if not m or m.group("name") not in lengths:
                    raise LevelError(f"{shown}:{number}: unknown pattern '{word}'")
                played += [m.group("name")] * int(m.group("times") or 1)
    if not tempo or tempo <= 0:
        raise LevelError(f"{shown}: no 'tempo' line")
    if not played:
        raise LevelError(f"{shown}: no 'play' line")
    sections, beat = [], 0.0
    for p in played:
        sections.append((beat, p))
        beat += lengths[p] / steps
    sections.append((beat, "the end"))
    return Track(name, tempo, steps, sections)


def level_track(root, music_kind, tracks):
    """The track that a music kind plays."""
    sound = tracks.get(music_kind)
    if sound is None:
        raise LevelError(f"{MUSIC_TABLE}: the music kind '{music_kind}' plays no track")
    return read_track(os.path.join(root, MUSIC_DIR, sound + ".score"), sound)
