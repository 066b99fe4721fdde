// A level started part-way: the session brought to a frame by a script, handed over in practice
// with a checkpoint there, and the runs that cannot bring it so far.
#include <gtest/gtest.h>

#include <string>

#include "game/game_rules.h"
#include "level_rig.h"
#include "session/play_session.h"
#include "session/start_point.h"
#include "stretch_level.h"

namespace ritmo::testing {
namespace {

InputScript script(const std::string& text) {
  InputScript s = parse_input_script(text, "test.txt");
  EXPECT_EQ(s.error, "");
  return s;
}

TEST(StartPoint, TheBroughtSessionIsTheWorldSteppedThereInPracticeWithACheckpoint) {
  const StretchLevel fixture(0, 300);
  // Up held from the first frame: the avatar keeps jumping, so the state depends on the script.
  const std::string held = "1 key_down Up\n";
  PlaySession brought = fixture.start();
  ASSERT_EQ(bring_to_frame(brought, {120, script(held)}), "");
  PlaySession stepped = fixture.start();
  stepped.play_script(script(held));
  for (int i = 0; i < 120; ++i) stepped.step();
  EXPECT_TRUE(brought.world().same_state(stepped.world()));
  EXPECT_EQ(brought.run_frame(), stepped.run_frame());
  EXPECT_TRUE(brought.practice());
  ASSERT_EQ(brought.checkpoints().size(), 1u);
  EXPECT_EQ(brought.checkpoints()[0].run_frame, brought.run_frame());
  // The player has the button now: what the script held is let go, and the script plays no more.
  EXPECT_FALSE(brought.input().is_down(Button::Up));
  brought.step();
  stepped.step();
  EXPECT_FALSE(brought.world().same_state(stepped.world()));
}

TEST(StartPoint, ARunThatCannotGetThereSaysWhereItStopped) {
  const struct {
    const char* what;
    int spike, end;
    std::uint64_t frame;
    std::string reason;
  } cases[] = {
      {"a death on the way", 50, 300, 100, "the run dies at frame 50, before frame 100"},
      {"past the level's end", 0, 80, 100, "the level ends at frame 80, before frame 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StretchLevel fixture(c.spike, c.end);
    PlaySession session = fixture.start();
    EXPECT_EQ(bring_to_frame(session, {c.frame, {}}), c.reason);
  }
}

}  // namespace
}  // namespace ritmo::testing
