// A game controller that is not there, for the end-to-end tests: SDL's virtual joystick, attached
// as a controller with every button, pressed and let go at the game's steps from a script. It
// goes through SDL's game-controller layer as a plugged-in one does. Named by
// RITMO_VIRTUAL_PAD=FILE, never in play otherwise.
//
//   STEP BUTTON down|up    BUTTON as SDL names it: a, b, x, y, back, start, dpup, dpleft...
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ritmo {

struct PadPress {
  std::uint64_t step = 0;
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_A;
  bool down = true;
};

// The presses of `text`, in order of their steps; *error set ("FILE:LINE: fault") on the first
// line that is not one.
std::vector<PadPress> parse_pad_script(const std::string& text, const std::string& file,
                                       std::string* error);

class VirtualPad {
 public:
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad();

  // Attaches the controller, to play `presses`; false, with *error set, when SDL cannot.
  bool attach(std::vector<PadPress> presses, std::string* error);
  // Presses and lets go what the script says for the game's step `step`, and before it.
  void play_to(std::uint64_t step);

 private:
  std::vector<PadPress> presses_;
  std::size_t next_ = 0;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace ritmo
