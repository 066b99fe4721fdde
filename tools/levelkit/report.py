"""The timeline report: the frame and second at which each landmark of a level (speed triggers,
portals, look triggers, rhythm sections, progress markers, the end) reaches the avatar, or the
level controller for progress markers, on a run that never dies."""

from .timeline import AVATAR_RIGHT, seconds
from .track import BEATS_PER_BAR


def _frame(level, landmark):
    if landmark.own_speed:
        # Kinds that no trigger re-aims keep their own speed from the first frame.
        return int((landmark.x - AVATAR_RIGHT) // landmark.own_speed) + 1
    if landmark.at_controller:
        return level.timeline.frame_at_controller(landmark.x)
    return level.timeline.frame_aligned(landmark.x)


def bar_beat(track, frame):
    """'BAR:BEAT' of the track at `frame`, the beat with two decimals."""
    beat = track.beat_at_frame(frame)
    bar, within = divmod(beat, BEATS_PER_BAR)
    return f"{int(bar) + 1}:{within + 1:.2f}"


def timeline_lines(level):
    rows = []
    for landmark in level.landmarks:
        frame = _frame(level, landmark)
        rows.append((frame if frame is not None else float("inf"), landmark))
    for beat, name in level.track.sections:
        frame = beat * level.track.frames_per_beat()
        rows.append((frame, f"the track: {name}"))
    lines = [f"{level.name}: frame (seconds)  bar:beat  cell  what "
             f"({level.track.name}, {level.track.tempo:g} beats a minute)"]
    for frame, landmark in sorted(rows, key=lambda r: (r[0], isinstance(r[1], str),
                                                        getattr(r[1], "x", 0))):
        if frame == float("inf"):
            when = "never" + " " * 24
        else:
            when = f"{round(frame):5d} ({seconds(frame):6.2f} s)  {bar_beat(level.track, frame):>8}"
        if isinstance(landmark, str):
            lines.append(f"  {when}           {landmark}")
        else:
            lines.append(f"  {when}  {landmark.x / 40:7.2f}  {landmark.what}")
    return lines


def script_lines(level):
    """The input the level is written for, as a simulator input file: each press on the frame of
    its beat, and its release after the frames it is held."""
    events = []
    for frame, key, held in level.presses:
        down = round(frame)
        events.append((down, 0, f"key_down {key}"))
        events.append((down + max(1, round(held)), 1, f"key_up {key}"))
    events.sort()
    lines = [f"# {level.name}: the input the level is written for, from its source "
             f"(python3 tools/levels.py --script {level.name})"]
    lines += [f"{frame} {action}" for frame, _, action in events]
    return lines
