// The level solver: scripts it finds and their replays, levels it must give up on, the timing
// windows it reports, the rhythm section's arrow keys, and the `ritmo solve` command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/art.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"
#include "run_binary.h"
#include "sim/input_script.h"
#include "solver/key_pieces.h"
#include "solver/replay.h"
#include "solver/solver.h"
#include "solver/timing_windows.h"
#include "solver/unread_kinds.h"

namespace ritmo::testing {
namespace {

constexpr double kFloorTop = 600;
constexpr double kStartX = 320, kStartY = kFloorTop - 40;
// Where the rhythm section's receptors stand, well above the avatar's run.
constexpr double kReceptorX = 100;

// A level of the usual shape: the controller at the left edge, a start marker and its token
// where the avatar runs, a floor, and the level end far to the right.
Level course(double level_end_x) {
  Level level("COURSE");
  level.put(Kind::reinicio, 0, 0)
      .put(Kind::TELEP_NORMAL, kStartX, kStartY)
      .put(Kind::change_teleport, kStartX, kStartY)
      .floor(kFloorTop, -400, level_end_x + 800)
      .put(Kind::NEXT_LEVEL_FINAL, level_end_x, 0);
  return level;
}

Level spikes_at(std::vector<double> xs, double level_end_x) {
  Level level = course(level_end_x);
  for (double x : xs) level.put(Kind::O_PICO_02, x, kStartY);
  return level;
}

std::size_t presses_of(const KeyScript& script, Button key) {
  std::size_t n = 0;
  for (const KeyEvent& e : script) n += e.key == key && e.down;
  return n;
}

KeyScript without_key(KeyScript script, Button key) {
  std::erase_if(script, [key](const KeyEvent& e) { return e.key == key; });
  return script;
}

// A column of blocks from the top of the view to the floor: no jump clears it.
Level wall_too_tall() {
  Level level = course(2400);
  for (double y = 0; y <= kStartY; y += 40) level.put(role::saw, 1200, y);
  return level;
}

// ---------------------------------------------------------------- finding and replaying

// Two spikes so spaced that the control held from the first jump on lands on the second one.
Level two_jumps() {
  return spikes_at({1200, 1800}, 2800);
}

TEST(Solver, FindsTwoJumpsOverTwoSpikesAndTheScriptReplays) {
  const Course level(two_jumps().layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  ASSERT_EQ(presses_of(solved.script, Button::Up), 2u);
  EXPECT_TRUE(replay_beats(level.start(), solved.script));
  const ReplayResult run = replay(level.start(), solved.script);
  EXPECT_EQ(run.verdict, Verdict::Beaten);
  EXPECT_EQ(run.frame, solved.beaten_frame);
  EXPECT_EQ(replay(level.start(), {}).verdict, Verdict::Died);
  EXPECT_EQ(replay(level.start(), {solved.script.front()}).verdict, Verdict::Died)
      << "one jump held on is not enough";
}

TEST(Solver, GivesTheSameAnswerWithAnyNumberOfThreads) {
  const Course level(spikes_at({900, 1000, 1700, 2300}, 3000).layout());
  const SolveResult one = solve(level.start());
  ASSERT_TRUE(one.solved);
  for (unsigned threads : {2u, 4u, 0u}) {
    SCOPED_TRACE(threads);
    SolveOptions options;
    options.threads = threads;
    const SolveResult many = solve(level.start(), options);
    ASSERT_TRUE(many.solved);
    EXPECT_EQ(many.script, one.script);
  }
}

TEST(Solver, GivesUpWhenNoBranchCanBeatTheLevel) {
  const Level wall = wall_too_tall();
  Level no_end("COURSE");
  no_end.put(Kind::TELEP_NORMAL, kStartX, kStartY)
      .put(Kind::change_teleport, kStartX, kStartY)
      .floor(kFloorTop);
  // The exit band removes the avatar, and nothing brings it back.
  Level exit = course(2400);
  exit.put(Kind::death_sufle, 1200, 0);
  const struct {
    const char* name;
    const RoomLayout& level;
    Verdict furthest;
  } cases[] = {
      {"wall too tall to jump", wall.layout(), Verdict::Died},
      {"no level end", no_end.layout(), Verdict::NoLevelEnd},
      {"avatar removed for good", exit.layout(), Verdict::AvatarGone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Course level(c.level);
    const SolveResult r = solve(level.start());
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.budget_spent);
    EXPECT_EQ(r.furthest_verdict, c.furthest);
    EXPECT_GT(r.furthest_frame, 0u);
  }
}

TEST(Solver, StopsAtItsBudget) {
  const Course level(wall_too_tall().layout());
  SolveOptions options;
  options.frame_budget = 1000;
  const SolveResult r = solve(level.start(), options);
  EXPECT_FALSE(r.solved);
  EXPECT_TRUE(r.budget_spent);
  EXPECT_LT(r.frames_simulated, 2000u) << "workers stop soon after the budget is spent";
}

TEST(SolverReplay, JudgesHowARunEnds) {
  const Course level(spikes_at({1200}, 2000).layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  KeyScript backspace = solved.script;
  backspace.insert(backspace.begin(), {5, Button::Backspace, true});
  KeyScript restart_game = solved.script;
  restart_game.insert(restart_game.begin(), {5, Button::Delete, true});
  const struct {
    const char* name;
    KeyScript script;
    std::uint64_t frame_limit;
    Verdict verdict;
  } cases[] = {
      {"the solution", solved.script, kDefaultFrameLimit, Verdict::Beaten},
      {"no input", {}, kDefaultFrameLimit, Verdict::Died},
      {"back to the menu", backspace, kDefaultFrameLimit, Verdict::RoomStarted},
      {"restart of the game", restart_game, kDefaultFrameLimit, Verdict::RoomStarted},
      {"too little time", solved.script, 50, Verdict::OutOfTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult run = replay(level.start(), c.script, c.frame_limit);
    EXPECT_EQ(run.verdict, c.verdict) << verdict_text(run.verdict);
    EXPECT_EQ(replay_beats(level.start(), c.script, c.frame_limit), c.verdict == Verdict::Beaten);
  }
}

// ---------------------------------------------------------------- timing windows

// The frames input `index` can move to, alone, and the level still be beaten, found by
// replaying every frame from the level's start: how many before and after its own frame.
[[maybe_unused]] std::pair<std::uint64_t, std::uint64_t> brute_force_window(
    const Course& level, const KeyScript& script, std::size_t index, std::uint64_t beaten_frame) {
  const KeyEvent& e = script[index];
  std::uint64_t lowest = 1, highest = beaten_frame;
  for (std::size_t j = 0; j < script.size(); ++j) {
    if (j == index || script[j].key != e.key) continue;
    if (j < index) lowest = script[j].frame + 1;
    if (j > index && highest >= script[j].frame) highest = script[j].frame - 1;
  }
  const auto beats_at = [&](std::uint64_t frame) {
    KeyScript moved = script;
    moved[index].frame = frame;
    std::stable_sort(moved.begin(), moved.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return replay_beats(level.start(), moved);
  };
  std::uint64_t earlier = 0, later = 0;
  while (earlier < kMaxShift && e.frame - earlier > lowest && beats_at(e.frame - earlier - 1))
    ++earlier;
  while (later < kMaxShift && e.frame + later < highest && beats_at(e.frame + later + 1)) ++later;
  return {earlier, later};
}

// The frames piece `index` can move by, press and release together, and the level still be
// beaten, found by replaying every shift from the level's start.
std::pair<std::uint64_t, std::uint64_t> brute_force_piece_window(const Course& level,
                                                                 const KeyScript& script,
                                                                 std::size_t index,
                                                                 std::uint64_t beaten_frame) {
  const std::vector<KeyPiece> pieces = pieces_of(script);
  const KeyPiece& piece = pieces[index];
  const std::uint64_t press = script[piece.press].frame, last = last_frame_of(script, piece);
  std::uint64_t lowest = 1, highest = beaten_frame + (last - press);
  for (std::size_t j = 0; j < pieces.size(); ++j) {
    if (j == index || script[pieces[j].press].key != script[piece.press].key) continue;
    if (j < index) lowest = last_frame_of(script, pieces[j]) + 1;
    if (j > index && highest >= script[pieces[j].press].frame)
      highest = script[pieces[j].press].frame - 1;
  }
  const auto beats_by = [&](std::int64_t shift) {
    return replay_beats(level.start(), with_piece_moved(script, piece, shift));
  };
  std::uint64_t earlier = 0, later = 0;
  while (earlier < kMaxShift && press - earlier > lowest &&
         beats_by(-static_cast<std::int64_t>(earlier) - 1))
    ++earlier;
  while (later < kMaxShift && last + later < highest &&
         beats_by(static_cast<std::int64_t>(later) + 1))
    ++later;
  return {earlier, later};
}

// A ship over a spike: its trail keeps the height it flew at, so that runs with the climb moved
// leave their trails elsewhere for good, and meet the script's run again apart from them.
Level ship_over_spike() {
  Level level = spikes_at({1400}, 2600);
  level.put(Kind::O_NAVESITA, kStartX + 40, kStartY);
  return level;
}

TEST(SolverWindows, EveryPiecesWindowMatchesReplayingEachShift) {
  const Course level(two_jumps().layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  ASSERT_EQ(solved.script.size(), 4u) << "two taps";
  const WindowReport report = timing_windows(level.start(), solved.script, solved.beaten_frame);
  ASSERT_TRUE(report.beats);
  ASSERT_EQ(report.pieces.size(), 2u);
  for (std::size_t i = 0; i < report.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const auto [earlier, later] =
        brute_force_piece_window(level, solved.script, i, solved.beaten_frame);
    EXPECT_EQ(report.pieces[i].press, solved.script[2 * i].frame);
    EXPECT_EQ(report.pieces[i].release, solved.script[2 * i + 1].frame);
    EXPECT_EQ(report.pieces[i].earlier, earlier);
    EXPECT_EQ(report.pieces[i].later, later);
  }
  // A jump over a spike can start in several frames, the found one being the last of them.
  const PieceWindow& first = report.pieces[0];
  EXPECT_GT(first.earlier, 3u);
  EXPECT_EQ(first.later, 0u);
  EXPECT_FALSE(first.later_open);
  EXPECT_EQ(report.tightest(), std::min(first.width(), report.pieces[1].width()));
}

TEST(SolverWindows, ShipWindowsMatchReplayingEachShift) {
  const Course level(ship_over_spike().layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  ASSERT_EQ(replay(level.start(), {}).verdict, Verdict::Died);
  const WindowReport report = timing_windows(level.start(), solved.script, solved.beaten_frame);
  ASSERT_TRUE(report.beats);
  for (std::size_t i = 0; i < report.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const auto [earlier, later] =
        brute_force_piece_window(level, solved.script, i, solved.beaten_frame);
    EXPECT_EQ(report.pieces[i].earlier, earlier);
    EXPECT_EQ(report.pieces[i].later, later);
  }
}

// Runs meet again apart from the unread kinds only if nothing in the rules reads them: no handlers
// of their own, nothing stands on them, and only the sweepers' contacts, which destroy the
// particle alone, name them.
TEST(SolverWindows, NothingButTheSweepersReadsTheKindsRunsMeetApartFrom) {
  const Ruleset& rules = game_rules();
  KindSet sweepers;
  sweepers.set(id(role::secret_door)).set(id(role::trail_sweeper));
  ASSERT_TRUE(unread_kinds().any());
  for (KindId k = 0; k < rules.kind_count(); ++k) {
    if (!unread_kinds().test(k)) continue;
    const KindDef& def = rules.kind(k);
    SCOPED_TRACE(def.name);
    EXPECT_FALSE(def.on_create || def.on_step || def.on_end_step || def.on_timer ||
                 def.on_room_start);
    EXPECT_TRUE(def.inputs.empty());
    EXPECT_FALSE(rules.has_contacts(k));
    EXPECT_FALSE(rules.solid_kinds().test(k));
    EXPECT_FALSE(is_form(k));
    for (KindId other = 0; other < rules.kind_count(); ++other) {
      if (rules.contact(other, k)) {
        EXPECT_TRUE(sweepers.test(other)) << rules.kind(other).name;
      }
    }
  }
}

TEST(SolverWindows, AScriptThatDoesNotBeatTheLevelHasNoWindows) {
  const Course level(spikes_at({1200}, 1800).layout());
  const WindowReport report = timing_windows(level.start(), {}, 120);
  EXPECT_FALSE(report.beats);
  EXPECT_TRUE(report.pieces.empty());
  EXPECT_FALSE(report.tightest());
}

// ---------------------------------------------------------------- the rhythm section

// Ready receptors for the three arrows above the avatar's run, notes for Left and Down, and
// bombs: one alone in the Right lane, one between the two Left notes. Every note that passes
// its receptor reaches the controller and restarts the level.
Level rhythm_section() {
  Level level = course(2400);
  level.put(role::left_ready, kReceptorX, 100)
      .put(role::down_ready, kReceptorX, 200)
      .put(role::right_ready, kReceptorX, 300)
      .put(role::note, 700, 100)
      .put(role::bomb, 900, 100)
      .put(role::note, 1100, 100)
      .put(role::note, 800, 200)
      .put(role::bomb, 750, 300);
  return level;
}

// A section switched on by the activator, which takes the avatar away: inactive receptors for
// Left and Down, one note for each, then a second start marker and its token bring the avatar
// back for a spike before the level end.
Level activated_section() {
  Level level = course(2800);
  level.put(role::left_inactive, kReceptorX, 100)
      .put(role::down_inactive, kReceptorX, 200)
      .put(role::rhythm_on, 600, 0)
      .put(role::note, 1000, 100)
      .put(role::note, 1200, 200)
      .put(Kind::TELEP_NORMAL, kStartX, 300)
      .put(Kind::change_teleport, 1500, 300)
      .put(Kind::O_PICO_02, 2000, kStartY);
  return level;
}

TEST(SolverRhythm, PlaysTheSectionWithTheArrowKeysAndSparesTheBombs) {
  const struct {
    const char* name;
    Level level;
    std::size_t left, down, up;
  } cases[] = {
      {"receptors ready from the start", rhythm_section(), 2, 1, 0},
      {"receptors switched on by the activator", activated_section(), 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Course level(c.level.layout());
    const SolveResult solved = solve(level.start());
    ASSERT_TRUE(solved.solved);
    EXPECT_EQ(presses_of(solved.script, Button::Left), c.left);
    EXPECT_EQ(presses_of(solved.script, Button::Down), c.down);
    EXPECT_EQ(presses_of(solved.script, Button::Right), 0u);
    EXPECT_EQ(presses_of(solved.script, Button::Up), c.up);
    EXPECT_TRUE(replay_beats(level.start(), solved.script));
    const KeyScript no_left = without_key(solved.script, Button::Left);
    EXPECT_EQ(replay(level.start(), no_left).verdict, Verdict::RoomStarted)
        << "a note reaches the controller";
  }
}

TEST(SolverRhythm, PressingARightReceptorUnderTheBombRestartsTheLevel) {
  // The lone bomb is over the Right receptor in frames 40 to 45: the solver had reason to leave
  // that key alone.
  const Course level(rhythm_section().layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  KeyScript pressed = solved.script;
  pressed.push_back({42, Button::Right, true});
  std::stable_sort(pressed.begin(), pressed.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  const ReplayResult run = replay(level.start(), pressed);
  EXPECT_EQ(run.verdict, Verdict::RoomStarted);
  EXPECT_EQ(run.frame, 43u);
}

// ---------------------------------------------------------------- the command

// Writes a level as a room file the command can read; its `room` property names the room
// `room_name`, or as the level is named.
std::string write_room_file(const Level& level, const std::string& name,
                            const std::string& room_name = "") {
  nlohmann::json objects = nlohmann::json::array();
  int next_id = 1;
  for (const Placement& p : level.layout().placements) {
    const KindArt art = kind_art(static_cast<Kind>(p.kind));
    objects.push_back({{"id", next_id++},
                       {"type", std::string(kind_name(static_cast<Kind>(p.kind)))},
                       {"x", p.x},
                       {"y", p.y},
                       {"width", art.image.width},
                       {"height", art.image.height}});
  }
  const nlohmann::json map = {
      {"type", "map"},
      {"width", 32},
      {"height", 18},
      {"tilewidth", 40},
      {"tileheight", 40},
      {"properties",
       {{{"name", "room"},
         {"type", "string"},
         {"value", room_name.empty() ? level.layout().name : room_name}}}},
      {"layers", {{{"type", "objectgroup"}, {"name", "objects"}, {"objects", objects}}}}};
  const std::string path = fresh_dir("solver_") + name + ".tmj";
  std::ofstream(path) << map.dump();
  return path;
}

KeyScript keys_of(const InputScript& input) {
  KeyScript keys;
  for (const InputEvent& e : input.events) {
    if (e.action == InputAction::KeyDown || e.action == InputAction::KeyUp)
      keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  }
  return keys;
}

TEST(SolverCommand, WritesAScriptThatTheSimulatorsReaderTakesAndThatBeatsTheLevel) {
  const std::string room = write_room_file(two_jumps(), "two_jumps");
  const std::string out = room + ".txt";
  const Outcome run = run_ritmo({"solve", room, "--out", out, "--windows", "--threads", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("COURSE: solved in ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(" frames simulated, 4 inputs, tightest window "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("press  release  key"), std::string::npos) << "the table of windows";

  const InputScript script = parse_input_script(slurp(out), out);
  ASSERT_EQ(script.error, "");
  const Course level(two_jumps().layout());
  EXPECT_TRUE(replay_beats(level.start(), keys_of(script)));
  std::remove(out.c_str());
  std::remove(room.c_str());
}

// The room's name heads the script as a comment: a line break in it must not break the script.
TEST(SolverCommand, ARoomNameWithALineBreakStaysInTheScriptsComment) {
  const std::string room = write_room_file(two_jumps(), "two_jumps_named", "TWO\nJUMPS");
  const Outcome run = run_ritmo({"solve", room});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("# TWO\\x0aJUMPS: beaten in frame ", 0), 0u) << run.out;
  EXPECT_EQ(parse_input_script(run.out, "solved.txt").error, "");
  EXPECT_EQ(run.err.rfind("TWO\\x0aJUMPS: solved in ", 0), 0u) << run.err;
  EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
  std::remove(room.c_str());
}

TEST(SolverCommand, FaultsAreOneLineAndExitStatusTwo) {
  const std::string room = write_room_file(wall_too_tall(), "wall");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"solve", room}, "COURSE: no solution found after "},
      {{"solve", room, "--threads", "many"}, "ritmo solve: --threads must be a whole number"},
      {{"solve", room, "--budget", "0"}, "ritmo solve: --budget must be a positive whole number"},
      {{"solve", "NO_SUCH_ROOM"}, "ritmo solve: cannot start room 'NO_SUCH_ROOM'"},
      {{"solve", "/no/such/room.tmj"}, "/no/such/room.tmj: "},
      {{"solve", room, "--threads", "\x1b[2J"},
       "ritmo solve: --threads must be a whole number up to 1024, not '\\x1b[2J'"},
      {{"solve", "A\nB"}, "ritmo solve: cannot start room 'A\\x0aB': "},
  };
  for (const auto& c : cases) expect_refused_in_one_line(c.args, c.message);
  std::remove(room.c_str());
}

// What each case of the table below finds in its folder before the command runs.
void nothing(const std::string&) {}

void old_script(const std::string& dir) {
  std::ofstream(dir + "script.txt") << "old\n";
  chmod((dir + "script.txt").c_str(), 0640);
}

// A symlink out/script.txt to kept/script.txt, which holds an old script or nothing.
void link_to_nothing(const std::string& dir) {
  mkdir((dir + "kept").c_str(), 0700);
  mkdir((dir + "out").c_str(), 0700);
  symlink("../kept/script.txt", (dir + "out/script.txt").c_str());
}

void link_to_old_script(const std::string& dir) {
  link_to_nothing(dir);
  old_script(dir + "kept/");
}

void fifo(const std::string& dir) {
  mkfifo((dir + "script.fifo").c_str(), 0600);
}

void folder(const std::string& dir) {
  mkdir((dir + "folder").c_str(), 0700);
}

void link_loop(const std::string& dir) {
  symlink("b", (dir + "a").c_str());
  symlink("a", (dir + "b").c_str());
}

// What the file at `path`, symlinks followed, is: 0 when there is none.
mode_t type_of(const std::string& path) {
  struct stat found {};
  return stat(path.c_str(), &found) == 0 ? found.st_mode & S_IFMT : 0;
}

mode_t umask_leaves() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Only a regular file, or none, is replaced; a symlink is written through, a device or a FIFO is
// written as it is, and no temporary file is left beside any of them.
TEST(SolverCommand, OutWritesTheScriptWithoutReplacingAnythingButAFile) {
  const std::string room = write_room_file(spikes_at({1200}, 1800), "one_jump");
  const std::vector<std::string> link = {"kept/", "kept/script.txt", "out/",
                                         "out/script.txt -> ../kept/script.txt"};
  const struct {
    const char* what;
    void (*make)(const std::string& dir);
    std::string out;                 // in the folder unless absolute
    std::string fault;               // after "cannot write 'OUT': "; empty: written
    std::vector<std::string> after;  // the folder's listing afterwards
    mode_t mode;                     // of the script written; 0: what the umask leaves
  } cases[] = {
      {"a new file", nothing, "script.txt", "", {"script.txt"}, 0},
      {"a file replaced keeps its mode", old_script, "script.txt", "", {"script.txt"}, 0640},
      {"a symlink is written through", link_to_old_script, "out/script.txt", "", link, 0640},
      {"a dangling symlink makes its target", link_to_nothing, "out/script.txt", "", link, 0},
      {"a FIFO is written as it is", fifo, "script.fifo", "", {"script.fifo|"}, 0},
      {"a device is written as it is", nothing, "/dev/full", "No space left on device", {}, 0},
      {"a folder", folder, "folder", "Is a directory", {"folder/"}, 0},
      {"a missing folder", nothing, "no/script.txt", "No such file or directory", {}, 0},
      {"a loop of symlinks",
       link_loop,
       "a",
       "Too many levels of symbolic links",
       {"a -> b", "b -> a"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = fresh_dir("solve_out_");
    c.make(dir);
    const std::string out = c.out.starts_with('/') ? c.out : dir + c.out;
    const mode_t type = type_of(out);
    // A reader already there: the command's open does not wait for one, nor this test's read for
    // the command.
    const int reader = type == S_IFIFO ? open(out.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const Outcome run = run_ritmo({"solve", room, "--out", out});
    if (c.fault.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      std::string script;
      if (reader >= 0) {
        char buffer[4096];
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
          script.append(buffer, got);
      } else {
        script = slurp(out);
      }
      EXPECT_TRUE(script.starts_with("# COURSE: beaten in frame ")) << script;
      struct stat written {};
      ASSERT_EQ(stat(out.c_str(), &written), 0);
      if (S_ISREG(written.st_mode)) {
        EXPECT_EQ(written.st_mode & 07777, c.mode != 0 ? c.mode : umask_leaves());
      }
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "ritmo solve: cannot write '" + out + "': " + c.fault + "\n");
    }
    if (type != 0) {
      EXPECT_EQ(type_of(out), type) << "what stood there is still of its kind";
    }
    EXPECT_EQ(listing(dir), c.after);
    if (reader >= 0) close(reader);
  }
  std::remove(room.c_str());
}

// The script on standard output, and the report on standard error, are the command's output:
// either lost makes status 2, and one line when standard error can still take it.
TEST(SolverCommand, StandardStreamsThatCannotBeWrittenFailTheCommand) {
  const std::string room = write_room_file(spikes_at({1200}, 1800), "one_jump");
  const std::string script = fresh_dir("solve_streams_") + "script.txt";
  const struct {
    const char* what;
    Sink out, err;
    std::vector<std::string> options;
    std::string reason;  // after "ritmo solve: cannot write standard output: "; empty: no line
  } cases[] = {
      {"the script to a full device", Sink::Full, Sink::File, {}, "No space left on device"},
      {"the script to no output", Sink::Closed, Sink::File, {}, "Bad file descriptor"},
      {"the script to a pipe without reader", Sink::GonePipe, Sink::File, {}, "Broken pipe"},
      {"the summary to a full device", Sink::File, Sink::Full, {}, ""},
      {"the summary, the script in a file", Sink::File, Sink::Full, {"--out", script}, ""},
      {"the table of windows to a pipe without reader",
       Sink::File,
       Sink::GonePipe,
       {"--out", script, "--windows"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"solve", room};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome run = run_ritmo(args, c.out, c.err);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.reason.empty()
                           ? ""
                           : "ritmo solve: cannot write standard output: " + c.reason + "\n");
  }
  std::remove(room.c_str());
}

}  // namespace
}  // namespace ritmo::testing
