// The desktop game end to end, as a player meets it: on a virtual X display the real binary
// opens its menu, a click on a level's button starts the level, holding Up plays it, Backspace
// leaves for the menu and Ctrl in a level quits with status 0. LIFE is finished from its stored
// input, through a stall, and practice goes back to its checkpoint, with the music in step
// after both; the pause screen's buttons answer the mouse and the keyboard. Then what the
// desktop does to a game: a window shrunk to one pixel or minimised, fonts that do not open, the
// pointer leaving the window with its button down, a room that cannot be played and a limit on
// memory. What is on screen is checked from screenshots of the whole display, and what happens
// in the game from the lines `--verbose` writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// A client of the X display that holds it to itself for a while, as a screen locker or a
// window manager can: every other client's request that needs an answer waits until it lets
// go. The game's drawing then stalls while its sound plays on. Spoken in the X protocol's own
// bytes, so that no X library is needed for it.
class DisplayHold {
 public:
  explicit DisplayHold(const std::string& display) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::snprintf(at.sun_path, sizeof at.sun_path, "/tmp/.X11-unix/X%s", display.c_str() + 1);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return;
    // Little-endian, protocol 11.0, no authorisation: the test's server asks for none.
    const unsigned char hello[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char head[8];
    if (!send_all(hello, sizeof hello) || !read_all(head, sizeof head) || head[0] != 1) return;
    std::vector<unsigned char> rest(std::size_t(head[6] | head[7] << 8) * 4);
    connected_ = read_all(rest.data(), rest.size());
  }
  ~DisplayHold() {
    if (fd_ >= 0) close(fd_);  // a grab ends with its client's connection
  }
  bool connected() const { return connected_; }
  // GrabServer or UngrabServer, then a round trip, so that it has taken effect on return.
  bool hold(bool on) {
    const unsigned char request[4] = {static_cast<unsigned char>(on ? 36 : 37), 0, 1, 0};
    const unsigned char focus[4] = {43, 0, 1, 0};  // GetInputFocus, which is answered
    unsigned char reply[32];
    return send_all(request, 4) && send_all(focus, 4) && read_all(reply, sizeof reply);
  }

 private:
  bool send_all(const unsigned char* bytes, std::size_t n) {
    return write(fd_, bytes, n) == static_cast<ssize_t>(n);
  }
  bool read_all(unsigned char* bytes, std::size_t n) {
    for (std::size_t got = 0; got < n;) {
      const ssize_t r = read(fd_, bytes + got, n - got);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  int fd_ = -1;
  bool connected_ = false;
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
    // A search can trip over the window of a game that has just ended, and give up: once more.
    std::string found;
    for (int tries = 0; tries < 3 && found.empty(); ++tries)
      found = x("timeout 30 xdotool search --sync --name '^Ritmo$' 2>/dev/null | head -1");
    return found.substr(0, found.find('\n'));
  }

  // The music is synthesised behind the menu: a game that should be idle is idle only after.
  bool synthesis_over() {
    for (auto until = Clock::now() + 60s; Clock::now() < until; std::this_thread::sleep_for(100ms))
      if (log().find("ritmo: synthesis over after ") != std::string::npos) return true;
    return false;
  }

  // Takes screenshots until `seen` holds for one, for at most `limit`; the last one taken. The
  // default leaves room for a level that must first make its track, which takes seconds under
  // the sanitizers on a busy machine.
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

  // The info room's calibration button in its corner: the front end's button fill beside its label
  // (the pointer is kept off it).
  static bool info_calibrate_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    const unsigned char* fill = s.at(910, 680);
    return fill[0] == 44 && fill[1] == 48 && fill[2] == 84;
  }

  // The pause screen's own drawing: the big white PAUSED, and the RESUME button's fill beside its
  // label (the pointer is kept off it).
  static bool pause_buttons_shown(const Screenshot& s) {
    const unsigned char* fill = s.at(470, 200);
    return fill[0] == 44 && fill[1] == 48 && fill[2] == 84 &&
           bright_pixels(s, 520, 105, 760, 140) > 300;
  }

  // The pause screen over the menu: the LIFE button dimmed around it.
  static bool pause_shown(const Screenshot& s) {
    if (!s.valid()) return false;
    const unsigned char* button = s.at(80, 180);
    return button[1] > button[0] + 20 && button[1] < 110 && pause_buttons_shown(s);
  }

  // The pause screen over LIFE: its floor dimmed.
  static bool level_paused(const Screenshot& s) {
    if (!s.valid() || level_shown(s)) return false;
    return s.brightness(8, 601) > 40 && pause_buttons_shown(s);
  }

  // The level-complete screen over the restarted level: its big white title where the level has
  // nothing bright, over the dimmed floor.
  static bool finish_shown(const Screenshot& s) {
    if (!s.valid() || level_shown(s)) return false;
    return bright_pixels(s, 300, 262, 980, 300) > 2000;
  }

  // The thin bar of the run along the top: lit well past the level's start.
  static bool run_bar_past_start(const Screenshot& s) {
    return s.valid() && s.brightness(60, 1) > 150;
  }

  // A line of the level's best just under LIFE's button, where the menu has nothing bright.
  static bool best_under_life(const Screenshot& s) {
    return s.valid() && bright_pixels(s, 180, 194, 300, 210) > 60;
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

  // The avatar's yellow face in its column: the lowest row of it, or -1 when it is not there.
  static int avatar_bottom(const Screenshot& s) {
    if (!s.valid()) return -1;
    int bottom = -1;
    for (int y = 300; y < 610; ++y)
      for (int x = 300; x < 380; ++x) {
        const unsigned char* p = s.at(x, y);
        if (p[0] > 200 && p[1] > 130 && p[1] < 220 && p[2] < 80) bottom = y;
      }
    return bottom;
  }
  // On the floor, its face ends just above the floor's edge (row 601); in a jump, well above.
  static bool avatar_on_floor(const Screenshot& s) { return avatar_bottom(s) > 585; }
  static bool avatar_in_the_air(const Screenshot& s) {
    const int bottom = avatar_bottom(s);
    return bottom > 0 && bottom < 570;
  }

  std::string log() {
    std::ifstream in(dir_ + "/game.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Waits for a line of the game's output, from the `from`th on, that holds `text`; its number,
  // or none after `limit`.
  std::optional<std::size_t> wait_for_line(const std::string& text, std::size_t from = 0,
                                           std::chrono::seconds limit = 20s) {
    for (auto until = Clock::now() + limit;; std::this_thread::sleep_for(50ms)) {
      const std::vector<std::string> lines = log_lines();
      for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
      if (Clock::now() > until || game_.wait_exit(0ms)) return std::nullopt;
    }
  }

  // The number just after `text` in line `at`; NaN when the line does not hold it.
  double number_after(std::size_t at, const std::string& text) {
    const std::vector<std::string> lines = log_lines();
    const std::size_t found = at < lines.size() ? lines[at].find(text) : std::string::npos;
    if (found == std::string::npos) return NAN;
    const char* begin = lines[at].c_str() + found + text.size();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end == begin ? NAN : value;
  }

  // The game started in LIFE with `script` played from its first step, telling what happens.
  std::string launch_life(const std::string& script, const std::vector<std::string>& env = {}) {
    const std::string w = launch({"--start", "LIFE", "--input", script, "--verbose"}, env);
    if (!w.empty())
      x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
    return w;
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
  ASSERT_TRUE(level_shown(wait_for(level_shown, "4-level"))) << "the level did not start again";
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
    const Screenshot fault = wait_for(fault_shown, tag + "-fault");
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
  EXPECT_TRUE(level_shown(wait_for(level_shown, "level"))) << "the level did not start";
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// LIFE played from its stored input, as the simulator plays it, is won at the first attempt,
// and its finish is drawn over the restarted level until a click leaves it. Midway another
// client holds the display for a second: the game's drawing waits while its music plays on, the
// world lets most of that time go, and the music is put back where the world is; from there it
// stays in step to the finish. The drift is the mixer's place in the track less the world's, told
// before and after it is made up for, and at the finish.
TEST_F(DesktopE2E, LifeIsWonFromItsStoredInputWithTheMusicInStepAfterAStall) {
  const std::string w =
      launch_life(RITMO_ASSETS_DIR "/replays/LIFE.txt", {"SDL_RENDER_DRIVER=software"});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  ASSERT_TRUE(level_shown(wait_for(level_shown, "1-level", 20s))) << log();
  std::this_thread::sleep_for(3s);

  DisplayHold hold(display_);
  ASSERT_TRUE(hold.connected());
  ASSERT_TRUE(hold.hold(true));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(hold.hold(false));
  // Screenshots hold the display too, for a moment: the stall wanted is the long one.
  std::optional<std::size_t> stall;
  for (std::size_t from = 0; (stall = wait_for_line("stall: ", from)); from = *stall + 1)
    if (number_after(*stall, "stall: ") >= 0.5) break;
  ASSERT_TRUE(stall) << "no stall of half a second or more\n" << log();
  const std::optional<std::size_t> before = wait_for_line("ms from the world before", *stall);
  const std::optional<std::size_t> after = wait_for_line("ms from the world after a stall", *stall);
  ASSERT_TRUE(before && after) << log();
  const double ms_before = number_after(*before, "music "),
               ms_after = number_after(*after, "music ");
  std::cout << "music after a " << number_after(*stall, "stall: ") << " s stall: " << ms_before
            << " ms from the world, " << ms_after << " ms once put back\n";
  EXPECT_GT(ms_before, 300) << "the stall did not put the music ahead of the world";
  EXPECT_LT(std::fabs(ms_after), 100) << log();

  const std::optional<std::size_t> won =
      wait_for_line("level complete: LIFE in 1 attempt, ", *after, 150s);
  ASSERT_TRUE(won) << log();
  // The finish is shown for a moment only: its screenshot first. The line is written before the
  // finish is drawn, which on a loaded machine can take a few frames more.
  const Screenshot finish = wait_for(finish_shown, "2-finish", 10s);
  x("xdotool mousemove --window " + w + " 640 360 click 1 mousemove 1279 719");
  // From the stall to the finish the music is kept within a frame of the world. SDL's dummy driver
  // takes the sound at its own pace (a buffer each whole millisecond, a little faster than the
  // sound plays), which the game keeps putting right; the bound is generous for a loaded
  // machine, the figures are printed.
  const std::optional<std::size_t> at_end = wait_for_line("ms from the world at the end", *won, 5s);
  ASSERT_TRUE(at_end) << log();
  const std::optional<std::size_t> opened = wait_for_line("audio buffer ");
  ASSERT_TRUE(opened) << log();
  const double buffer = number_after(*opened, "audio buffer ");
  const double drift = number_after(*at_end, "music "), worst = number_after(*at_end, "end, ");
  std::cout << "music drift to LIFE's finish: " << drift << " ms at the end, " << worst
            << " ms at most, put back " << number_after(*at_end, "put back ") << " times, with a "
            << buffer << "-frame buffer, " << number_after(*opened, "latency about ") << " ms\n";
  EXPECT_GE(buffer, 512) << log();
  EXPECT_LE(buffer, 1024) << "the dummy device takes any buffer, the smallest tried\n" << log();
  EXPECT_LT(std::fabs(drift), 100) << log();
  EXPECT_LT(worst, 100) << log();
  EXPECT_TRUE(finish_shown(finish)) << "no finish in " << dir_ << "/2-finish.png";
  EXPECT_TRUE(wait_for_line("finish left", *won, 5s)) << "a click did not leave the finish\n"
                                                      << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// Practice, turned on from the pause screen with the keyboard: a death goes back at once to the
// last checkpoint (placed with C, or by the game itself), not to the level's start, with no
// attempt counted; with that one removed (X), to the one before, and the music follows the
// world back.
TEST_F(DesktopE2E, PracticeDeathGoesBackToTheCheckpointWithTheMusic) {
  // LIFE's stored input up to its fifth jump: the avatar dies a few seconds later.
  const std::string script = dir_ + "/first-jumps.txt";
  {
    std::ifstream in(RITMO_ASSETS_DIR "/replays/LIFE.txt");
    std::ofstream out(script);
    for (std::string line; std::getline(in, line);)
      if (line.empty() || line[0] == '#' || std::stoi(line) <= 300) out << line << '\n';
  }
  const std::string w = launch_life(script);
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  ASSERT_TRUE(level_shown(wait_for(level_shown, "1-level", 20s))) << log();
  x("xdotool key --window " + w + " Escape");
  ASSERT_TRUE(level_paused(wait_for(level_paused, "2-paused", 10s))) << log();
  // RESUME, RESTART, then PRACTICE.
  x("xdotool key --window " + w + " Down; sleep 0.2; xdotool key --window " + w +
    " Tab; sleep 0.2; xdotool key --window " + w + " Return");
  const std::optional<std::size_t> on = wait_for_line("practice on", 0, 10s);
  ASSERT_TRUE(on) << log();
  x("xdotool key --window " + w + " Escape; sleep 1; xdotool key --window " + w + " c");
  ASSERT_TRUE(wait_for_line("checkpoint at frame", *on, 10s)) << log();

  // Back at the checkpoint placed last, part of the way along the level.
  const std::string back = "back to the checkpoint at frame ";
  const std::optional<std::size_t> returned = wait_for_line(back, *on, 30s);
  ASSERT_TRUE(returned) << log();
  const Screenshot after = shot("3-returned");
  std::vector<double> placed;
  for (std::size_t i = *on; i < *returned; ++i)
    if (const double f = number_after(i, "checkpoint at frame "); !std::isnan(f))
      placed.push_back(f);
  ASSERT_GE(placed.size(), 2u) << log();
  EXPECT_EQ(number_after(*returned, back), placed.back()) << log();
  EXPECT_GT(placed.back(), 30) << log();
  EXPECT_TRUE(level_shown(after) && run_bar_past_start(after))
      << "not back in the level, part of the way along: " << dir_ << "/3-returned.png";

  // With the last checkpoint removed, the next death goes back to the one before, a couple of
  // seconds earlier, and the music with it.
  x("xdotool key --window " + w + " x");
  const std::optional<std::size_t> removed = wait_for_line("checkpoint removed", *returned, 10s);
  ASSERT_TRUE(removed) << log();
  const std::optional<std::size_t> further = wait_for_line(
      back + std::to_string(static_cast<int>(placed[placed.size() - 2])) + " ", *removed, 20s);
  ASSERT_TRUE(further) << log();
  const std::optional<std::size_t> put_back =
      wait_for_line("ms from the world after a return to a checkpoint", *further, 10s);
  ASSERT_TRUE(put_back) << log();
  const double ms_before = number_after(*further + 1, "music ");
  const double ms_after = number_after(*put_back, "music ");
  std::cout << "music after a return to frame " << placed[placed.size() - 2] << ": " << ms_before
            << " ms from the world, " << ms_after << " ms once put back\n";
  EXPECT_GT(ms_before, 1000) << "the world did not go back seconds before the music\n" << log();
  EXPECT_LT(std::fabs(ms_after), 100) << log();
  EXPECT_EQ(log().find("attempt 2"), std::string::npos) << "practice counted an attempt\n" << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// A game controller, SDL's virtual one attached as a plugged-in controller: any face button is
// a jump in LIFE, and Start pauses, the pause screen naming the controller. The avatar stands on
// the floor until the button goes down (LIFE's first obstacle comes later), then leaves it.
TEST_F(DesktopE2E, ControllerFaceButtonJumpsAndStartPauses) {
  for (const char* face : {"a", "x"}) {
    SCOPED_TRACE(face);
    const std::string pad = dir_ + "/pad.txt";
    std::ofstream(pad) << "60 " << face << " down\n100 " << face << " up\n160 start down\n"
                       << "163 start up\n";
    const std::string w = launch({"--start", "LIFE", "--verbose"},
                                 {"RITMO_VIRTUAL_PAD=" + pad, "SDL_RENDER_DRIVER=software"});
    ASSERT_FALSE(w.empty()) << "no window\n" << log();
    x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
    EXPECT_TRUE(wait_for_line("controller connected: Ritmo virtual pad", 0, 10s)) << log();
    EXPECT_TRUE(avatar_on_floor(wait_for(avatar_on_floor, face + std::string("-floor"), 10s)))
        << "the avatar is not on the floor before the press: " << dir_ << "/" << face
        << "-floor.png\n"
        << log();
    EXPECT_TRUE(avatar_in_the_air(wait_for(avatar_in_the_air, face + std::string("-jump"), 10s)))
        << "no jump on the face button: " << dir_ << "/" << face << "-jump.png\n"
        << log();
    const Screenshot paused = wait_for(level_paused, face + std::string("-paused"), 10s);
    EXPECT_TRUE(level_paused(paused))
        << "Start did not pause: " << dir_ << "/" << face << "-paused.png\n"
        << log();
    // The controller's line under the pause screen's help, where the level behind is dimmed.
    EXPECT_GT(bright_pixels(paused, 400, 640, 880, 662), 40)
        << dir_ << "/" << face << "-paused.png";
    EXPECT_EQ(game_.terminate(), 0) << log();
  }
}

// The audio offset calibrated from the pause screen over LIFE: its click track at LIFE's tempo,
// taps coming 60 ms after each click from the input script (which plays into the screen from its
// own first step), and the proposal, within 10 ms of that, accepted with Enter and kept in the
// progress file. The music then plays that far ahead of the world.
TEST_F(DesktopE2E, CalibrationProposesTheOffsetOfLateTaps) {
  double tempo = 0;
  {
    std::ifstream score(RITMO_ASSETS_DIR "/music/SD_NIVEL_1_LIFE.score");
    for (std::string word; score >> word && tempo == 0;)
      if (word == "tempo") score >> tempo;
  }
  ASSERT_GT(tempo, 0);
  const std::string script = dir_ + "/late-taps.txt";
  {
    std::ofstream out(script);
    for (int beat = 0; beat < 16; ++beat) {
      const double late = 1.0 + beat * 60 / tempo + 0.060;  // the screen's first click is at 1 s
      const long frame = std::lround(late * 30);
      out << frame << " key_down Up\n" << frame + 1 << " key_up Up\n";
    }
  }
  const std::string progress = dir_ + "/progress.json";
  const std::string w =
      launch({"--start", "LIFE", "--input", script, "--verbose", "--progress", progress});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
  ASSERT_TRUE(level_shown(wait_for(level_shown, "1-level", 20s))) << log();
  x("xdotool key --window " + w + " Escape");
  ASSERT_TRUE(level_paused(wait_for(level_paused, "2-paused", 10s))) << log();
  // Up from RESUME goes round to the last control, the calibration.
  x("xdotool key --window " + w + " Up; sleep 0.2; xdotool key --window " + w + " Return");
  const std::optional<std::size_t> opened = wait_for_line("calibrating at ", 0, 10s);
  ASSERT_TRUE(opened) << log();
  EXPECT_EQ(number_after(*opened, "calibrating at "), std::lround(tempo)) << log();
  const std::optional<std::size_t> proposed = wait_for_line("calibration proposes ", *opened, 20s);
  ASSERT_TRUE(proposed) << log();
  const double offset = number_after(*proposed, "proposes ");
  const double spread = number_after(*proposed, "spread ");
  std::cout << "taps 60 ms late propose " << offset << " ms, spread " << spread << " ms\n";
  EXPECT_NEAR(offset, 60, 10) << log();
  EXPECT_LT(spread, 20) << log();
  EXPECT_EQ(number_after(*proposed, "from "), 16) << log();
  x("xdotool key --window " + w + " Return");
  const std::optional<std::size_t> accepted = wait_for_line("offset ", *proposed, 10s);
  ASSERT_TRUE(accepted) << log();
  EXPECT_EQ(number_after(*accepted, "offset "), std::lround(offset)) << log();
  {
    std::ifstream kept(progress);
    const std::string text(std::istreambuf_iterator<char>(kept), {});
    EXPECT_NE(text.find("\"audio_offset_ms\": " + std::to_string(std::lround(offset))),
              std::string::npos)
        << "the offset is not kept in the progress file:\n"
        << text;
  }
  x("xdotool key --window " + w + " Escape");
  // The report after the music is put back names the first cause still waiting to be told: on a
  // loaded machine, a stall at the level's start that the pause held over.
  const std::optional<std::size_t> made_up =
      wait_for_line("before a new offset is made up for", *accepted, 10s);
  ASSERT_TRUE(made_up) << log();
  const std::optional<std::size_t> put = wait_for_line("ms from the world after ", *made_up, 10s);
  ASSERT_TRUE(put) << log();
  EXPECT_LT(std::fabs(number_after(*put, "music ")), 100) << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// The info room reaches the calibration as the pause screen does, by its own button: Up from no
// focus goes round to it and Enter opens it, and after Esc a click on it opens it again, each time
// with the menus' click track.
TEST_F(DesktopE2E, TheInfoRoomOpensTheCalibrationByKeysAndByClick) {
  const std::string w = launch({"--start", "MENU_INFO", "--verbose"});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
  ASSERT_TRUE(info_calibrate_shown(wait_for(info_calibrate_shown, "1-info", 20s)))
      << "no calibration button: " << dir_ << "/1-info.png\n"
      << log();
  x("xdotool key --window " + w + " Up; sleep 0.2; xdotool key --window " + w + " Return");
  const std::optional<std::size_t> by_keys = wait_for_line("calibrating at ", 0, 10s);
  ASSERT_TRUE(by_keys) << log();
  EXPECT_EQ(number_after(*by_keys, "calibrating at "), 120) << log();
  x("xdotool key --window " + w + " Escape");
  ASSERT_TRUE(info_calibrate_shown(wait_for(info_calibrate_shown, "2-left", 10s))) << log();
  x("xdotool mousemove --window " + w + " 1082 680 click 1");
  const std::optional<std::size_t> by_click = wait_for_line("calibrating at ", *by_keys + 1, 10s);
  ASSERT_TRUE(by_click) << log();
  EXPECT_EQ(number_after(*by_click, "calibrating at "), 120) << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// A level begun at a bar of its track: LIFE plays at 128 beats a minute, so bar 9 begins 32
// beats, 15 s, in. The world is there, in practice, with the music in step with it.
TEST_F(DesktopE2E, LifeBegunAtABarIsThereInPracticeWithTheMusic) {
  const std::string w = launch({"--start", "LIFE", "--at", "bar:9", "--verbose"});
  ASSERT_FALSE(w.empty()) << "no window\n" << log();
  const std::optional<std::size_t> started =
      wait_for_line("started at frame 450 (15.0 s), in practice", 0, 20s);
  ASSERT_TRUE(started) << log();
  const Screenshot there = wait_for(level_shown, "1-there", 20s);
  EXPECT_TRUE(level_shown(there) && run_bar_past_start(there))
      << "not in the level, part of the way along: " << dir_ << "/1-there.png";
  const std::optional<std::size_t> in_step =
      wait_for_line("ms from the world after the start part-way", *started, 10s);
  ASSERT_TRUE(in_step) << log();
  EXPECT_LT(std::fabs(number_after(*in_step, "music ")), 100) << log();
  EXPECT_EQ(game_.terminate(), 0) << log();
}

// The pause screen's buttons under the mouse, each from a level paused with Esc. Going to the
// menu shows the best of the level just tried under its button.
TEST_F(DesktopE2E, PauseButtonsAnswerTheMouse) {
  struct Case {
    const char* name;
    int x, y;  // on the button, in the window
    std::string line;
    bool (*shown)(const Screenshot&);
  };
  const Case cases[] = {
      {"RESUME", 640, 215, "", level_shown},
      {"RESTART", 640, 277, "attempt 2 at LIFE", level_shown},
      {"PRACTICE", 640, 339, "practice on", level_paused},
      {"MENU", 640, 401, "",
       [](const Screenshot& s) { return menu_shown(s) && best_under_life(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string w = launch({"--start", "LIFE", "--verbose"});
    ASSERT_FALSE(w.empty()) << "no window\n" << log();
    x("timeout 5 xdotool windowfocus --sync " + w + " 2>/dev/null; xdotool mousemove 1279 719");
    ASSERT_TRUE(level_shown(wait_for(level_shown, "level", 20s))) << log();
    x("xdotool key --window " + w + " Escape");
    ASSERT_TRUE(level_paused(wait_for(level_paused, "paused", 10s))) << log();
    x("xdotool mousemove --window " + w + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
      " click 1 mousemove 1279 719");
    if (!c.line.empty()) {
      EXPECT_TRUE(wait_for_line(c.line, 0, 10s)) << log();
    }
    const std::string name = std::string("after-") + c.name;
    EXPECT_TRUE(c.shown(wait_for(c.shown, name, 10s))) << dir_ << "/" << name << ".png\n" << log();
    EXPECT_EQ(game_.terminate(), 0) << log();
  }
}

}  // namespace
