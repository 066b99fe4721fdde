/*
 * Turns held keys into one frame's input or into script events, and plays a frame-sorted script
 * back as input or as the keys it leaves down.
 */
#include "solver/key_script.h"

namespace ritmo {

FrameInput frame_input(HeldKeys before, HeldKeys now) {
  FrameInput input;
  for (Button key : kSolverKeys) {
    const bool was = before.held(key), is = now.held(key);
    // Held, pressed, released: a key down in both frames gives {true, false, false}.
    input.buttons[static_cast<std::size_t>(key)] = {is, is && !was, was && !is};
  }
  return input;
}

void append_changes(HeldKeys before, HeldKeys now, std::uint64_t frame, KeyScript& script) {
  for (Button key : kSolverKeys)
    if (before.held(key) != now.held(key)) script.push_back({frame, key, now.held(key)});
}

ScriptCursor::ScriptCursor(const KeyScript& script, std::uint64_t after_frame, HeldKeys held)
    : script_(&script) {
  // Keys already down when the cursor starts are down without a fresh press.
  for (std::size_t b = 0; b + 1 < kButtonCount; ++b)
    if (held.held(static_cast<Button>(b))) input_.press(static_cast<Button>(b));
  // The frame taken here is thrown away, and the fresh presses made above go with it.
  input_.take_frame();
  while (next_event_ < script.size() && script[next_event_].frame <= after_frame) ++next_event_;
}

FrameInput ScriptCursor::next(std::uint64_t frame) {
  const KeyScript& script = *script_;
  for (; next_event_ < script.size() && script[next_event_].frame <= frame; ++next_event_) {
    const KeyEvent& e = script[next_event_];
    if (e.down)
      input_.press(e.key);
    else
      input_.release(e.key);
  }
  return input_.take_frame();
}

HeldKeys keys_down_after(const KeyScript& script, std::uint64_t frame) {
  HeldKeys held;
  for (const KeyEvent& e : script) {
    // Relies on the sorting by frame: the first later event ends the walk, and each key keeps its
    // last state.
    if (e.frame > frame) break;
    held.set(e.key, e.down);
  }
  return held;
}

}  // namespace ritmo
