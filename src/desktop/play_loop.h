// The running game on the desktop: reads the player's devices into the play session, runs the
// steps due, passes the world's sounds and adverts on, and draws every displayed frame.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "desktop/adverts.h"
#include "desktop/fonts.h"
#include "desktop/game_pads.h"
#include "desktop/image_bank.h"
#include "desktop/music_library.h"
#include "desktop/sound.h"
#include "desktop/virtual_pad.h"
#include "session/play_session.h"
#include "session/start_point.h"
#include "sim/input_script.h"

namespace ritmo {

// What the game tells on standard error for measurements and tests, each turned on by an
// environment variable at start.
struct PlayReports {
  std::chrono::steady_clock::time_point launched;
  bool first_frame = false;   // the milliseconds from launch to the first frame shown
  bool held_at_exit = false;  // the game's buttons still held when the game ends
};

struct PlayDevices {
  SDL_Window* window;
  SDL_Renderer* renderer;
  const ImageBank& art;
  const Fonts& fonts;
  SoundOutput& sound;
  // For the debug overlay: how long synthesis has taken, and whether the music was let go.
  const MusicLibrary& music;
  GamePads& pads;
  // The tests' controller, played at the game's steps; null: none.
  VirtualPad* virtual_pad = nullptr;
  // The tracks' tempos by sound id, which the beat's pulse follows.
  std::vector<double> tempos;
  PlayReports reports;
  // Where the player's attempts and best runs are kept across games; empty: nowhere.
  std::string progress_file;
  // Input played into the game from its first step on, beside the player's own; null: none.
  const InputScript* script = nullptr;
  // Where in the first room the game begins, already checked to be reachable; none: its start.
  std::optional<StartPoint> start;
  // Tells on standard output, a line each, what happens to the player and to the music.
  bool verbose = false;
};

// Plays a game from `first` until it quits or the window is closed: 0. When the world cannot go
// on (a room that cannot be read), it says so in one line on standard error and on screen;
// Backspace or the screen's BACK button begins a new game in the ruleset's first room (the
// menu), and closing the window there returns 2. A minimised or hidden window pauses the game
// and its music and sleeps until it shows again, on the pause screen.
int play(const Ruleset& rules, const RoomLibrary& rooms, const RoomLayout& first,
         PlayDevices& devices);

}  // namespace ritmo
