// The keyboard's way through a menu: one of the buttons on screen holds the focus, the arrow
// keys and Tab pass it along in reading order, and Enter acts on it as a click would. The focus
// follows the buttons by instance, so a menu that moves its buttons keeps it where it was.
#pragma once

#include <optional>
#include <vector>

#include "look/canvas.h"
#include "look/scene_layout.h"
#include "runtime/draw_list.h"

namespace ritmo {

struct ButtonBox {
  InstanceId instance = kNoInstance;
  float x = 0, y = 0, width = 0, height = 0;
};

// The menu buttons drawn in `shown`, top row first and left to right within a row.
std::vector<ButtonBox> menu_buttons(const DrawList& shown, const SceneArt& art);

// A screen with buttons on it is a menu: it has no level to pause, and the keyboard moves about
// its buttons.
bool shows_menu(const DrawList& shown);
// Whether the point (room coordinates) lies on one of the menu buttons drawn.
bool on_menu_button(const DrawList& shown, const SceneArt& art, double x, double y);

class MenuFocus {
 public:
  // Passes the focus `by` buttons on (negative: back), round the ends. The first move on a menu
  // focuses its first button (or last, going back). False when the screen has no buttons.
  bool move(const DrawList& shown, const SceneArt& art, int by);
  // Where a click on the focused button lands, if a button of the screen holds the focus.
  std::optional<Point> target(const DrawList& shown, const SceneArt& art) const;
  // The focused button's instance, for the layout to ring it; none when no button has it.
  InstanceId focused() const { return focused_; }
  // A new room's buttons start without the focus.
  void clear() { focused_ = kNoInstance; }

 private:
  InstanceId focused_ = kNoInstance;
};

}  // namespace ritmo
