// The pause screen's buttons: Resume, Restart, Practice on or off, Menu, the volumes of the music
// and of the effects, the music's offset against the game and its calibration, and reduce motion
// on or off. The mouse
// clicks them; the arrow keys and Tab pass a gold focus from one to the next, as on the game's
// menus, Enter acts on it, and Left and Right turn a volume.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/text_painter.h"

namespace ritmo {

enum class PauseControl : std::uint8_t {
  Resume,
  Restart,
  Practice,
  Menu,
  Music,
  Effects,
  Offset,
  Motion,
  Calibrate
};

struct PauseRow {
  PauseControl control;
  std::string_view label;
  SDL_Rect box;              // in view coordinates
  bool needs_level = false;  // does nothing outside a level, where the focus passes it by
  bool is_volume = false;    // a label with a minus and a plus button, not a button
};

inline constexpr std::array<PauseRow, 9> kPauseRows = {{
    {PauseControl::Resume, "RESUME", {460, 190, 360, 50}},
    {PauseControl::Restart, "RESTART", {460, 252, 360, 50}, true},
    {PauseControl::Practice, "PRACTICE", {460, 314, 360, 50}, true},
    {PauseControl::Menu, "MENU", {460, 376, 360, 50}},
    {PauseControl::Music, "MUSIC", {460, 436, 360, 36}, false, true},
    {PauseControl::Effects, "EFFECTS", {460, 476, 360, 36}, false, true},
    {PauseControl::Offset, "OFFSET", {460, 516, 360, 36}, false, true},
    {PauseControl::Motion, "REDUCE MOTION", {460, 556, 360, 36}},
    {PauseControl::Calibrate, "CALIBRATE THE OFFSET", {460, 596, 360, 36}},
}};

// What the player asked of the pause screen: a button, or a volume turned down (-1) or up (+1).
struct PauseAction {
  PauseControl control;
  int turn = 0;
};

// What the pause screen shows.
struct PauseView {
  bool in_level = false;
  bool practice = false;
  int music_percent = 100, effects_percent = 100;
  int offset_ms = 0;  // the music's, against the game: ahead when positive
  bool reduce_motion = false;
  int focus = 0;   // row
  int hover = -1;  // row under the pointer, or -1
  int hover_turn = 0;
  std::string controller;  // the game controller in use; empty: none
  friend bool operator==(const PauseView&, const PauseView&) = default;
};

class PauseMenu {
 public:
  // The pause screen opens with the focus on Resume, so that Enter plays on.
  void open() { focus_ = 0; }
  int focused() const { return focus_; }
  // A key on the pause screen: a move of the focus (nothing to do), or an action.
  std::optional<PauseAction> key(SDL_Keycode key, bool shift, bool in_level);
  // The action of a click at (x, y), in view coordinates; the focus moves to what was clicked.
  std::optional<PauseAction> click(int x, int y, bool in_level);

 private:
  void move(int by, bool in_level);
  int focus_ = 0;
};

// The row and, on a volume row, the turn (-1 or +1, 0 for its label) at (x, y); none when the
// point is on no control that acts here.
std::optional<PauseAction> pause_control_at(int x, int y, bool in_level, int* row);

void draw_pause_screen(SDL_Renderer* renderer, TextPainter& text, const PauseView& view);

}  // namespace ritmo
