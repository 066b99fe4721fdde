// What the front end draws over the game: the pause screen, a room that could not be played
// (with its way back to the menu), the mute mark and the debug overlay.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/text_painter.h"

namespace ritmo {

void draw_pause_screen(SDL_Renderer* renderer, TextPainter& text);
// The fault screen's BACK button, in view coordinates; the page draws its own at the same place.
inline constexpr SDL_Rect kBackButton{540, 470, 200, 56};

void draw_fault_screen(SDL_Renderer* renderer, TextPainter& text, const std::string& fault);
// The mute mark's right edge and top, in view coordinates: in the top row, just left of where
// the levels draw their progress box (1120 to 1240 across, 20 to 60 down). The page writes it at
// the same place.
inline constexpr float kMuteMarkRight = 1106, kMuteMarkTop = 29;
void draw_mute_mark(TextPainter& text);

struct DebugFacts {
  std::string room;
  std::uint64_t frame = 0;
  std::size_t live_instances = 0;
  std::size_t sprites = 0;
  std::uint64_t adverts_requested = 0;
  double display_fps = 0;
  double art_seconds = 0, music_seconds = 0;
  bool sound = false;
  bool music_short_of_memory = false;
};

void draw_debug_overlay(SDL_Renderer* renderer, TextPainter& text, const DebugFacts& facts);

}  // namespace ritmo
