// Scripted input for the simulator: one event a line, `FRAME ACTION [ARGS]`, applied before the
// input step of frame FRAME (frames count from 1).
//
//   key_down KEY | key_up KEY     KEY: Up Down Left Right Backspace Ctrl Delete
//   mouse_move X Y                room pixels
//   mouse_down | mouse_up         the left button
//
// Blank lines and lines starting with `#` are skipped; frames must not decrease.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input.h"

namespace ritmo {

enum class InputAction : std::uint8_t { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp };

struct InputEvent {
  std::uint64_t frame = 1;
  InputAction action = InputAction::KeyDown;
  Button key = Button::Up;  // KeyDown and KeyUp
  double x = 0, y = 0;      // MouseMove
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct InputScript {
  std::vector<InputEvent> events;  // in file order, so by frame
  std::string error;               // "FILE:LINE: fault"; empty on success
};

// `file` names the source in messages.
InputScript parse_input_script(std::string_view text, const std::string& file);
InputScript read_input_script(const std::string& path);

void apply_input_event(const InputEvent& event, InputCollector& input);

// Applies the events of `frame`, from events[next] on, and moves `next` past them. Called before
// the input step of frames 1, 2, 3... in turn, from 0, it plays the script as the simulator does.
void apply_frame_events(const InputScript& script, std::uint64_t frame, std::size_t& next,
                        InputCollector& input);

}  // namespace ritmo
