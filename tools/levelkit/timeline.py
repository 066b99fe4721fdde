"""When the scrolling brings each part of a level to the avatar.

Everything in the scrolling set starts moving leftward at 15 pixels per frame; a speed trigger
re-aims all of it when it reaches the avatar, so the distances between scrolling objects never
change and one number, the scroll (how far the level has moved), says where everything is. This
module steps that number frame by frame as the game does: the motion of a frame first, then the
triggers that overlap the avatar, whose speed acts from the next frame on."""

FRAMES_PER_SECOND = 30
BASE_SPEED = 15
AVATAR_LEFT, AVATAR_RIGHT = 320, 360  # the avatar's column
CONTROLLER_RIGHT = 40                 # the right edge of the level controller at x = 0
BAND_WIDTH = 40
LONGEST_LEVEL = 30 * 60 * FRAMES_PER_SECOND


class Timeline:
    def __init__(self, triggers):
        """`triggers`: (x in pixels, velocity) for each speed or reverse trigger; a velocity is
        the scroll per frame, negative for the reverse trigger."""
        self.triggers = sorted(triggers)
        self.scroll = [0.0]  # the scroll after each frame, frame 0 being the room's start
        self.velocity = BASE_SPEED

    def _step(self):
        s = self.scroll[-1] + self.velocity
        self.scroll.append(s)
        for x, velocity in self.triggers:
            if x - s < AVATAR_RIGHT and x - s + BAND_WIDTH > AVATAR_LEFT:
                self.velocity = velocity

    def _extend_to(self, frame):
        if frame > LONGEST_LEVEL:
            return False
        while len(self.scroll) <= frame:
            self._step()
        return True

    def scroll_at(self, frame):
        """The scroll after `frame` frames; between frames, as the motion goes."""
        if not self._extend_to(int(frame) + 1):
            return None
        whole = int(frame)
        before, after = self.scroll[whole], self.scroll[whole + 1]
        return before + (frame - whole) * (after - before)

    def first_frame(self, reached):
        """The first frame after whose motion `reached(scroll)` holds, or None."""
        frame = 0
        while True:
            if frame >= len(self.scroll) and not self._extend_to(frame):
                return None
            if reached(self.scroll[frame]):
                return frame
            frame += 1

    def frame_at_avatar(self, x):
        """The frame in which an object whose left edge lies at `x` first overlaps the avatar."""
        return self.first_frame(lambda s: x - s < AVATAR_RIGHT)

    def frame_at_controller(self, x):
        """The frame in which such an object first overlaps the level controller."""
        return self.first_frame(lambda s: x - s < CONTROLLER_RIGHT)

    def frame_aligned(self, x):
        """The moment, in frames and fractions of one, at which an object whose left edge lies
        at `x` stands at the avatar's column."""
        target = x - AVATAR_LEFT
        frame = self.first_frame(lambda s: s >= target)
        if frame is None:
            return None
        if frame == 0:
            return 0.0
        before, after = self.scroll[frame - 1], self.scroll[frame]
        return frame - 1 + (target - before) / (after - before)

    def speed_at(self, x):
        """The scroll per frame when an object at `x` reaches the avatar."""
        frame = self.frame_at_avatar(x)
        if frame is None:
            return None
        return self.scroll[frame + 1] - self.scroll[frame] if self._extend_to(frame + 1) else None

    def x_at_time(self, seconds):
        """Where an object must lie to stand at the avatar's column after `seconds`."""
        scroll = self.scroll_at(seconds * FRAMES_PER_SECOND)
        return None if scroll is None else AVATAR_LEFT + scroll


def seconds(frame):
    return frame / FRAMES_PER_SECOND
