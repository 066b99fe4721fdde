/*
 * Names the buttons and gathers presses and releases into one state per button for each frame.
 */
#include "runtime/input.h"

namespace ritmo {
namespace {
// Indexed by Button's value, so the order must match the enum.
constexpr std::array<std::string_view, kButtonCount> kNames = {
    "Up", "Down", "Left", "Right", "Backspace", "Ctrl", "Delete", "Mouse"};
}

std::string_view button_name(Button b) {
  return kNames[static_cast<std::size_t>(b)];
}

std::optional<Button> key_from_name(std::string_view name) {
  // Stops before the last entry, Mouse, which is not a key.
  for (std::size_t i = 0; i + 1 < kButtonCount; ++i)
    if (kNames[i] == name) return static_cast<Button>(i);
  return std::nullopt;
}

void InputCollector::press(Button b) {
  const auto i = static_cast<std::size_t>(b);
  // A repeated press while the button is down makes no new edge.
  if (!down_[i]) pressed_[i] = true;
  down_[i] = true;
}

void InputCollector::release(Button b) {
  const auto i = static_cast<std::size_t>(b);
  if (down_[i]) released_[i] = true;
  down_[i] = false;
}

FrameInput InputCollector::take_frame() {
  FrameInput f;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    f.buttons[i] = {down_[i] || pressed_[i], pressed_[i], released_[i], pressed_[i] && !down_[i]};
    // Edges last one frame; down_ stays, so a button kept down is still held next time.
    pressed_[i] = released_[i] = false;
  }
  f.mouse_x = mouse_x_;
  f.mouse_y = mouse_y_;
  return f;
}

}  // namespace ritmo
