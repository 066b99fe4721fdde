// The game controllers plugged in, through SDL's game-controller layer and the mapping database
// SDL ships: opened as they arrive and closed as they go, so that one plugged in mid-game plays at
// once. The one pressed last is the one in use, and the pause screen names it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace ritmo {

class GamePads {
 public:
  GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;
  ~GamePads();

  // SDL_CONTROLLERDEVICEADDED (a device index) and SDL_CONTROLLERDEVICEREMOVED (an instance id);
  // SDL tells of the controllers already there as added, too. The controller's name; empty for
  // one that could not be opened, or was not known.
  std::string added(int device);
  std::string removed(SDL_JoystickID instance);
  // A button of the controller `instance` went down: it is the one in use now.
  void used(SDL_JoystickID instance) { in_use_ = instance; }
  // The name of the controller in use (or of the first one there); empty: none.
  std::string in_use() const;

 private:
  struct Pad {
    SDL_JoystickID instance;
    SDL_GameController* controller;
  };
  bool started_ = false;
  std::vector<Pad> pads_;
  SDL_JoystickID in_use_ = -1;
};

}  // namespace ritmo
