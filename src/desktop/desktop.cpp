#include "desktop/desktop.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>

#include "desktop/fonts.h"
#include "desktop/game_pads.h"
#include "desktop/image_bank.h"
#include "desktop/music_library.h"
#include "desktop/play_loop.h"
#include "desktop/sound.h"
#include "desktop/track_tempos.h"
#include "desktop/virtual_pad.h"
#include "game/game_rules.h"
#include "look/backgrounds.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "runtime/world.h"
#include "sim/input_script.h"
#include "text/file_text.h"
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

// The tests' controller, when RITMO_VIRTUAL_PAD names its script: `*attached` is then `pad`.
// False, with *error set, when the script cannot be read or the controller attached.
bool attach_virtual_pad(VirtualPad& pad, VirtualPad** attached, std::string* error) {
  const char* script_file = SDL_getenv("RITMO_VIRTUAL_PAD");
  if (!script_file || !*script_file) return true;
  *attached = &pad;
  std::string text;
  int error_number = 0;
  if (!read_file_text(script_file, &text, &error_number)) {
    *error = quoted_text(script_file) + ": " + read_fault(error_number);
    return false;
  }
  std::vector<PadPress> presses = parse_pad_script(text, script_file, error);
  return error->empty() && pad.attach(std::move(presses), error);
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
  GamePads pads;
  VirtualPad virtual_pad;
  VirtualPad* scripted_pad = nullptr;
  if (!attach_virtual_pad(virtual_pad, &scripted_pad, &error)) return fail(error);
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

  // No track is synthesised before the menu shows: that would hold up the first frame on a
  // machine of few cores, and in a process with a limit on its address space it would take the
  // memory that the display's driver needs (once refused, the driver does not recover).
  MusicLibrary music(options.assets_dir + "/music", std::cerr,
                     asked_for("RITMO_REPORT_SYNTHESIS") ? std::optional(launched) : std::nullopt);
  SoundOutput sound;
  const bool sound_open = sound.open(&error);
  if (!sound_open) std::cerr << "ritmo: no sound (" << error << "); playing in silence\n";

  WindowHandle window(SDL_CreateWindow("Ritmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kViewWidth, kViewHeight, SDL_WINDOW_RESIZABLE));
  if (!window) return fail(std::string("no display available (") + SDL_GetError() + ")");
  RendererHandle renderer = make_renderer(window.get());
  if (!renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  // The view keeps its shape in any window, with bars at the sides or above and below.
  SDL_RenderSetLogicalSize(renderer.get(), kViewWidth, kViewHeight);
  SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer.get());
  SDL_RenderPresent(renderer.get());

  ImageBank art;
  if (!art.build(renderer.get(), fonts, &error)) return fail(error);
  // A level that starts before its track is made waits for it (see SoundOutput::play).
  if (sound_open) {
    sound.load(music);
    music.start_background();
  }

  const PlayReports reports{launched, asked_for("RITMO_REPORT_FIRST_FRAME"),
                            asked_for("RITMO_REPORT_HELD")};
  PlayDevices devices{.window = window.get(),
                      .renderer = renderer.get(),
                      .art = art,
                      .fonts = fonts,
                      .sound = sound,
                      .music = music,
                      .pads = pads,
                      .virtual_pad = scripted_pad,
                      .tempos = track_tempos(options.assets_dir + "/music"),
                      .reports = reports,
                      .progress_file = options.progress_file,
                      .script = script ? &*script : nullptr,
                      .start = options.start,
                      .verbose = options.verbose};
  return play(rules, rooms, *first, devices);
}

}  // namespace ritmo
