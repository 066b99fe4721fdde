/*
 * Works and draws the pause screen from the one table kPauseRows, so that keys, pointer and
 * picture agree on the rows and their boxes. PauseMenu holds just the focused row; keys and clicks
 * move it or return a PauseAction, which the caller carries out. pause_control_at finds the
 * control under a point both for clicks and for the hover in PauseView. Drawing reads only that
 * view, and changes nothing in the menu. open() must run each time the screen appears, so that the
 * focus starts on a row that acts.
 */
#include "desktop/pause_menu.h"

#include <string>

#include "desktop/overlays.h"

namespace ritmo {
namespace {

constexpr int kRowCount = static_cast<int>(kPauseRows.size());
constexpr int kTurnSize = 44;  // the minus and plus buttons of a volume row are squares

// In a level every row acts; elsewhere Restart and Practice do not, and are drawn faint, passed by
// the focus and deaf to clicks.
bool acts(const PauseRow& row, bool in_level) {
  return in_level || !row.needs_level;
}

// The minus (-1) and plus (+1) buttons of a volume row.
SDL_Rect turn_box(const PauseRow& row, int turn) {
  // For a row at x = 460, 360 wide, minus covers 660 to 703 and plus 776 to 819, with the value
  // written between them. Both hit testing and drawing take the boxes from here.
  const int x = turn < 0 ? row.box.x + 200 : row.box.x + row.box.w - kTurnSize;
  return {x, row.box.y, kTurnSize, row.box.h};
}

// SDL counts the left and top edges as inside and the right and bottom ones as outside: a box at
// 460, 360 wide, ends at 819.
bool inside(const SDL_Rect& box, int x, int y) {
  const SDL_Point at{x, y};
  return SDL_PointInRect(&at, &box) == SDL_TRUE;
}

// What a row of minus and plus buttons stands at.
std::string row_value(PauseControl control, const PauseView& view) {
  switch (control) {
    case PauseControl::Music:
      return std::to_string(view.music_percent) + "%";
    case PauseControl::Effects:
      return std::to_string(view.effects_percent) + "%";
    default:
      // Reached by the Offset row. A positive offset needs its plus added, while a negative one
      // brings its own sign: "+15 ms", "0 ms", "-15 ms".
      return (view.offset_ms > 0 ? "+" : "") + std::to_string(view.offset_ms) + " ms";
  }
}

}  // namespace

// Writes *row only when the point is on a row that acts, so the caller sets it beforehand to what
// a miss should mean: the present focus for a click, -1 for the hover.
std::optional<PauseAction> pause_control_at(int x, int y, bool in_level, int* row) {
  for (int r = 0; r < kRowCount; ++r) {
    const PauseRow& p = kPauseRows[static_cast<std::size_t>(r)];
    if (!acts(p, in_level) || !inside(p.box, x, y)) continue;
    *row = r;
    if (!p.is_volume) return PauseAction{p.control};
    for (int turn : {-1, 1})
      if (inside(turn_box(p, turn), x, y)) return PauseAction{p.control, turn};
    // On a volume row but on neither button: *row is set, yet there is no action. A click there
    // moves the focus and changes no volume.
    return std::nullopt;
  }
  return std::nullopt;
}

void PauseMenu::move(int by, bool in_level) {
  // Round the ends, past the rows that do nothing here; Resume always acts.
  do {
    // The remainder of a negative number is negative in C++, hence the second round: from row 0,
    // -1 % 9 is -1, and adding 9 gives 8, the last row. Outside a level, a step down from row 0
    // passes 1 and 2 and stops at 3, Menu.
    focus_ = ((focus_ + by) % kRowCount + kRowCount) % kRowCount;
  } while (!acts(kPauseRows[static_cast<std::size_t>(focus_)], in_level));
}

// None is returned both for a move and for a key that does nothing; PlayLoop::pause_key tells them
// apart by comparing focused() before and after.
std::optional<PauseAction> PauseMenu::key(SDL_Keycode key, bool shift, bool in_level) {
  const PauseRow& row = kPauseRows[static_cast<std::size_t>(focus_)];
  switch (key) {
    case SDLK_UP:
      move(-1, in_level);
      return std::nullopt;
    case SDLK_DOWN:
      move(1, in_level);
      return std::nullopt;
    case SDLK_TAB:
      move(shift ? -1 : 1, in_level);
      return std::nullopt;
    case SDLK_LEFT:
    case SDLK_RIGHT:
      // On a volume row these keys change the value, so only Up, Down and Tab leave it.
      if (row.is_volume) return PauseAction{row.control, key == SDLK_LEFT ? -1 : 1};
      move(key == SDLK_LEFT ? -1 : 1, in_level);
      return std::nullopt;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // A volume row is turned, not chosen.
      if (row.is_volume) return std::nullopt;
      // No check that the row acts is needed: open(), move() and click() leave the focus on acting
      // rows, as long as in_level stays the same while the screen is open.
      return PauseAction{row.control};
    default:
      return std::nullopt;
  }
}

std::optional<PauseAction> PauseMenu::click(int x, int y, bool in_level) {
  // Starts from the present focus, so a click beside the rows leaves it where it was.
  int row = focus_;
  const std::optional<PauseAction> action = pause_control_at(x, y, in_level, &row);
  focus_ = row;
  return action;
}

namespace {

std::string button_label(const PauseRow& row, const PauseView& view) {
  std::string label(row.label);
  if (row.control == PauseControl::Practice) label += view.practice ? ": ON" : ": OFF";
  if (row.control == PauseControl::Motion) label += view.reduce_motion ? ": ON" : ": OFF";
  return label;
}

// A row of a label, its value, and a minus and a plus button.
void draw_turn_row(SDL_Renderer* renderer, TextPainter& text, const PauseRow& row,
                   const PauseView& view, bool focused, bool lit) {
  // The ring goes round the whole row, as the focus belongs to the row; its two buttons are
  // therefore drawn unfocused.
  if (focused) draw_focus_ring(renderer, row.box);
  const SDL_Color soft{220, 224, 240, 255};
  const auto top = static_cast<float>(row.box.y) + static_cast<float>(row.box.h - 22) / 2 - 2;
  text.draw(row.label, {22, true, soft, Align::Left}, static_cast<float>(row.box.x + 12), top);
  text.draw(row_value(row.control, view), {20, true, soft, Align::Centre},
            static_cast<float>(row.box.x + 282), top);
  // hover_turn is 0 over the label, which matches neither button, so only the button under the
  // pointer is lit.
  for (int turn : {-1, 1})
    draw_button(renderer, text, turn_box(row, turn), turn < 0 ? "-" : "+",
                {true, false, lit && view.hover_turn == turn});
}

}  // namespace

void draw_pause_screen(SDL_Renderer* renderer, TextPainter& text, const PauseView& view) {
  dim_view(renderer, 170);
  text.draw("PAUSED", {56, true, {255, 255, 255, 255}, Align::Centre}, 640, 92);
  for (int r = 0; r < kRowCount; ++r) {
    const PauseRow& row = kPauseRows[static_cast<std::size_t>(r)];
    // With hover at -1 no row matches, and none is lit.
    const bool focused = r == view.focus, lit = r == view.hover;
    if (row.is_volume)
      draw_turn_row(renderer, text, row, view, focused, lit);
    else
      draw_button(renderer, text, row.box, button_label(row, view),
                  {acts(row, view.in_level), focused, lit && view.hover_turn == 0});
  }
  const SDL_Color help{170, 176, 206, 255};
  text.draw(
      "Esc resume    arrows, Tab  move    Enter  choose    Left, Right  volume, offset    M  mute",
      {18, false, help, Align::Centre}, 640, 644);
  const std::string pad = view.controller.empty() ? "No game controller: keyboard and mouse"
                                                  : "Controller: " + view.controller +
                                                        "    face button  choose    Start  resume";
  text.draw(pad, {18, false, help, Align::Centre}, 640, 670);
}

}  // namespace ritmo
