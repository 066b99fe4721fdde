#include "desktop/desktop.h"

#include <sys/resource.h>

#include <chrono>
#include <future>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "desktop/fonts.h"
#include "desktop/image_bank.h"
#include "desktop/music_library.h"
#include "desktop/play_loop.h"
#include "desktop/run_aside.h"
#include "desktop/sound.h"
#include "game/game_rules.h"
#include "look/backgrounds.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "runtime/world.h"
#include "sim/input_script.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

int fail(const std::string& message) {
  std::cerr << "ritmo: " << message << '\n';
  return 2;
}

// SDL and SDL_ttf for the lifetime of the game; shut down on every way out.
struct SdlLibraries {
  bool video = false, ttf = false;
  ~SdlLibraries() {
    if (ttf) TTF_Quit();
    if (video) SDL_Quit();
  }
};

// The video drivers worth trying here: the windowing systems this session says it has. SDL
// would otherwise fall back to drawing off screen, a window nobody can see.
std::string display_drivers() {
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER"); chosen && *chosen) return chosen;
  std::string drivers;
  if (const char* w = SDL_getenv("WAYLAND_DISPLAY"); w && *w) drivers = "wayland";
  if (const char* x = SDL_getenv("DISPLAY"); x && *x) drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

bool asked_for(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value && std::string_view(value) != "0";
}

RendererHandle make_renderer(SDL_Window* window) {
  RendererHandle r(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!r) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  return r;
}

// Under a limit on the address space the display's driver shares it with the music, and once
// refused it does not recover (it may even end the process): there the music waits until the
// renderer is made.
bool address_space_limited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

std::future<MusicLibrary> start_music(const std::string& assets_dir) {
  return run_aside([dir = assets_dir + "/music"] { return load_music(dir); });
}

// The pictures come before the music: when they cannot all be made (for want of memory, in the
// game or in the renderer) while the music is still being synthesised, the game waits for the
// music, lets it go and makes them once more.
bool draw_art(ImageBank& art, SDL_Renderer* renderer, const Fonts& fonts,
              std::future<MusicLibrary>& coming, MusicLibrary& music, std::string* error) {
  try {
    if (art.build(renderer, fonts, error)) return true;
  } catch (const std::bad_alloc&) {
    if (!coming.valid()) throw;
  }
  if (!coming.valid()) return false;
  music = coming.get();
  music.let_go_for_memory();
  return art.build(renderer, fonts, error);
}

// The room file when one is given, else the room of the game by name. Null, with the one line
// that says why in *error, when it cannot be had.
const RoomLayout* first_room(const DesktopOptions& options, const Ruleset& rules, RoomCache& rooms,
                             std::string* error) {
  if (options.room_file.empty()) {
    const RoomLayout* found = rooms.find(options.start_room, error);
    if (!found) *error = "cannot start room " + quoted_text(options.start_room) + ": " + *error;
    return found;
  }
  RoomRead read = read_room_file(options.room_file, rules);
  if (!read.room) {
    *error = read.error;
    return nullptr;
  }
  return &rooms.add(std::move(*read.room));
}

}  // namespace

int run_desktop(const DesktopOptions& options) {
  const auto launched = std::chrono::steady_clock::now();
  const Ruleset& rules = game_rules();
  const FolderRoomSource folder(options.rooms_dir);
  RoomCache rooms(folder, rules);
  std::string error;
  const RoomLayout* first = first_room(options, rules, rooms, &error);
  if (!first) return fail(error);
  std::optional<InputScript> script;
  if (!options.input_file.empty()) {
    script = read_input_script(options.input_file);
    if (!script->error.empty()) return fail(script->error);
  }

  SdlLibraries sdl;
  // A click that focuses the window also counts in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const std::string drivers = display_drivers();
  if (drivers.empty())
    return fail("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display available (") + SDL_GetError() + ")");
  sdl.video = true;
  if (SDL_GetNumVideoDisplays() < 1)
    return fail(std::string("no display available (") + SDL_GetError() + ")");
  if (TTF_Init() != 0) return fail(std::string("cannot start the font library: ") + TTF_GetError());
  sdl.ttf = true;
  Fonts fonts;
  for (const std::string& fault : fonts.open(
           options.regular_font.empty() ? default_font_file(kRegularFontPath, options.assets_dir)
                                        : options.regular_font,
           options.bold_font.empty() ? default_font_file(kBoldFontPath, options.assets_dir)
                                     : options.bold_font))
    std::cerr << "ritmo: " << fault << "; writing with another font\n";

  // Music is synthesised on worker threads while the window is made and the art drawn here.
  SoundOutput sound;
  const bool sound_open = sound.open(&error);
  if (!sound_open) std::cerr << "ritmo: no sound (" << error << "); playing in silence\n";
  std::future<MusicLibrary> coming;
  if (sound_open && !address_space_limited()) coming = start_music(options.assets_dir);

  WindowHandle window(SDL_CreateWindow("Ritmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kViewWidth, kViewHeight, SDL_WINDOW_RESIZABLE));
  if (!window) return fail(std::string("no display available (") + SDL_GetError() + ")");
  RendererHandle renderer = make_renderer(window.get());
  if (!renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  if (sound_open && !coming.valid()) coming = start_music(options.assets_dir);  // under a limit
  // The view keeps its shape in any window, with bars at the sides or above and below.
  SDL_RenderSetLogicalSize(renderer.get(), kViewWidth, kViewHeight);
  SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer.get());
  SDL_RenderPresent(renderer.get());

  ImageBank art;
  MusicLibrary music;
  if (!draw_art(art, renderer.get(), fonts, coming, music, &error)) return fail(error);
  if (coming.valid()) music = coming.get();
  for (const std::string& fault : music.faults)
    std::cerr << "ritmo: " << fault << " (that track stays silent)\n";
  if (music.short_of_memory)
    std::cerr << "ritmo: not enough memory for the music; playing in silence\n";
  sound.load(std::move(music.tracks));

  const PlayReports reports{launched, asked_for("RITMO_REPORT_FIRST_FRAME"),
                            asked_for("RITMO_REPORT_HELD")};
  PlayDevices devices{.window = window.get(),
                      .renderer = renderer.get(),
                      .art = art,
                      .fonts = fonts,
                      .sound = sound,
                      .music_seconds = music.seconds_spent,
                      .music_short_of_memory = music.short_of_memory,
                      .reports = reports,
                      .progress_file = options.progress_file,
                      .script = script ? &*script : nullptr,
                      .start = options.start,
                      .verbose = options.verbose};
  return play(rules, rooms, *first, devices);
}

}  // namespace ritmo
