// What the desktop front end costs. A frame: the drawing of a 5,000-instance level built and
// rasterised by SDL's software renderer, against the least a program can do with SDL for the
// same picture (the same quads of one texture, submitted as one batch of geometry). A launch:
// the real game started without a display, from its start to its first frame shown, with its
// art drawn (its music is synthesised behind the menu, which does not wait for it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/image_bank.h"
#include "desktop/scene_renderer.h"
#include "kinds/kinds.h"
#include "look/interpolation.h"

extern char** environ;

namespace ritmo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kInstances = 5000;
constexpr double kSpacing = 8;  // between consecutive instances along the level, in pixels
constexpr double kScroll = 15;  // pixels per step, leftward
constexpr int kRows = 18;

// The software renderer on a picture of the view's size, and the game's art made for it.
struct Stage {
  SurfaceHandle target;
  RendererHandle renderer;
  Fonts fonts;
  ImageBank art;
  std::string error;

  Stage() {
    if (TTF_Init() != 0) {
      error = TTF_GetError();
      return;
    }
    target.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kViewWidth, kViewHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target) renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) {
      error = SDL_GetError();
      return;
    }
    fonts.open(kRegularFontPath, kBoldFontPath);
    if (!art.build(renderer.get(), fonts, &error)) renderer.reset();
  }
};

Stage& stage() {
  static Stage s;
  return s;
}

// The instances of a level as two consecutive steps: blocks, spikes and scenery in rows,
// either strung out along the level as rooms are (a few hundred in view), or all in view.
void level_steps(bool all_in_view, DrawList& previous, DrawList& current) {
  constexpr Image kImages[] = {Image::object206, Image::O_PICO_02, Image::O_DECO_02};
  previous.look.background_color = {40, 60, 140};
  previous.sprites.clear();
  for (int i = 0; i < kInstances; ++i) {
    Sprite s;
    s.image = id(kImages[i % 3]);
    s.x = all_in_view ? (i * 37) % (kViewWidth - 40) : i * kSpacing;
    s.y = (i % kRows) * 40.0;
    s.instance = static_cast<InstanceId>(i);
    previous.sprites.push_back(s);
  }
  current = previous;
  for (Sprite& s : current.sprites) s.x -= kScroll;
}

// The same quads as the frame's sprites, of one texture, in one call: two triangles each.
void bare_geometry(const DrawList& list, const ImageTexture& texture,
                   std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  vertices.clear(), indices.clear();
  const SDL_Color white{255, 255, 255, 255};
  for (const Sprite& s : list.sprites) {
    const auto x = static_cast<float>(s.x), y = static_cast<float>(s.y);
    const auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const int first = static_cast<int>(vertices.size());
    vertices.push_back({{x, y}, white, {0, 0}});
    vertices.push_back({{x + w, y}, white, {1, 0}});
    vertices.push_back({{x + w, y + h}, white, {1, 1}});
    vertices.push_back({{x, y + h}, white, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FrontFrame(benchmark::State& state) {
  Stage& st = stage();
  if (!st.renderer) {
    state.SkipWithError(("no software renderer: " + st.error).c_str());
    return;
  }
  SDL_Renderer* r = st.renderer.get();
  DrawList previous, current, shown;
  level_steps(state.range(0) != 0, previous, current);
  SceneRenderer scene(r, st.art);
  const ImageTexture& block = st.art.image(id(Image::object206));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bare_geometry(current, block, vertices, indices);

  double ours = 0, bare = 0;
  for (auto _ : state) {
    const auto began = Clock::now();
    interpolate(previous, current, 0.5, shown);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    scene.prepare(shown, SceneMoment{});
    scene.draw();
    // The software renderer rasterises the queued drawing when it is flushed.
    SDL_RenderFlush(r);
    const double frame = seconds_since(began);
    state.SetIterationTime(frame);
    ours += frame;

    const auto bare_began = Clock::now();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, block.texture.get(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    SDL_RenderFlush(r);
    bare += seconds_since(bare_began);
  }
  const auto n = static_cast<double>(state.iterations());
  state.SetLabel(state.range(0) ? "all in view" : "strung along the level");
  state.counters["sprites"] = static_cast<double>(current.sprites.size());
  state.counters["us_per_frame"] = ours / n * 1e6;
  state.counters["bare_sdl_us_per_frame"] = bare / n * 1e6;
  state.counters["ratio_to_bare_sdl"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_FrontFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game built beside this program.
std::string game_binary() {
  std::error_code fault;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", fault);
  return fault ? "" : (self.parent_path() / "ritmo").string();
}

struct Launch {
  double wall_ms = -1;  // from the spawn to the game's line, as seen from outside
  double game_ms = -1;  // what the game measured from its own start
  std::string error;
};

// Starts the game with no window anyone can see and a silent audio device (so that its music
// is still synthesised, competing with the menu for the cores), reads its first-frame line and
// ends it.
Launch launch_once(const std::string& binary) {
  Launch result;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, -1, "no pipe"};
  std::vector<std::string> env_text = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                       "RITMO_REPORT_FIRST_FRAME=1"};
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string arg0 = binary;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = -1;
  const auto began = Clock::now();
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return {-1, -1, "cannot start " + binary};
  }
  const std::string marker = "first frame shown after ";
  std::string said;
  pollfd wait_for{pipe_fds[0], POLLIN, 0};
  while (said.find(" ms\n", said.find(marker)) == std::string::npos && seconds_since(began) < 60) {
    if (poll(&wait_for, 1, 1000) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t at = said.find(marker);
  if (at != std::string::npos && said.find(" ms\n", at) != std::string::npos) {
    result.wall_ms = seconds_since(began) * 1e3;
    result.game_ms = std::stod(said.substr(at + marker.size()));
  } else {
    result.error = "no first frame: " + said;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(pipe_fds[0]);
  return result;
}

void BM_FrontLaunch(benchmark::State& state) {
  const std::string binary = game_binary();
  if (binary.empty() || access(binary.c_str(), X_OK) != 0) {
    state.SkipWithError("the game is not built beside this program");
    return;
  }
  double wall = 0, game = 0;
  for (auto _ : state) {
    const Launch launch = launch_once(binary);
    if (!launch.error.empty()) {
      state.SkipWithError(launch.error.c_str());
      break;
    }
    state.SetIterationTime(launch.wall_ms / 1e3);
    wall += launch.wall_ms, game += launch.game_ms;
  }
  if (state.error_occurred()) return;
  const auto n = static_cast<double>(state.iterations());
  state.counters["ms_to_first_frame"] = wall / n;
  state.counters["ms_inside_game"] = game / n;
}
BENCHMARK(BM_FrontLaunch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ritmo
