// The desktop game end to end, as a player meets it: on a virtual X display the real binary
// opens its menu, a click on a level's button starts the level, holding Up plays it, Backspace
// leaves for the menu and Ctrl in a level quits with status 0. Then what the desktop does to a
// game: a window shrunk to one pixel or minimised, fonts that do not open, the pointer leaving
// the window with its button down, a room that cannot be played and a limit on memory. What is
// on screen is checked from screenshots of the whole display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_binary.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

// The address sanitizer reserves terabytes of shadow memory up front: a limit on the address
// space means nothing to a game built with it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a shell command and returns what it printed.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class Child {
 public:
  // Starts `argv` with `extra` added to the environment and its output going to `log`; `fd3`,
  // when given, is the child's descriptor 3.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
             const std::string& log, int fd3 = -1) {
    std::vector<std::string> env_text(extra);
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    std::vector<char*> env, args;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> arg_text(argv);
    for (std::string& a : arg_text) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  // The exit status, once the process has ended within `limit`.
  std::optional<int> wait_exit(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (Clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  pid_t pid() const { return pid_; }

  // Asks the process to end as a desktop session would; its exit status, if it ends in time.
  std::optional<int> terminate() {
    if (pid_ <= 0) return std::nullopt;
    kill(pid_, SIGTERM);
    return wait_exit(10s);
  }

  // Processor time used so far, user and system, in seconds.
  double cpu_seconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat(std::istreambuf_iterator<char>(in), {});
    const std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string field;
    // After the name: state, then ten fields before utime and stime.
    for (int i = 0; i < 11; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!wait_exit(2000ms)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~Child() { stop(); }

 private:
  pid_t pid_ = -1;
};

struct Screenshot {
  std::vector<unsigned char> rgb;
  bool valid() const { return rgb.size() == std::size_t(kWidth) * kHeight * 3; }
  const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * kWidth + x) * 3]; }
  int brightness(int x, int y) const { return (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3; }
};

// Share of pixels (on a coarse grid) that differ clearly between two screenshots.
double difference(const Screenshot& a, const Screenshot& b) {
  int differ = 0, total = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4, ++total) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
      if (d > 48) ++differ;
    }
  return double(differ) / total;
}

class DesktopE2E : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import", "convert"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    // Kept after a failure, for its screenshots and logs.
    dir_ = ritmo::made_dir(testing::TempDir() + "ritmo-e2e-");
    ASSERT_TRUE(start_display());
  }

  void TearDown() override {
    game_.stop();
    xvfb_.stop();
    // The screenshots and the game's output stay behind only when they explain a failure.
    if (!dir_.empty() && !HasFailure()) std::system(("rm -rf " + dir_).c_str());
  }

  // The server picks a display nobody uses and names it once it takes connections, so that
  // runs sharing the machine can never be given the same one.
  bool start_display() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    const bool started =
        xvfb_.start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                    {}, dir_ + "/xvfb.log", ready[1]);
    close(ready[1]);
    std::string number;
    for (auto until = Clock::now() + 20s; started && Clock::now() < until;) {
      pollfd p{ready[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(ready[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(ready[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  // Starts the game with `args` and `env` added, through `wrapper` when given (a command that
  // runs the rest of its line), and waits for its window: its X id, or empty.
  std::string launch(const std::vector<std::string>& args = {},
                     const std::vector<std::string>& env = {},
                     const std::vector<std::string>& wrapper = {}) {
    std::vector<std::string> argv(wrapper);
    argv.emplace_back(RITMO_BINARY);
    if (!args.empty()) argv.emplace_back("play");
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> environment{"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                                         // Under the sanitizers: SDL loads and unloads the
                                         // display's libraries at run time, and what they keep
                                         // until exit can no longer be traced to anyone. Leaks
                                         // of the game's own code are the other suites'
                                         // business.
                                         "ASAN_OPTIONS=detect_leaks=0", "RITMO_REPORT_SYNTHESIS=1"};
    environment.insert(environment.end(), env.begin(), env.end());
    if (!game_.start(argv, environment, dir_ + "/game.log")) return "";
    const std::string found = x("timeout 30 xdotool search --sync --name '^Ritmo$' | head -1");
    return found.substr(0, found.find('\n'));
  }

  // The music is synthesised behind the menu: a game that should be idle is idle only after.
  bool synthesis_over() {
    for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(100ms))
      if (log().find("ritmo: synthesis over after ") != std::string::npos) return true;
    return false;
  }

  // Takes screenshots until `seen` holds for one, for at most `limit`; the last one taken.
  template <class Seen>
  Screenshot wait_for(Seen seen, const std::string& name, std::chrono::seconds limit = 30s) {
    Screenshot s;
    for (auto until = Clock::now() + limit; Clock::now() < until && !seen(s);) s = shot(name);
    return s;
  }

  std::string x(const std::string& command) {
    return output_of("export DISPLAY=" + display_ + "; " + command);
  }

  Screenshot shot(const std::string& name) {
    const std::string png = dir_ + "/" + name + ".png";
    x("import -window root " + png + " 2>/dev/null");
    Screenshot s;
    const std::string raw = output_of("convert " + png + " -depth 8 rgb:- 2>/dev/null");
    s.rgb.assign(raw.begin(), raw.end());
    return s;
  }

  // The main menu is drawn: the green LIFE button at its place, and the dark menu behind it.
  static bool menu_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    const unsigned char* button = s.at(80, 180);
    const unsigned char* backdrop = s.at(640, 470);
    return button[1] > button[0] + 60 && button[1] > button[2] + 30 && backdrop[0] < 40 &&
           backdrop[1] < 40 && backdrop[2] < 60;
  }

  // LIFE is drawn: the white top edge of its floor runs across the whole view.
  static bool level_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    for (int x = 8; x < kWidth; x += 160)
      if (s.brightness(x, 601) < 200) return false;
    return true;
  }

  // The pause screen over the menu: the LIFE button dimmed, and the big white PAUSED in the band
  // between two rows of buttons, where the menu itself has nothing bright.
  static bool pause_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    const unsigned char* button = s.at(80, 180);
    if (!(button[1] > button[0] + 20 && button[1] < 110)) return false;
    return bright_pixels(s, 480, 284, 800, 298) > 100;
  }

  // The pause screen over LIFE: its floor dimmed, and the big white PAUSED above it.
  static bool level_paused(const Screenshot& s) {
    if (!s.valid() || level_shown(s)) return false;
    return s.brightness(8, 601) > 40 && bright_pixels(s, 480, 284, 800, 298) > 100;
  }

  // The fault screen: its red title over the dimmed room.
  static bool fault_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    int red = 0;
    for (int y = 240; y < 290; ++y)
      for (int x = 400; x < 880; ++x) red += s.at(x, y)[0] > 200 && s.at(x, y)[1] < 150;
    return red > 200;
  }

  // The fault screen's BACK button, by its fill beside the label.
  static bool back_button_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    const unsigned char* fill = s.at(552, 480);
    return fill[0] == 44 && fill[1] == 48 && fill[2] == 84;
  }

  static int bright_pixels(const Screenshot& s, int x0, int y0, int x1, int y1) {
    int bright = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) bright += s.brightness(x, y) > 180;
    return bright;
  }

  std::string log() {
    std::ifstream in(dir_ + "/game.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_, display_;
  Child xvfb_, game_;
};

TEST_F(DesktopE2E, MenuToLevelAndBackThenCtrlQuits) {
  const std::string w = launch();
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove --window " + w +
    " 1270 710");

  // The game draws its art before the menu first shows; its music follows behind the menu.
  const Screenshot menu = wait_for(menu_shown, "1-menu");
  ASSERT_TRUE(menu_shown(menu)) << "the menu never showed\n" << log();

  // LIFE's button acts while the left button is down over it.
  x("xdotool mousemove --window " + w +
    " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1; "
    "xdotool mousemove --window " +
    w + " 1270 710");
  x("xdotool keydown Up");
  // The level begins once its track is made, which on a busy machine may take a while.
  const Screenshot level = wait_for(level_shown, "2-level", 30s);
  x("xdotool keyup Up");
  EXPECT_TRUE(level_shown(level)) << "no level floor in " << dir_ << "/2-level.png";
  EXPECT_FALSE(menu_shown(level));
  EXPECT_GT(difference(menu, level), 0.3);

  x("xdotool key BackSpace");
  const Screenshot back = wait_for(menu_shown, "3-back", 10s);
  EXPECT_TRUE(menu_shown(back)) << "not back in the menu: " << dir_ << "/3-back.png";
  EXPECT_LT(difference(menu, back), 0.01);

  // Ctrl quits from a level (the menu has no level controller to hear it).
  x("xdotool mousemove --window " + w +
    " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1; "
    "xdotool mousemove --window " +
    w + " 1270 710");
  ASSERT_TRUE(level_shown(wait_for(level_shown, "4-level", 10s)))
      << "the level did not start again";
  x("xdotool key Control_L");
  const std::optional<int> status = game_.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << "the game did not quit on Ctrl\n" << log();
  EXPECT_EQ(*status, 0) << log();
}

// A window made tiny keeps the game going; a minimised one pauses it and its music and sleeps
// (a level cannot be played unseen), and comes back on the pause screen. Without a window
// manager nobody acts on a request to minimise, so the test then does what one does: unmaps
// the window.
TEST_F(DesktopE2E, WindowShrunkOrMinimisedComesBackDrawing) {
  struct Case {
    const char* name;
    std::string away, back;
    bool pauses;
  };
  const std::string w = launch();
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  const Case cases[] = {
      {"shrunk to one pixel", "xdotool windowsize " + w + " 1 1",
       "xdotool windowsize " + w + " 1280 720 windowmove " + w + " 0 0", false},
      {"minimised",
       "xdotool windowminimize " + w + "; sleep 0.3; xwininfo -id " + w +
           " | grep -q IsViewable && xdotool windowunmap " + w,
       "xdotool windowmap " + w + " windowmove " + w + " 0 0", true},
  };
  x("xdotool mousemove 1279 719");
  ASSERT_TRUE(menu_shown(wait_for(menu_shown, "0-menu"))) << "the menu never showed\n" << log();
  ASSERT_TRUE(synthesis_over()) << log();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::to_string(++n);
    x(c.away + "; sleep 0.5");
    const double cpu_before = game_.cpu_seconds();
    std::this_thread::sleep_for(1500ms);
    const double cpu_spent = game_.cpu_seconds() - cpu_before;
    ASSERT_FALSE(game_.wait_exit(0ms).has_value()) << "the game ended\n" << log();
    // Drawing the menu in software takes most of a core; sleeping, nearly nothing.
    if (c.pauses) {
      EXPECT_LT(cpu_spent, 0.3) << "busy while unseen";
    }
    x(c.back);
    if (c.pauses) {
      EXPECT_TRUE(pause_shown(wait_for(pause_shown, tag + "-paused", 10s)))
          << "no pause screen in " << dir_ << "/" << tag << "-paused.png";
      x("xdotool key --window " + w + " Escape");
    }
    EXPECT_TRUE(menu_shown(wait_for(menu_shown, tag + "-back", 10s)))
        << "the menu is not drawn again: " << dir_ << "/" << tag << "-back.png";
  }
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// The keyboard alone: Esc on the menu draws no pause screen, Tab focuses the first button (LIFE)
// and Enter opens it. A level whose window loses the focus waits on the pause screen, drawing
// nothing new and so costing next to no processor time, until Esc takes it up again.
TEST_F(DesktopE2E, KeyboardOpensALevelThatPausesWhenTheWindowLosesTheFocus) {
  const std::string w = launch({}, {"SDL_RENDER_DRIVER=software"});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
  ASSERT_TRUE(menu_shown(wait_for(menu_shown, "1-menu"))) << "the menu never showed\n" << log();
  x("xdotool key --window " + w + " Escape; sleep 0.5");
  const Screenshot esc = shot("2-esc");
  EXPECT_TRUE(menu_shown(esc)) << "the menu is covered: " << dir_ << "/2-esc.png";
  EXPECT_FALSE(pause_shown(esc)) << "a pause screen over the menu: " << dir_ << "/2-esc.png";

  x("xdotool key --window " + w + " Tab; sleep 0.3; xdotool key --window " + w + " Return");
  ASSERT_TRUE(level_shown(wait_for(level_shown, "3-level", 30s)))
      << "Tab and Enter did not open LIFE: " << dir_ << "/3-level.png\n"
      << log();

  std::string root = x("xwininfo -root | awk '/Window id/ {print $4}'");
  root = root.substr(0, root.find('\n'));
  ASSERT_TRUE(synthesis_over()) << log();
  x("xdotool windowfocus " + root);
  const Screenshot paused = wait_for(level_paused, "4-paused", 10s);
  EXPECT_TRUE(level_paused(paused)) << "no pause screen in " << dir_ << "/4-paused.png";
  std::this_thread::sleep_for(500ms);
  const double cpu_before = game_.cpu_seconds();
  std::this_thread::sleep_for(1500ms);
  // Drawing the level in software takes most of a core; the same frame not drawn again, almost
  // nothing.
  EXPECT_LT(game_.cpu_seconds() - cpu_before, 0.3) << "busy on the pause screen";

  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool key --window " + w +
    " Escape");
  EXPECT_TRUE(level_shown(wait_for(level_shown, "5-resumed", 10s)))
      << "Esc did not resume: " << dir_ << "/5-resumed.png";
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// A font that does not open costs one line naming the file; the menu is drawn all the same,
// its labels written with the other face or the built-in bitmap font.
TEST_F(DesktopE2E, FontThatDoesNotOpenLeavesTheGameRunning) {
  const std::string noise = dir_ + "/noise.ttf", cut = dir_ + "/cut.ttf";
  {
    std::ofstream out(noise, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
  }
  {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::string head(3000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(cut, std::ios::binary) << head.substr(0, static_cast<std::size_t>(in.gcount()));
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {"regular face missing", {"--font", dir_ + "/missing.ttf"}, dir_ + "/missing.ttf"},
      {"bold face cut short", {"--bold-font", cut}, cut},
      {"both faces not a font", {"--font", noise, "--bold-font", noise}, noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(launch(c.args).empty()) << "no window\n" << log();
    x("xdotool mousemove 1279 719");
    const Screenshot menu = wait_for(menu_shown, "font");
    EXPECT_TRUE(menu_shown(menu)) << "the menu never showed\n" << log();
    // The white label in the middle of LIFE's button.
    EXPECT_GT(bright_pixels(menu, 160, 156, 320, 180), 40) << "no label on LIFE's button";
    std::vector<std::string> faults;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
      if (line.find("font") != std::string::npos) faults.push_back(line);
    ASSERT_EQ(faults.size(), 1u) << log();
    EXPECT_NE(faults[0].find(c.named), std::string::npos) << faults[0];
    EXPECT_EQ(game_.terminate(), 0) << log();
  }
}

// The left button pressed in the window and let go elsewhere: SDL holds the pointer while a
// button is down, so the release still arrives; losing the focus lets go of it like a key. The
// game reports what it still holds at exit.
TEST_F(DesktopE2E, PointerReleasedOutsideTheWindowLetsGo) {
  struct Case {
    const char* name;
    std::string then;
    std::string held;
  };
  std::string root = x("xwininfo -root | awk '/Window id/ {print $4}'");
  root = root.substr(0, root.find('\n'));
  const Case cases[] = {
      {"held in the window", "", "Mouse"},
      {"released outside the window", "xdotool mousemove 1000 600 mouseup 1", "none"},
      {"focus lost while held", "xdotool windowfocus " + root, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string w = launch({}, {"RITMO_REPORT_HELD=1"});
    ASSERT_FALSE(w.empty()) << "no window\n" << log();
    ASSERT_TRUE(menu_shown(wait_for(menu_shown, "pointer"))) << "no menu\n" << log();
    // A smaller window, so that there is screen outside it.
    x("xdotool windowsize " + w + " 640 360 windowmove " + w + " 0 0; sleep 0.3");
    // The bottom right corner of the menu, where nothing answers a click.
    // Long enough for a loaded machine to have taken each event before the next.
    x("xdotool mousemove --window " + w + " 635 355 mousedown 1; sleep 1");
    if (!c.then.empty()) x(c.then + "; sleep 1");
    EXPECT_EQ(game_.terminate(), 0) << log();
    x("xdotool mouseup 1");
    EXPECT_NE(log().find("held at exit: " + c.held + "\n"), std::string::npos) << log();
  }
}

// A room that cannot be read, opened from the menu: the fault screen says so, and Backspace or a
// click on its BACK button leads back to the menu, where the game goes on (and the room still
// cannot be played).
TEST_F(DesktopE2E, RoomThatCannotBePlayedLeadsBackToTheMenu) {
  const std::string rooms = dir_ + "/rooms";
  std::filesystem::copy(RITMO_ASSETS_DIR "/rooms", rooms);
  std::ofstream(rooms + "/LIFE.tmj", std::ios::trunc) << "{\"width\": 400, \"layers\": [";
  const std::string w = launch({"--rooms", rooms});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  struct Case {
    const char* name;
    std::string back;
  };
  const Case cases[] = {
      {"Backspace", "xdotool key BackSpace"},
      {"BACK clicked",
       "xdotool mousemove --window " + w + " 640 498 mousedown 1; sleep 0.1; xdotool mouseup 1"},
  };
  x("xdotool mousemove --window " + w + " 1270 710");
  ASSERT_TRUE(menu_shown(wait_for(menu_shown, "0-menu"))) << "the menu never showed\n" << log();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::to_string(++n);
    x("xdotool mousemove --window " + w + " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1; " +
      "xdotool mousemove --window " + w + " 1270 710");
    const Screenshot fault = wait_for(fault_shown, tag + "-fault", 10s);
    ASSERT_TRUE(fault_shown(fault)) << "no fault screen in " << dir_ << "/" << tag << "-fault.png\n"
                                    << log();
    EXPECT_TRUE(back_button_shown(fault))
        << "no BACK button in " << dir_ << "/" << tag << "-fault.png";
    x(c.back);
    EXPECT_TRUE(menu_shown(wait_for(menu_shown, tag + "-back", 10s)))
        << "not back in the menu: " << dir_ << "/" << tag << "-back.png";
  }
  EXPECT_NE(log().find("LIFE.tmj"), std::string::npos) << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// Under a limit on its address space the game cannot have a thread for every track nor the
// memory to synthesise them all: it draws its menu all the same and goes on in silence, saying
// so in one line, and its levels start without waiting for the music. The virtual display's OpenGL
// is a software rasteriser that itself needs more than the limit leaves (and then crashes inside
// the driver), so SDL draws without it here, and the limit falls on the game's own memory.
TEST_F(DesktopE2E, MemoryLimitLeavesTheGameInSilence) {
  if (kAddressSanitizer) GTEST_SKIP() << "a limit on the address space means nothing under ASan";
  if (!on_path("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  const std::string w = launch({}, {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"},
                               {"prlimit", "--as=550000000", "--"});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  x("xdotool mousemove --window " + w + " 1270 710");
  EXPECT_TRUE(menu_shown(wait_for(menu_shown, "menu"))) << "the menu never showed\n" << log();
  // The music is synthesised behind the menu, so the line may come after it.
  const auto music_lines = [&] {
    std::vector<std::string> music;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
      if (line.find("music") != std::string::npos) music.push_back(line);
    return music;
  };
  std::vector<std::string> music = music_lines();
  for (auto until = Clock::now() + 20s; music.empty() && Clock::now() < until;
       music = music_lines())
    std::this_thread::sleep_for(100ms);
  ASSERT_EQ(music.size(), 1u) << log();
  EXPECT_EQ(music[0], "ritmo: not enough memory for the music; playing in silence");
  // A level does not wait for a track that was let go.
  x("xdotool mousemove --window " + w + " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1");
  EXPECT_TRUE(level_shown(wait_for(level_shown, "level", 10s))) << "the level did not start";
  EXPECT_EQ(game_.terminate(), 0) << log();
}

}  // namespace
