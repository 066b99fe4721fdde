// What the front end draws over the game: the pause screen, a room that could not be played
// (with its way back to the menu), the mute mark and the debug overlay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/text_painter.h"
#include "session/menu_bests.h"

namespace ritmo {

// Darkens the whole view, for a screen drawn over the game.
void dim_view(SDL_Renderer* renderer, Uint8 alpha);
// Lays the beat's pulse (0 to 1 of white) over the whole picture being drawn.
void draw_beat_pulse(SDL_Renderer* renderer, double pulse);

// The front end's own buttons (the pause screen's, the fault screen's BACK): a dark box with a
// light edge, lighter under the pointer, ringed in the menus' gold while it holds the focus.
struct PanelButton {
  bool enabled = true;  // a button that does nothing here is drawn faint
  bool focused = false;
  bool lit = false;
};
void draw_button(SDL_Renderer* renderer, TextPainter& text, const SDL_Rect& box,
                 std::string_view label, PanelButton state);
void draw_focus_ring(SDL_Renderer* renderer, const SDL_Rect& box);

// The fault screen's BACK button, in view coordinates; the page draws its own at the same place.
inline constexpr SDL_Rect kBackButton{540, 470, 200, 56};
// The info room's way to the calibration, in its bottom right corner, clear of the room's words
// and its BACK button; the page puts its own at the same corner.
inline constexpr SDL_Rect kInfoCalibrateButton{900, 656, 364, 48};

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
  int audio_buffer_frames = 0;
  double audio_latency_ms = 0;
  std::optional<double> music_drift_ms;  // the mixer's place less the world's; none: no track
};

// What a level shows of how the player is doing: the attempt in the corner, a thin bar of the
// run along the top, practice and its checkpoints, and, for a moment, a finish or a new best.
struct HudFacts {
  std::uint64_t attempt = 0;  // 0: not in a level
  double share = 0;           // of the run behind the avatar, 0 to 1
  bool practice = false;
  std::vector<int> checkpoint_x;  // in the view
  bool finished = false;          // the level was just beaten
  std::uint64_t finish_attempts = 0;
  double finish_seconds = 0;
  double new_best = -1;  // the new best percentage while it is shown; below 0 when none
  friend bool operator==(const HudFacts&, const HudFacts&) = default;
};

void draw_hud(SDL_Renderer* renderer, TextPainter& text, const HudFacts& hud);

// A level's best run, written just under its button on the menu: gold once the level is won.
struct MenuBestLine {
  float x = 0, top = 0;  // the middle of the line and its top, in view coordinates
  std::string text;
  bool won = false;
  friend bool operator==(const MenuBestLine&, const MenuBestLine&) = default;
};
std::vector<MenuBestLine> menu_best_lines(const std::vector<ButtonBest>& bests);
void draw_menu_bests(TextPainter& text, const std::vector<MenuBestLine>& lines);

void draw_debug_overlay(SDL_Renderer* renderer, TextPainter& text, const DebugFacts& facts);

}  // namespace ritmo
