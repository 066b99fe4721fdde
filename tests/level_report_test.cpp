// The level report and what it rests on: piece windows against the windows of lone events,
// solutions moved to the middle of their windows, the report's figures on a small level of three
// spikes, the targets, and `ritmo solve --report`.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/kinds.h"
#include "level_rig.h"
#include "rooms/room_reader.h"
#include "run_binary.h"
#include "sim/input_script.h"
#include "solver/centred_script.h"
#include "solver/key_pieces.h"
#include "solver/level_report.h"
#include "solver/level_targets.h"
#include "solver/play_figures.h"
#include "solver/replay.h"
#include "solver/script_probe.h"
#include "solver/solver.h"
#include "solver/timing_windows.h"

namespace ritmo::testing {
namespace {

const std::string kSpikesRoom = std::string(RITMO_TEST_DATA_DIR) + "/report/spikes.tmj";
const std::string kSpikesScript = std::string(RITMO_TEST_DATA_DIR) + "/report/spikes.txt";

RoomLayout spikes_room() {
  RoomRead read = read_room_file(kSpikesRoom, game_rules());
  EXPECT_EQ(read.error, "");
  return *read.room;
}

KeyScript spikes_script() {
  const InputScript input = read_input_script(kSpikesScript);
  EXPECT_EQ(input.error, "");
  KeyScript keys;
  for (const InputEvent& e : input.events)
    keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  return keys;
}

std::uint64_t beaten_frame(const World& start, const KeyScript& script) {
  const ReplayResult run = replay(start, script);
  EXPECT_EQ(run.verdict, Verdict::Beaten);
  return run.frame;
}

// How many frames the script's event `index` moves alone, earlier and later, the level still
// beaten: what the windows were before pieces, when a press could not pass its own release.
std::pair<std::uint64_t, std::uint64_t> event_window(const World& start, const KeyScript& script,
                                                     std::size_t index) {
  const auto beats_at = [&](std::uint64_t frame) {
    KeyScript moved = script;
    moved[index].frame = frame;
    std::stable_sort(moved.begin(), moved.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return replay_beats(start, moved);
  };
  const std::uint64_t at = script[index].frame;
  const std::uint64_t lowest = index > 0 ? script[index - 1].frame + 1 : 1;
  const std::uint64_t highest = index + 1 < script.size() ? script[index + 1].frame - 1 : at;
  std::uint64_t earlier = 0, later = 0;
  while (at - earlier > lowest && beats_at(at - earlier - 1)) ++earlier;
  while (at + later < highest && beats_at(at + later + 1)) ++later;
  return {earlier, later};
}

// ---------------------------------------------------------------- windows and centring

TEST(PieceWindows, ATapsWindowIsWiderThanEitherOfItsEventsAlone) {
  const Course level(spikes_room());
  const KeyScript script = spikes_script();
  const WindowReport report =
      timing_windows(level.start(), script, beaten_frame(level.start(), script));
  ASSERT_TRUE(report.beats);
  ASSERT_EQ(report.pieces.size(), 3u);
  for (std::size_t i = 0; i < report.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const PieceWindow& piece = report.pieces[i];
    EXPECT_EQ(piece.press, script[2 * i].frame);
    EXPECT_EQ(piece.release, script[2 * i + 1].frame);
    // Alone, the press stops short of its own release; the tap is timed by its press.
    const auto [press_earlier, press_later] = event_window(level.start(), script, 2 * i);
    EXPECT_LE(press_later, 3u);
    EXPECT_GT(piece.width(), press_earlier + press_later + 1);
    EXPECT_EQ(replay_beats(level.start(), with_piece_moved(script, piece.piece,
                                                           static_cast<std::int64_t>(piece.later))),
              true);
    EXPECT_EQ(
        replay_beats(level.start(), with_piece_moved(script, piece.piece,
                                                     static_cast<std::int64_t>(piece.later) + 1)),
        false)
        << "the window ends where the level is lost";
  }
}

TEST(PieceWindows, AHoldIsOnePieceAndAPressNeverReleasedRunsToTheEnd) {
  const KeyScript script = {{10, Button::Up, true},    {12, Button::Left, true},
                            {40, Button::Up, false},   {50, Button::Up, true},
                            {55, Button::Left, false}, {70, Button::Down, true}};
  const std::vector<KeyPiece> pieces = pieces_of(script);
  ASSERT_EQ(pieces.size(), 4u);
  const struct {
    std::size_t press;
    std::optional<std::size_t> release;
  } expected[] = {{0, 2}, {1, 4}, {3, std::nullopt}, {5, std::nullopt}};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i].press, expected[i].press);
    EXPECT_EQ(pieces[i].release, expected[i].release);
  }
  // The hold moved as a whole passes the other key's press, and stays sorted.
  const KeyScript moved = with_piece_moved(script, pieces[0], 5);
  const KeyScript expected_moved = {{12, Button::Left, true},  {15, Button::Up, true},
                                    {45, Button::Up, false},   {50, Button::Up, true},
                                    {55, Button::Left, false}, {70, Button::Down, true}};
  EXPECT_EQ(moved, expected_moved);
  EXPECT_EQ(last_frame_of(script, pieces[2]), 50u);
}

TEST(CentredScript, MovesEachPressOfAFoundSolutionToTheMiddleOfItsWindow) {
  const Course level(spikes_room());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  const WindowReport found = timing_windows(level.start(), solved.script, solved.beaten_frame);
  ASSERT_TRUE(found.beats);
  // The search takes the last frame that works: every press is at the late end of its window.
  for (const PieceWindow& w : found.pieces) EXPECT_EQ(w.later, 0u);

  const CentredScript centred = centred_script(level.start(), solved.script, solved.beaten_frame);
  EXPECT_TRUE(replay_beats(level.start(), centred.script));
  ASSERT_TRUE(centred.probe);
  EXPECT_EQ(centred.probe->script(), centred.script);
  EXPECT_TRUE(centred.probe->beats());
  EXPECT_EQ(centred.probe->end_frame(), centred.beaten_frame);
  const CentredScript on_two =
      centred_script(level.start(), solved.script, solved.beaten_frame, /*threads=*/2);
  EXPECT_EQ(on_two.script, centred.script) << "two threads centre it alike";
  const WindowReport after = timing_windows(level.start(), centred.script, centred.beaten_frame);
  ASSERT_TRUE(after.beats);
  ASSERT_EQ(after.pieces.size(), found.pieces.size());
  for (std::size_t i = 0; i < after.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const PieceWindow& w = after.pieces[i];
    EXPECT_LE(std::max(w.earlier, w.later) - std::min(w.earlier, w.later), 1u);
    EXPECT_EQ(w.press, found.pieces[i].press - found.pieces[i].earlier / 2);
  }
}

// ---------------------------------------------------------------- figures from frame numbers

TEST(PlayFigures, CountsPressesAndLoadOverStretches) {
  const struct {
    const char* name;
    std::vector<std::uint64_t> frames;
    std::uint64_t span;
    std::size_t most;
    std::uint64_t first;
  } spans[] = {
      {"none", {}, 30, 0, 0},
      {"a frame short of the span apart", {10, 39}, 30, 2, 10},
      {"exactly the span apart", {10, 40}, 30, 1, 10},
      {"the later cluster is busier", {1, 100, 101, 102, 131}, 30, 3, 100},
  };
  for (const auto& c : spans) {
    SCOPED_TRACE(c.name);
    const Busiest busiest = most_in_span(c.frames, c.span);
    EXPECT_EQ(busiest.count, c.most);
    EXPECT_EQ(busiest.first, c.first);
  }
  EXPECT_EQ(median_of({}), std::nullopt);
  EXPECT_EQ(median_of({9, 1, 5}), 5.0);
  EXPECT_EQ(median_of({9, 1, 5, 6}), 5.5);

  // Two tight presses late in a level of 20 s, and easy ones early.
  const Stretch late = hardest_stretch({30, 60, 500, 510}, {20, 20, 2, 2}, 600);
  EXPECT_EQ(late.start, 240u) << "the first stretch that holds both tight presses";
  EXPECT_DOUBLE_EQ(late.load, 1.0);
  EXPECT_TRUE(late.in_second_half);
  const Stretch early = hardest_stretch({30, 60, 500, 510}, {2, 2, 20, 20}, 600);
  EXPECT_EQ(early.start, 0u);
  EXPECT_FALSE(early.in_second_half);
}

TEST(PlayFigures, APressIsOnTheBeatWithinAFrameOfAHalfBeat) {
  // At 150 beats a minute a half-beat is 6 frames; at 128 it is 7.03 frames.
  const struct {
    double tempo;
    std::uint64_t frame;
    bool on;
  } cases[] = {
      {150, 6, true},    {150, 7, true},   {150, 5, true},    {150, 8, false},
      {150, 9, false},   {150, 0, true},   {128, 211, true},  // 30 half-beats: 210.9
      {128, 209, false}, {128, 210, true}, {128, 212, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tempo) + " " + std::to_string(c.frame));
    EXPECT_EQ(on_half_beat(c.frame, c.tempo), c.on);
  }
  const std::vector<Color> fill = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}};
  EXPECT_EQ(colour_changes(fill), (std::vector<std::uint64_t>{3, 4}))
      << "the room's own colour in frame 1 is no change";
}

// ---------------------------------------------------------------- the report on three spikes

ReportOptions options_with(std::optional<double> tempo) {
  ReportOptions options;
  options.threads = 2;
  options.tempo = tempo;
  options.difficulty = "easy";
  return options;
}

// The level of three spikes and its stored script, beaten in `beaten`.
class ThreeSpikes : public ::testing::Test {
 protected:
  std::optional<LevelReport> report_on_script() const {
    return level_report(level.start(), script, beaten, options_with(std::nullopt));
  }
  const Course level{spikes_room()};
  const KeyScript script = spikes_script();
  const std::uint64_t beaten = beaten_frame(level.start(), script);
};

TEST_F(ThreeSpikes, FiguresOfThreeSpikes) {
  const std::optional<LevelReport> report = report_on_script();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->length, beaten);
  EXPECT_EQ(report->windows.pieces.size(), 3u);
  EXPECT_EQ(report->most_presses_in_stretch, 3u);
  EXPECT_FALSE(report->on_beat);

  // With no input the avatar runs into the first spike, well after the first 1.5 s.
  const ReplayResult idle = replay(level.start(), {});
  ASSERT_EQ(idle.verdict, Verdict::Died);
  ASSERT_GT(idle.frame, kLeadInFrames);
  EXPECT_FALSE(report->lead_in.death) << "no death within the lead-in";
  EXPECT_FALSE(report->lead_in.beaten);

  // Every tap is needed, and its spike is in view from the first frame.
  EXPECT_EQ(report->required, 3u);
  EXPECT_TRUE(report->seen_late.empty());
  EXPECT_EQ(report->most_colour_changes, 0u);
  EXPECT_EQ(report->difficulty, "easy");
}

// A probe that continues another one, for a script with one piece moved, is the run a probe of
// that script from the level's start makes: the same ending and the same world in every frame.
TEST_F(ThreeSpikes, AProbeGoingOnFromAnotherIsTheMovedScriptsOwnRun) {
  const struct {
    const char* what;
    std::size_t piece;
    std::int64_t shift;
  } cases[] = {
      {"the first tap earlier", 0, -2},
      {"the first tap later", 0, 1},
      {"the last tap earlier", 2, -3},
      {"the middle tap far too late", 1, 25},
  };
  const ScriptProbe probe(level.start(), script, kDefaultFrameLimit);
  const std::vector<KeyPiece> pieces = pieces_of(script);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyScript moved = with_piece_moved(script, pieces[c.piece], c.shift);
    const std::uint64_t press = script[pieces[c.piece].press].frame;
    const std::uint64_t first = c.shift < 0 ? press - static_cast<std::uint64_t>(-c.shift) : press;
    const std::uint64_t last = last_frame_of(script, pieces[c.piece]) +
                               static_cast<std::uint64_t>(std::max<std::int64_t>(c.shift, 0));
    const ScriptProbe fresh(level.start(), moved, kDefaultFrameLimit);
    const ScriptProbe going_on(probe, moved, first, last);
    EXPECT_EQ(going_on.verdict(), fresh.verdict());
    EXPECT_EQ(going_on.end_frame(), fresh.end_frame());
    EXPECT_LT(going_on.frames(), fresh.frames()) << "the frames before the move are not run";
    std::uint64_t frames = 0;
    World a = level.start(), b = level.start();
    for (std::uint64_t f = level.start().frame() + 1; f <= fresh.end_frame(); ++f) {
      going_on.world_after(f, a, frames);
      fresh.world_after(f, b, frames);
      ASSERT_TRUE(a.same_state(b)) << "frame " << f;
    }
  }
}

// Holding Up alone from frame `from`, the script's own events before it kept, replayed from the
// level's start: how many frames the run lasts, counted as the report counts them.
std::uint64_t held_from(const World& start, const KeyScript& script, std::uint64_t from) {
  KeyScript held;
  for (const KeyEvent& e : script)
    if (e.frame < from) held.push_back(e);
  if (!keys_down_after(held, from - 1).held(Button::Up)) held.push_back({from, Button::Up, true});
  const ReplayResult run = replay(start, held, from + kHoldCap);
  if (run.verdict == Verdict::OutOfTime) return kHoldCap;
  return run.frame - from + (run.verdict == Verdict::Beaten ? 1 : 0);
}

TEST_F(ThreeSpikes, TheLongestHoldThroughIsTheLongestRunOfUpHeldThatPassesAPress) {
  const std::optional<LevelReport> report = report_on_script();
  ASSERT_TRUE(report);
  std::optional<HoldThrough> longest;
  for (std::uint64_t from = kHoldEvery; from < beaten; from += kHoldEvery) {
    const std::uint64_t survived = held_from(level.start(), script, from);
    const bool holds_a_press = std::any_of(script.begin(), script.end(), [&](const KeyEvent& e) {
      return e.down && e.frame >= from && e.frame < from + survived;
    });
    if (holds_a_press && (!longest || survived > longest->survived))
      longest = HoldThrough{from, survived};
  }
  ASSERT_TRUE(longest) << "a hold from before a spike jumps it, and passes its press";
  ASSERT_TRUE(report->longest_hold);
  EXPECT_EQ(report->longest_hold->start, longest->start);
  EXPECT_EQ(report->longest_hold->survived, longest->survived);
}

TEST(LevelReport, OnBeatAgainstChanceWithAMadeUpTempo) {
  const Course level(spikes_room());
  const KeyScript script = spikes_script();  // presses in frames 52, 92 and 126
  const std::uint64_t beaten = beaten_frame(level.start(), script);
  ASSERT_EQ(beaten, 163u);
  const struct {
    double tempo;  // a half-beat of 900 / tempo frames
    double fraction, chance;
  } cases[] = {
      {100, 1.0 / 3, 55.0 / 163},   // 9 frames: 126; frames 0, 1 or 8 after a multiple of 9
      {225, 2.0 / 3, 122.0 / 163},  // 4 frames: 52 and 92; frames 0, 1 or 3 after one
      {300, 1.0, 1.0},              // 3 frames: every frame is within one of a half-beat
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tempo);
    const std::optional<LevelReport> report =
        level_report(level.start(), script, beaten, options_with(c.tempo));
    ASSERT_TRUE(report && report->on_beat);
    EXPECT_DOUBLE_EQ(report->on_beat->fraction, c.fraction);
    EXPECT_DOUBLE_EQ(report->on_beat->chance, c.chance);
  }
}

// A spike so close to the start that the avatar must jump within frames of appearing: no time
// to get ready, and no time to read it.
Level early_spike() {
  Level level("EARLY");
  level.put(Kind::reinicio, 0, 0)
      .put(Kind::TELEP_NORMAL, 320, 560)
      .put(Kind::change_teleport, 320, 560)
      .floor(600, -400, 2400)
      .put(Kind::O_PICO_02, 440, 560)
      .put(Kind::NEXT_LEVEL_FINAL, 1600, 0);
  return level;
}

TEST(LevelTargets, ASpikeAtTheStartMissesTheLeadInAndIsSeenTooLate) {
  const Course level(early_spike().layout());
  const SolveResult solved = solve(level.start());
  ASSERT_TRUE(solved.solved);
  const std::optional<LevelReport> report =
      level_report(level.start(), solved.script, solved.beaten_frame, options_with(std::nullopt));
  ASSERT_TRUE(report);
  ASSERT_TRUE(report->lead_in.death);
  EXPECT_LE(*report->lead_in.death, kLeadInFrames);
  ASSERT_EQ(report->seen_late.size(), 1u);
  EXPECT_LT(report->seen_late[0].seen, kSeenFrames);
  EXPECT_FALSE(report->seen_late[0].by_scroll) << "the spike itself kills";

  const std::vector<std::string> misses = missed_targets(*report);
  const auto missed = [&](const std::string& target) {
    return std::any_of(misses.begin(), misses.end(),
                       [&](const std::string& m) { return m.starts_with(target); });
  };
  EXPECT_TRUE(missed("lead-in: "));
  EXPECT_TRUE(missed("inputs seen in time: "));
  EXPECT_TRUE(missed("on-beat presses: ")) << "no track to judge by";
}

TEST(LevelTargets, TheSmallestWindowIsJudgedByTheLabel) {
  LevelReport report;
  PieceWindow tight;
  tight.earlier = 1, tight.later = 2;  // 4 frames
  report.windows.beats = true;
  report.windows.pieces = {tight};
  report.on_beat = OnBeat{1.0, 0.3};
  report.hardest.in_second_half = true;
  const struct {
    std::string label;
    bool missed;
  } cases[] = {{"easy", true},    {"normal", true},   {"hard", false},
               {"insane", false}, {"fantasy", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    report.difficulty = c.label;
    const std::vector<std::string> misses = missed_targets(report);
    EXPECT_EQ(misses.size(), c.missed ? 1u : 0u);
    if (!misses.empty()) {
      EXPECT_TRUE(misses[0].starts_with("smallest window: ")) << misses[0];
    }
  }
}

// ---------------------------------------------------------------- the command

std::string music_folder(double tempo) {
  const std::string dir = fresh_dir("report_music_");
  std::ofstream(dir + "SD_NIVEL_1_LIFE.score")
      << "tempo " << tempo << "\nvoice k kick\npattern a\n  k: x . . .\nend\nplay a\n";
  return dir;
}

TEST(ReportCommand, PrintsTheFiguresAndExitsOneForEachTargetMissed) {
  const std::string music = music_folder(300);
  const Outcome json = run_ritmo({"solve", kSpikesRoom, "--report", "--script", kSpikesScript,
                                  "--music", music, "--json", "--threads", "2"});
  EXPECT_EQ(json.status, 1) << json.err;
  EXPECT_EQ(json.err, "");
  const Json figures = Json::parse(json.out);
  EXPECT_EQ(figures["level"], "SPIKES");
  EXPECT_EQ(figures["difficulty"], "easy");
  EXPECT_EQ(figures["length"]["frames"], 163);
  EXPECT_EQ(figures["presses"], 3);
  EXPECT_EQ(figures["on_beat"]["fraction"], 1.0);
  // The avatar dies at the first spike with no input, but only after the first 1.5 s.
  EXPECT_EQ(figures["lead_in"]["outcome"], "survives");
  EXPECT_TRUE(figures["lead_in"]["death_frame"].is_null());
  // The spikes come at the pace of a held key's jumps: holding Up from frame 5 on beats the level.
  EXPECT_EQ(figures["hold_through"]["start"], 5);
  EXPECT_EQ(figures["hold_through"]["frames"], 159);
  EXPECT_EQ(figures["missed"],
            Json::array({"hold-through: holding Up from frame 5 carries through 159 frames, 150 or "
                         "more"}));

  const Outcome text = run_ritmo(
      {"solve", kSpikesRoom, "--report", "--script", kSpikesScript, "--music", music, "--windows"});
  EXPECT_EQ(text.status, 1) << text.err;
  const std::vector<std::string> lines = lines_of(text.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "SPIKES: " + kSpikesScript);
  EXPECT_NE(text.out.find("\nlength           163 frames, 5.4 s\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\non the beat      100% of presses (chance 100%)\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\nmissed: hold-through: "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\npress  release  key"), std::string::npos) << "the table of windows";
}

TEST(ReportCommand, WithoutAScriptItReportsOnTheCentredSolution) {
  const std::string music = music_folder(128);
  const std::string out = fresh_dir("report_solved_") + "solved.txt";
  const Outcome run =
      run_ritmo({"solve", kSpikesRoom, "--report", "--json", "--music", music, "--out", out});
  EXPECT_EQ(run.status, 1) << run.err;
  const Json figures = Json::parse(run.out);
  EXPECT_EQ(figures["script"], out);
  const InputScript written = read_input_script(out);
  ASSERT_EQ(written.error, "");
  EXPECT_EQ(written.events.size(), 6u);
}

TEST(ReportCommand, FaultsAreOneLineAndExitStatusTwo) {
  const std::string empty_music = fresh_dir("report_no_music_");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"solve", kSpikesRoom, "--json"}, "ritmo solve: --json is a form of the report"},
      {{"solve", kSpikesRoom, "--report", "--script", kSpikesScript, "--music", empty_music},
       empty_music + "/SD_NIVEL_1_LIFE.score: cannot read: "},
      {{"solve", kSpikesRoom, "--report", "--script", kSpikesRoom}, kSpikesRoom + ":"},
  };
  for (const auto& c : cases) expect_refused_in_one_line(c.args, c.message);
}

}  // namespace
}  // namespace ritmo::testing
