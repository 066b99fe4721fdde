// Input as the game sees it: sampled once per frame, with held, pressed and released per button.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ritmo {

// The keys the game reads, and the left mouse button.
enum class Button : std::uint8_t { Up, Down, Left, Right, Backspace, Ctrl, Delete, Mouse, Count };
inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(Button::Count);

enum class Edge : std::uint8_t { Held, Pressed, Released };

std::string_view button_name(Button b);
std::optional<Button> key_from_name(std::string_view name);  // keys only, not the mouse

struct ButtonState {
  bool held = false;
  bool pressed = false;
  bool released = false;
  // Pressed and released again between two frames: held, pressed and released in this frame,
  // though the button is up already.
  bool tapped = false;
  bool at(Edge e) const { return e == Edge::Held ? held : e == Edge::Pressed ? pressed : released; }
};

// What one frame's input step sees.
struct FrameInput {
  std::array<ButtonState, kButtonCount> buttons{};
  double mouse_x = -1e9, mouse_y = -1e9;
  const ButtonState& operator[](Button b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// Collects device events between two frames. A button pressed and released between two frames
// still counts as pressed, held and released in the next frame, so a quick tap is never lost.
class InputCollector {
 public:
  void press(Button b);
  void release(Button b);
  void move_mouse(double x, double y) { mouse_x_ = x, mouse_y_ = y; }
  bool is_down(Button b) const { return down_[static_cast<std::size_t>(b)]; }
  FrameInput take_frame();

 private:
  std::array<bool, kButtonCount> down_{}, pressed_{}, released_{};
  double mouse_x_ = -1e9, mouse_y_ = -1e9;
};

}  // namespace ritmo
