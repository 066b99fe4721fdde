/*
 * Keeps a list of open controllers, each stored with its instance id. added opens a device and
 * appends it, removed closes and erases it, and in_use looks up the id last given to used, falling
 * back to the first in the list.
 */
#include "desktop/game_pads.h"

#include <algorithm>

namespace ritmo {
namespace {

std::string name_of(SDL_GameController* controller) {
  const char* name = SDL_GameControllerName(controller);
  return name && *name ? name : "a game controller";
}

}  // namespace

GamePads::GamePads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamePads::~GamePads() {
  // Controllers are closed before the subsystem they belong to is shut down.
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string GamePads::added(int device) {
  if (!started_ || !SDL_IsGameController(device)) return "";
  // A device index shifts as controllers come and go; the instance id stays, so pads are matched
  // by it.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
  // SDL may tell of a controller twice: once found at start and once as it is opened.
  for (const Pad& p : pads_)
    if (p.instance == instance) return "";
  SDL_GameController* controller = SDL_GameControllerOpen(device);
  if (!controller) return "";
  pads_.push_back({instance, controller});
  return name_of(controller);
}

std::string GamePads::removed(SDL_JoystickID instance) {
  const auto gone = std::find_if(pads_.begin(), pads_.end(),
                                 [&](const Pad& p) { return p.instance == instance; });
  if (gone == pads_.end()) return "";
  // Copied before closing, since SDL's name belongs to the open controller.
  std::string name = name_of(gone->controller);
  SDL_GameControllerClose(gone->controller);
  pads_.erase(gone);
  if (in_use_ == instance) in_use_ = -1;
  return name;
}

std::string GamePads::in_use() const {
  for (const Pad& p : pads_)
    if (p.instance == in_use_) return name_of(p.controller);
  return pads_.empty() ? "" : name_of(pads_.front().controller);
}

}  // namespace ritmo
