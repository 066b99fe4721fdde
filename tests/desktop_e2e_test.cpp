// The desktop game end to end, as a player meets it: on a virtual X display the real binary
// opens its menu, a click on a level's button starts the level, holding Up plays it, Backspace
// leaves for the menu and Ctrl in a level quits with status 0. What is on screen is checked from
// screenshots of the whole display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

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
  // Starts `argv` with `extra` added to the environment and its output going to `log`.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
             const std::string& log) {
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
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    dir_ = testing::TempDir() + "ritmo-e2e-" + std::to_string(getpid());
    ASSERT_EQ(system(("mkdir -p " + dir_).c_str()), 0);
    ASSERT_TRUE(start_display());
  }

  void TearDown() override {
    game_.stop();
    xvfb_.stop();
    // The screenshots and the game's output stay behind only when they explain a failure.
    if (!dir_.empty() && !HasFailure()) std::system(("rm -rf " + dir_).c_str());
  }

  bool start_display() {
    // A display number of our own: several runs may share the machine.
    for (int n = 77; n < 99; ++n) {
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0 ||
          access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
        continue;
      display_ = ":" + std::to_string(n);
      if (!xvfb_.start({"Xvfb", display_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
                       dir_ + "/xvfb.log"))
        return false;
      // The server is ready once its socket is there, unless another run took the display
      // first: then this server gives up at once.
      for (auto until = Clock::now() + 10s; Clock::now() < until;) {
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) {
          if (!xvfb_.wait_exit(300ms)) return true;
          break;
        }
        std::this_thread::sleep_for(50ms);
      }
      xvfb_.stop();
    }
    return false;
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

  std::string log() {
    std::ifstream in(dir_ + "/game.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_, display_;
  Child xvfb_, game_;
};

TEST_F(DesktopE2E, MenuToLevelAndBackThenCtrlQuits) {
  ASSERT_TRUE(game_.start({RITMO_BINARY},
                          {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                           // Under the sanitizers: SDL loads and unloads the display's
                           // libraries at run time, and what they keep until exit can no longer
                           // be traced to anyone. Leaks of the game's own code are the other
                           // suites' business.
                           "ASAN_OPTIONS=detect_leaks=0"},
                          dir_ + "/game.log"));
  const std::string window = x("timeout 30 xdotool search --sync --name '^Ritmo$' | head -1");
  ASSERT_FALSE(window.empty()) << "no window\n" << log();
  const std::string w = window.substr(0, window.find('\n'));
  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove --window " + w +
    " 1270 710");

  // The game draws its art and synthesises its music before the menu first shows.
  Screenshot menu;
  for (auto until = Clock::now() + 30s; Clock::now() < until && !menu_shown(menu);)
    menu = shot("1-menu");
  ASSERT_TRUE(menu_shown(menu)) << "the menu never showed\n" << log();

  // LIFE's button acts while the left button is down over it.
  x("xdotool mousemove --window " + w +
    " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1; "
    "xdotool mousemove --window " +
    w + " 1270 710");
  x("xdotool keydown Up; sleep 1");
  const Screenshot level = shot("2-level");
  x("xdotool keyup Up");
  EXPECT_TRUE(level_shown(level)) << "no level floor in " << dir_ << "/2-level.png";
  EXPECT_FALSE(menu_shown(level));
  EXPECT_GT(difference(menu, level), 0.3);

  x("xdotool key BackSpace; sleep 0.5");
  const Screenshot back = shot("3-back");
  EXPECT_TRUE(menu_shown(back)) << "not back in the menu: " << dir_ << "/3-back.png";
  EXPECT_LT(difference(menu, back), 0.01);

  // Ctrl quits from a level (the menu has no level controller to hear it).
  x("xdotool mousemove --window " + w +
    " 240 168 mousedown 1; sleep 0.1; xdotool mouseup 1; "
    "sleep 0.5; xdotool key Control_L");
  const std::optional<int> status = game_.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << "the game did not quit on Ctrl\n" << log();
  EXPECT_EQ(*status, 0) << log();
}

}  // namespace
