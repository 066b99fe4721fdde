// A picture of a whole level: its scenery as the game draws it, scrolled past in rows of a few
// seconds each at a reduced scale, under a ruler in seconds and in bars of its track, with the
// path of one run drawn over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/offscreen_pictures.h"
#include "session/avatar_trail.h"

namespace ritmo {

struct PreviewLook {
  double scale = 0.2;              // of the game's pixels
  std::uint64_t row_frames = 120;  // four seconds a row
  std::optional<double> tempo;     // beats a minute of the level's track; none: no bars
};

// The run drawn over the scenery: where the avatar went, and the steps that pressed its button.
struct PreviewRun {
  AvatarTrail trail;
  std::vector<std::uint64_t> presses;
};

// The colour of the mark where a run died, which nothing else in a preview is drawn in.
inline constexpr SDL_Color kDeathMark{255, 24, 48, 255};

// Plays `scenery` (a session whose run wins the level) to the level's end or `frame_limit`,
// drawing the level as it comes into view, then writes the preview with `run` over it to
// `path`. Fonts that do not open are lines in *font_faults, as write_frame_png tells them.
// False, with *error set, when the scenery run meets a fault or the picture cannot be written.
bool write_level_preview_png(PlaySession& scenery, std::uint64_t frame_limit, const PreviewRun& run,
                             const PreviewLook& look, const FontFiles& fonts,
                             const std::string& path, std::vector<std::string>* font_faults,
                             std::string* error);

}  // namespace ritmo
