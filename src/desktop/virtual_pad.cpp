/*
 * Parses a script of button presses and replays it on a virtual SDL controller. attach() must
 * succeed before play_to() has anything to send, since the presses are stored only once the
 * joystick is open.
 */
#include "desktop/virtual_pad.h"

#include <sstream>

namespace ritmo {

std::vector<PadPress> parse_pad_script(const std::string& text, const std::string& file,
                                       std::string* error) {
  std::vector<PadPress> presses;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    PadPress p;
    std::string button, state, rest;
    fields >> p.step >> button >> state;
    p.button = SDL_GameControllerGetButtonFromString(button.c_str());
    // The second read must fail: "120 a down" passes, while a fourth word makes the line an error.
    const bool read = !fields.fail() && !(fields >> rest);
    // Equal steps are allowed, so several buttons can change at once; a smaller step than the line
    // before is refused, as play_to() walks the list once.
    if (!read || p.button == SDL_CONTROLLER_BUTTON_INVALID || (state != "down" && state != "up") ||
        (!presses.empty() && p.step < presses.back().step)) {
      *error = file + ":" + std::to_string(number) + ": not STEP BUTTON down|up in step order";
      return {};
    }
    p.down = state == "down";
    presses.push_back(p);
  }
  return presses;
}

// The joystick is closed before its device is detached; a device that attached but could not be
// opened is still detached.
VirtualPad::~VirtualPad() {
  if (joystick_) SDL_JoystickClose(joystick_);
  if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

bool VirtualPad::attach(std::vector<PadPress> presses, std::string* error) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // One bit for each button: 1 shifted up by the count, less 1, sets all the bits below.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Ritmo virtual pad";
  device_ = SDL_JoystickAttachVirtualEx(&desc);
  if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
  if (!joystick_) {
    *error = std::string("cannot attach the virtual pad: ") + SDL_GetError();
    return false;
  }
  presses_ = std::move(presses);
  return true;
}

// The position is kept between calls, so each press is sent once, and a call that jumps from step
// 10 to 15 also sends those of 11 to 14.
void VirtualPad::play_to(std::uint64_t step) {
  for (; next_ < presses_.size() && presses_[next_].step <= step; ++next_)
    SDL_JoystickSetVirtualButton(joystick_, presses_[next_].button, presses_[next_].down ? 1 : 0);
}

}  // namespace ritmo
