// The solver's input: key presses and releases by frame, in the simulator's sense (an event at
// frame F is applied before the input step of frame F; frames count from 1). The solver plays
// only keys, so a script here is the key subset of the simulator's input file.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/input.h"

namespace ritmo {

struct KeyEvent {
  std::uint64_t frame = 1;
  Button key = Button::Up;
  bool down = true;  // key_down, or key_up
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Sorted by frame; within a frame, in the order the events are applied.
using KeyScript = std::vector<KeyEvent>;

// Which keys are down during one frame.
class HeldKeys {
 public:
  bool held(Button b) const { return (bits_ >> static_cast<unsigned>(b)) & 1u; }
  void set(Button b, bool down) {
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(b));
    bits_ = down ? (bits_ | bit) : (bits_ & ~bit);
  }
  std::uint8_t bits() const { return bits_; }
  friend bool operator==(const HeldKeys&, const HeldKeys&) = default;

 private:
  std::uint8_t bits_ = 0;
};

// The keys the solver plays with: the control, and the three arrows of the rhythm section.
inline constexpr Button kSolverKeys[] = {Button::Up, Button::Down, Button::Left, Button::Right};

// One frame's input after `before` and with `now` held: presses and releases are the changes.
FrameInput frame_input(HeldKeys before, HeldKeys now);

// Appends the events that turn `before` into `now` at the start of `frame`.
void append_changes(HeldKeys before, HeldKeys now, std::uint64_t frame, KeyScript& script);

// Plays a script one frame at a time, from a frame on which `held` were down.
class ScriptCursor {
 public:
  ScriptCursor(const KeyScript& script, std::uint64_t after_frame, HeldKeys held);
  // The input of `frame`, which must be the frame after the last one asked for.
  FrameInput next(std::uint64_t frame);

 private:
  const KeyScript* script_;
  std::size_t next_event_ = 0;
  InputCollector input_;
};

// The keys down once every event up to `frame` is applied, starting with every key up.
HeldKeys keys_down_after(const KeyScript& script, std::uint64_t frame);

}  // namespace ritmo
