// `ritmo play --at`: the frame it names, and the starts it refuses in one line before any
// window opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "session/start_point.h"

namespace ritmo {
namespace {

const std::string kData = RITMO_TEST_DATA_DIR;
const std::string kSpikes = kData + "/report/spikes.tmj";

// Frames run at 30 a second, so 12.5 s is frame 375. A bar is four beats and counts from 1: bar 9
// has eight bars before it, and bar 1 has none, which gives 0 s and is raised to frame 1. Times in
// seconds are given no tempo.
TEST(PlayAt, SecondsAndBarsNameFrames) {
  const struct {
    const char* at;
    std::optional<double> tempo;
    std::uint64_t frame;
  } cases[] = {
      {"12.5", std::nullopt, 375}, {"0", std::nullopt, 1},  // the first step at the least
      {"bar:1", 120.0, 1},         {"bar:9", 128.0, 450},   // 32 beats at 128 a minute: 15 s
      {"bar:3", 90.0, 160},                                 // 8 beats at 90: 5.33 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    std::string error;
    EXPECT_EQ(start_frame(c.at, c.tempo, &error), c.frame);
    EXPECT_EQ(error, "");
  }
}

TEST(PlayAt, StartsThatCannotBeMadeFailWithOneLine) {
  // A script with only a comment line presses nothing, so the run in the spikes room meets its
  // death at frame 57, short of the frame 90 that 3 seconds asks for.
  const std::string idle = fresh_dir("at_") + "idle.txt";
  std::ofstream(idle) << "# no press at all\n";
  // The shared start of the refusals for a malformed time; each case adds its own argument in
  // quotes.
  const std::string bad_at =
      "ritmo play: --at must be seconds (12.5) or a bar of the track (bar:9), not ";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--start", "LIFE", "--at", "soon"}, bad_at + "'soon'"},
      {{"--start", "LIFE", "--at", "-2"}, bad_at + "'-2'"},
      {{"--start", "LIFE", "--at", "bar:0"}, bad_at + "'bar:0'"},
      {{"--start", "LIFE", "--at", "bar:2.5"}, bad_at + "'bar:2.5'"},
      {{"--start", "MENU_01", "--at", "2"},
       "ritmo play: --at begins a level part-way, and 'MENU_01' is not a level"},
      {{"--start", "LIFE", "--at", "500"},
       "ritmo play: cannot start 'LIFE' at '500': the level ends at frame 2811, before frame "
       "15000"},
      {{"--room", kSpikes, "--at", "3", "--input", idle},
       "ritmo play: cannot start 'SPIKES' at '3': the run dies at frame 57, before frame 90"},
      {{"--start", "nowhere", "--at", "3"}, "ritmo play: cannot start room 'nowhere': ..."},
  };
  // The cases leave out the command itself, so it is put in front of their arguments here.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"play"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    expect_refused_with(args, c.message);
  }
}

}  // namespace
}  // namespace ritmo
