"""The timeline report: the frame and second at which each landmark of a level (speed triggers,
portals, look triggers, rhythm sections, progress markers, the end) reaches the avatar, or the
level controller for progress markers, on a run that never dies."""

from .timeline import AVATAR_RIGHT, seconds


def _frame(level, landmark):
    if landmark.own_speed:
        # Kinds that no trigger re-aims keep their own speed from the first frame.
        return int((landmark.x - AVATAR_RIGHT) // landmark.own_speed) + 1
    if landmark.at_controller:
        return level.timeline.frame_at_controller(landmark.x)
    return level.timeline.frame_at_avatar(landmark.x)


def timeline_lines(level):
    rows = []
    for landmark in level.landmarks:
        frame = _frame(level, landmark)
        rows.append((frame if frame is not None else float("inf"), landmark))
    lines = [f"{level.name}: frame (seconds)  cell  what"]
    for frame, landmark in sorted(rows, key=lambda r: (r[0], r[1].x)):
        when = "never" if frame == float("inf") else f"{frame:5d} ({seconds(frame):6.2f} s)"
        lines.append(f"  {when}  {landmark.x / 40:7.2f}  {landmark.what}")
    return lines
