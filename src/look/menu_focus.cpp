/*
 * Turns the menu buttons among a frame's sprites into boxes in room coordinates, sorted into
 * reading order, and answers pointer and keyboard questions from them. The boxes are rebuilt from
 * the draw list on each call, so the focused instance is all that lasts between calls. The focus
 * is moved by position in that order but remembered by instance, then looked up again in whatever
 * frame is passed next.
 */
#include "look/menu_focus.h"

#include <algorithm>
#include <cmath>

#include "look/menu_labels.h"

namespace ritmo {
namespace {

// Buttons whose tops lie this close count as one row, so that a button set a few pixels lower
// than its neighbour does not break the reading order.
constexpr float kRowSlack = 12;

}  // namespace

std::vector<ButtonBox> menu_buttons(const DrawList& shown, const SceneArt& art) {
  std::vector<ButtonBox> boxes;
  for (const Sprite& s : shown.sprites) {
    // The bounds check must come before the lookup in art.images. A fully transparent button gets
    // no box, though shows_menu still counts it.
    if (!is_menu_button(s.image) || s.image >= art.images.size() || s.alpha <= 0) continue;
    const SceneArt::Image& image = art.images[s.image];
    const auto w = static_cast<float>(image.width * std::fabs(s.xscale));
    const auto h = static_cast<float>(image.height * std::fabs(s.yscale));
    // A negative scale draws back from the sprite's position: at x 300, 200 wide and mirrored, the
    // box starts at 100.
    const float x = static_cast<float>(s.x) - (s.xscale < 0 ? w : 0);
    const float y = static_cast<float>(s.y) - (s.yscale < 0 ? h : 0);
    boxes.push_back({s.instance, x, y, w, h});
  }
  std::stable_sort(boxes.begin(), boxes.end(), [](const ButtonBox& a, const ButtonBox& b) {
    if (std::fabs(a.y - b.y) > kRowSlack) return a.y < b.y;
    return a.x < b.x;
  });
  return boxes;
}

bool shows_menu(const DrawList& shown) {
  return std::any_of(shown.sprites.begin(), shown.sprites.end(),
                     [](const Sprite& s) { return is_menu_button(s.image); });
}

bool on_menu_button(const DrawList& shown, const SceneArt& art, double x, double y) {
  const std::vector<ButtonBox> boxes = menu_buttons(shown, art);
  // Left and top edges belong to the button, right and bottom do not, so boxes that merely touch
  // never share a point.
  return std::any_of(boxes.begin(), boxes.end(), [&](const ButtonBox& b) {
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
  });
}

bool MenuFocus::move(const DrawList& shown, const SceneArt& art, int by) {
  const std::vector<ButtonBox> boxes = menu_buttons(shown, art);
  if (boxes.empty()) return false;
  const auto count = static_cast<int>(boxes.size());
  const auto at = std::find_if(boxes.begin(), boxes.end(),
                               [&](const ButtonBox& b) { return b.instance == focused_; });
  int next = 0;
  // The second modulo keeps backward moves in range: with 5 buttons, from place 0 by -1, -1 % 5 is
  // -1, plus 5 gives 4, the last.
  if (at == boxes.end())
    next = by >= 0 ? 0 : count - 1;
  else
    next = ((static_cast<int>(at - boxes.begin()) + by) % count + count) % count;
  focused_ = boxes[static_cast<std::size_t>(next)].instance;
  return true;
}

std::optional<Point> MenuFocus::target(const DrawList& shown, const SceneArt& art) const {
  for (const ButtonBox& b : menu_buttons(shown, art))
    if (b.instance == focused_) return Point{b.x + b.width / 2, b.y + b.height / 2};
  return std::nullopt;
}

}  // namespace ritmo
