"""A picture of a whole level against its music: an SVG drawing, cut into rows of a few bars, in
which everything stands where the music is when it reaches the avatar. Each kind is a box in the
colour Tiled shows its role in; bar lines carry their numbers, the track's sections their names,
and the input the level is written for is a mark above its beat (blue for Up, green for the
rhythm section's arrows). It is drawn in time rather than in room pixels, so that a bar is as
wide at speed 50 as at speed 15 and the eye reads the level as the player hears it."""

from html import escape

from .roles import colour_of, role_of
from .track import BEATS_PER_BAR

BARS_PER_ROW = 8
BEAT_WIDTH = 28         # pixels of the picture per beat
SCALE_Y = 0.14          # of the view's 720 pixels
VIEW_HEIGHT = 720
ROW_GAP = 34            # for the bar numbers, section names and presses above each row
MARGIN = 10
TITLE_HEIGHT = 16
HIDDEN_ROLES = {"progress", "controller", "music", "display", "marker"}
PRESS_COLOURS = {"Up": "#4aa8ff", "Left": "#5cd65c", "Down": "#5cd65c", "Right": "#5cd65c"}


def _beat_of_x(level, x):
    frame = level.timeline.frame_aligned(x)
    return None if frame is None else level.track.beat_at_frame(frame)


def _row_box(row):
    top = MARGIN + TITLE_HEIGHT + row * (VIEW_HEIGHT * SCALE_Y + ROW_GAP) + ROW_GAP
    return top, top + VIEW_HEIGHT * SCALE_Y


def picture_svg(level):
    track = level.track
    row_beats = BARS_PER_ROW * BEATS_PER_BAR
    finish = max((p.x for p in level.placements if p.kind.name == "NEXT_LEVEL_FINAL"), default=0)
    end_beat = _beat_of_x(level, finish) or track.beats
    rows = int(end_beat // row_beats) + 1
    width = 2 * MARGIN + row_beats * BEAT_WIDTH
    height = 2 * MARGIN + TITLE_HEIGHT + rows * (VIEW_HEIGHT * SCALE_Y + ROW_GAP)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           'font-family="sans-serif" font-size="10">',
           '<rect width="100%" height="100%" fill="#111118"/>',
           f'<text x="{MARGIN}" y="{MARGIN + 10}" fill="#ffffff" font-size="12">'
           f'{escape(level.title)} ({escape(level.difficulty or "")}): {escape(track.name)}, '
           f'{track.tempo:g} beats a minute, {BARS_PER_ROW} bars a row</text>']

    def place(beat):
        row, within = divmod(beat, row_beats)
        return int(row), MARGIN + within * BEAT_WIDTH

    for row in range(rows):
        top, bottom = _row_box(row)
        out.append(f'<rect x="{MARGIN}" y="{top:.1f}" width="{row_beats * BEAT_WIDTH}" '
                   f'height="{bottom - top:.1f}" fill="{escape(level.background_color)}"/>')
        for bar in range(BARS_PER_ROW + 1):
            number = row * BARS_PER_ROW + bar + 1
            x = MARGIN + bar * BEATS_PER_BAR * BEAT_WIDTH
            out.append(f'<line x1="{x}" y1="{top - 4:.1f}" x2="{x}" y2="{bottom:.1f}" '
                       'stroke="#ffffff" stroke-opacity="0.25"/>')
            if bar < BARS_PER_ROW:
                out.append(f'<text x="{x + 2}" y="{top - 6:.1f}" fill="#aaaaaa">{number}</text>')
    for beat, name in track.sections[:-1]:
        if beat <= end_beat:
            row, x = place(beat)
            top, _ = _row_box(row)
            out.append(f'<text x="{x + 2}" y="{top - 18:.1f}" fill="#ffe080">{escape(name)}</text>')
    for p in sorted(level.placements, key=lambda p: p.order):
        if role_of(p.kind) in HIDDEN_ROLES:
            continue
        beat = _beat_of_x(level, p.x)
        if beat is None or beat > end_beat + BEATS_PER_BAR:
            continue
        row, x = place(max(beat, 0))
        if row >= rows:
            continue
        top, _ = _row_box(row)
        speed = level.timeline.speed_at(p.x) or 15
        w = max(1.0, p.kind.width / abs(speed) / track.frames_per_beat() * BEAT_WIDTH)
        y = top + max(0, p.y) * SCALE_Y
        h = max(1.0, min(p.kind.height, VIEW_HEIGHT - max(0, p.y)) * SCALE_Y)
        out.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" '
                   f'fill="{colour_of(p.kind)}"/>')
    for frame, key, _ in level.presses:
        row, x = place(track.beat_at_frame(frame))
        if row >= rows:
            continue
        top, _ = _row_box(row)
        out.append(f'<path d="M{x - 3:.1f},{top - 12:.1f} L{x + 3:.1f},{top - 12:.1f} '
                   f'L{x:.1f},{top - 5:.1f} Z" fill="{PRESS_COLOURS[key]}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"

