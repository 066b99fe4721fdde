// What the play session keeps of the player's runs at a level: attempts, the best share of a run
// survived, the win, and practice with its checkpoints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_rules.h"
#include "level_rig.h"
#include "session/menu_bests.h"
#include "session/play_session.h"
#include "stretch_level.h"

namespace ritmo::testing {
namespace {

// A scripted run is a list of these acts, carried out in order by play(). Steps advances the
// session frame by frame and the others act between two steps, so their place in the list fixes
// the frame they fall on: steps(9) followed by kPlace puts a checkpoint at frame 9.
enum class Act { Steps, RestartKey, Practice, Place, Remove };
struct Action {
  Act act;
  // Read for Act::Steps alone; the other acts leave it at 0.
  int steps = 0;
};
Action steps(int n) {
  return {Act::Steps, n};
}
constexpr Action kRestartKey{Act::RestartKey}, kPractice{Act::Practice}, kPlace{Act::Place},
    kRemove{Act::Remove};

// A flag is set if it came up in at least one step, and resume_frame is that of the latest return.
// The case table fills this by position: {0, 0, 1, 120} means a return, to frame 120.
struct Seen {
  bool level_complete = false, new_best = false, returned = false;
  std::uint64_t resume_frame = 0;
};

// Runs the actions; what the steps' news said, taken together.
Seen play(PlaySession& session, const std::vector<Action>& actions) {
  Seen seen;
  for (const Action& a : actions) {
    switch (a.act) {
      case Act::Steps:
        for (int s = 0; s < a.steps; ++s) {
          session.step();
          // Read after each step, so that news of an early step counts even if a later step
          // replaces it.
          const SessionNews& n = session.news();
          seen.level_complete |= n.level_complete;
          seen.new_best |= n.new_best;
          if (n.returned) seen.returned = true, seen.resume_frame = n.resume_frame;
        }
        break;
      case Act::RestartKey:
        // A refusal fails the test but lets the script go on, so the later comparisons are still
        // reported.
        EXPECT_TRUE(session.restart_level());
        break;
      case Act::Practice:
        session.set_practice(true);
        break;
      case Act::Place:
        EXPECT_TRUE(session.place_checkpoint());
        break;
      case Act::Remove:
        EXPECT_TRUE(session.remove_checkpoint());
        break;
    }
  }
  return seen;
}

TEST(SessionProgress, CountsAttemptsBestRunsAndWinsOverScriptedRuns) {
  struct Case {
    const char* what;
    int spike, end;
    std::vector<Action> actions;
    std::uint64_t attempts;
    // 29 of 290 frames is 10%, while the rows give 29.0 / 3, which is 9.67; the difference of 0.33
    // lies inside the margin.
    double best;  // percent, to within 0.5
    // The number of the attempt that won, or 0 without a win. It stays 1 in the row where the next
    // run has already raised attempts to 2.
    std::uint64_t completed_in;
    Seen seen;
    // Practice sets checkpoints by itself 60 frames apart: at 61 and 121, or at 69 and 129 after
    // one placed by key at 9. A return names the frame before the mark, so the mark at 121 resumes
    // at 120. One removed after 140 steps is not put back in the 12 steps that follow.
    std::vector<std::uint64_t> checkpoint_frames;
  };
  // The spike comes at a tenth of the run: 29 frames survived of 290. Practice runs are no
  // attempts.
  const std::vector<Case> cases = {
      {"the first entry is an attempt", 0, 300, {steps(5)}, 1, 0, 0, {}, {}},
      {"a death at a tenth of the run", 30, 300, {steps(31)}, 1, 29.0 / 3, 0, {0, 1}, {}},
      {"the restart after a death is the next attempt",
       30,
       300,
       {steps(75)},
       2,
       29.0 / 3,
       0,
       {0, 1},
       {}},
      {"the restart key counts an attempt and sets no best",
       30,
       300,
       {steps(20), kRestartKey, steps(2)},
       2,
       0,
       0,
       {},
       {}},
      {"a win is 100% in its attempt, and the run after it another",
       0,
       50,
       {steps(52)},
       2,
       100,
       1,
       {1, 1},
       {}},
      {"a win after a death and a restart key",
       30,
       300,
       {steps(75), kRestartKey, steps(1)},
       3,
       29.0 / 3,
       0,
       {0, 1},
       {}},
      {"practice: a death after two checkpoints goes back to the second",
       150,
       400,
       {kPractice, steps(152)},
       0,
       0,
       0,
       {0, 0, 1, 120},
       {61, 121}},
      {"practice: a checkpoint removed goes back to the one before",
       150,
       400,
       {kPractice, steps(140), kRemove, steps(12)},
       0,
       0,
       0,
       {0, 0, 1, 60},
       {61}},
      {"practice: a checkpoint placed by the key",
       150,
       400,
       {kPractice, steps(9), kPlace, steps(143)},
       0,
       0,
       0,
       {0, 0, 1, 128},
       {9, 69, 129}},
      {"practice: a death before any checkpoint goes back to the start",
       30,
       300,
       {kPractice, steps(31)},
       0,
       0,
       0,
       {0, 0, 1, 0},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StretchLevel fixture(c.spike, c.end);
    PlaySession session = fixture.start();
    const Seen seen = play(session, c.actions);
    ASSERT_EQ(session.world().fault(), "");
    const auto kept = session.progress().find("STRETCH");
    // A level without an entry reads as all zeros, so the practice rows pass whether the session
    // keeps no entry or an empty one.
    const LevelProgress p = kept == session.progress().end() ? LevelProgress{} : kept->second;
    EXPECT_EQ(p.attempts, c.attempts);
    EXPECT_NEAR(p.best_percent, c.best, 0.5);
    EXPECT_EQ(p.completed_in, c.completed_in);
    EXPECT_EQ(seen.level_complete, c.seen.level_complete);
    EXPECT_EQ(seen.new_best, c.seen.new_best);
    EXPECT_EQ(seen.returned, c.seen.returned);
    EXPECT_EQ(seen.resume_frame, c.seen.resume_frame);
    std::vector<std::uint64_t> frames;
    for (const CheckpointMark& m : session.checkpoints()) frames.push_back(m.run_frame);
    EXPECT_EQ(frames, c.checkpoint_frames);
  }
}

// Going back to a checkpoint puts the world exactly where a run that never died stood then.
TEST(SessionProgress, APracticeRunBackAtACheckpointEqualsAWorldThatGotThereDirectly) {
  const StretchLevel fixture(150, 400);
  PlaySession practised = fixture.start();
  practised.set_practice(true);
  // 152 steps run past the spike at 150. The return is asserted because without a death the two
  // sessions would simply have run alike, and the comparison would prove nothing about
  // checkpoints.
  ASSERT_TRUE(play(practised, {steps(152)}).returned);
  PlaySession direct = fixture.start();
  while (direct.run_frame() < practised.run_frame() || direct.steps() < 2) direct.step();
  EXPECT_EQ(practised.run_frame(), 123u) << "back at 121, two steps on";
  EXPECT_TRUE(practised.world().same_state(direct.world()));
  // Running on can bring out a difference that the first comparison did not show. Frame 128 is
  // still short of the spike at 150, where the two would part, since the direct session does not
  // practise.
  play(practised, {steps(5)});
  play(direct, {steps(5)});
  EXPECT_TRUE(practised.world().same_state(direct.world())) << "and they run on alike";
}

TEST(SessionProgress, OutsideTheLevelsThereIsNothingToCountOrPractise) {
  StretchLevel fixture(0, 300);
  RoomLayout menu;
  menu.name = "MENU_01";
  PlaySession session(game_rules(), fixture.rooms, 1, *fixture.rooms.find("MENU_01", nullptr));
  // Practice is asked for first, so the refusal of a checkpoint below comes from there being no
  // level and not from practice being off.
  session.set_practice(true);
  session.step();
  EXPECT_EQ(session.level(), "");
  EXPECT_FALSE(session.restart_level());
  EXPECT_FALSE(session.place_checkpoint());
  EXPECT_TRUE(session.progress().empty());
}

// The menu writes a level's best under its button, as whole percents that never claim a win
// short of one, and says nothing of levels not yet tried or of buttons that are not levels.
TEST(MenuBests, LineUnderEveryTriedLevelButton) {
  struct Case {
    LevelProgress progress;
    const char* text;
  };
  // The percent is cut, not rounded: 99.97 rounded would read 100%.
  const std::vector<Case> cases = {
      {{1, 0, 0, 0}, "BEST 0%"},
      {{3, 63.9, 0, 0}, "BEST 63%"},
      {{40, 99.97, 0, 0}, "BEST 99%"},
      {{12, 100, 12, 900}, "DONE IN 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(best_text(c.progress), c.text);

  Level menu("MENU_01");
  menu.put(Kind::FACIL_01, 100, 200).put(Kind::INSANO_01, 400, 200).put(Kind::O_INFO, 700, 200);
  World& w = menu.start();
  // LIFE is the level behind FACIL_01, the one button to get a line. INSANO_01 has no entry for
  // its level, and O_INFO gets nothing even though MENU_INFO has an entry here.
  const Progress progress = {{"LIFE", {2, 41.5, 0, 0}}, {"MENU_INFO", {5, 10, 0, 0}}};
  const std::vector<ButtonBest> lines = button_bests(w, progress);
  // Asserted, since lines[0] below would read past the end of an empty vector.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "BEST 41%");
  EXPECT_EQ(lines[0].button.left, w.box_of(menu.the(Kind::FACIL_01)).left);
}

}  // namespace
}  // namespace ritmo::testing
