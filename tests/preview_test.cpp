// `ritmo preview`, run as the real binary without a display on a level of three spikes: the
// rows it cuts the level into, the run drawn over it, and its one-line refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_picture.h"
#include "run_binary.h"

namespace ritmo {
namespace {

const std::string kData = RITMO_TEST_DATA_DIR;
// Its solution, spikes.txt, lies beside it: the preview's default run.
const std::string kSpikes = kData + "/report/spikes.tmj";
const std::string kStill = kData + "/sim/still.tmj";
const std::string kTaps = kData + "/sim/taps.txt";
// A row: the ruler, 30 pixels, over the view at a fifth of its 720.
constexpr int kRowHeight = 30 + 144;
// The colour of the death mark, kDeathMark in desktop/level_preview.h.
constexpr std::uint8_t kRed[] = {255, 24, 48};

// An input that never presses: the avatar runs into the first spike.
std::string no_presses() {
  const std::string path = fresh_dir("preview_") + "idle.txt";
  std::ofstream(path) << "# SPIKES: no press at all\n";
  return path;
}

std::string preview(const std::vector<std::string>& args) {
  return picture_by("preview", args);
}

class Preview : public PictureTest {};

TEST_F(Preview, TheLevelComesInRowsOfFourSecondsTheSameEveryTime) {
  const std::string first = preview({"--room", kSpikes}), second = preview({"--room", kSpikes});
  const Picture picture = read_png(first);
  // The level end reaches the avatar between four and eight seconds in: two rows.
  EXPECT_EQ(picture.height, 2 * kRowHeight);
  EXPECT_GT(picture.width, 300);
  EXPECT_GT(picture.colours(), 50u);
  EXPECT_EQ(slurp(first), slurp(second));
}

TEST_F(Preview, OnlyARunThatDiesIsMarkedInRed) {
  const struct {
    const char* run;
    std::vector<std::string> args;
    bool dies;
  } cases[] = {
      {"the stored solution", {"--room", kSpikes}, false},
      {"no presses", {"--room", kSpikes, "--input", no_presses()}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    const Picture picture = read_png(preview(c.args));
    const std::size_t red = picture.count(kRed[0], kRed[1], kRed[2]);
    if (c.dies) {
      // The line across the row and the mark on the avatar: more than a stray pixel.
      EXPECT_GT(red, static_cast<std::size_t>(kRowHeight));
      // The scenery is still the whole level, drawn by the stored solution.
      EXPECT_EQ(picture.height, 2 * kRowHeight);
    } else {
      EXPECT_EQ(red, 0u);
    }
  }
}

TEST(PreviewCommand, BadArgumentsAndFilesFailWithOneLine) {
  const std::string out = fresh_dir("refused_") + "level.png";
  const std::string no_folder = fresh_dir("refused_") + "gone/level.png";
  const std::string missing = kData + "/sim/no_such_input.txt";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"preview", "--out", out},
       "ritmo preview: give exactly one of --room FILE and --start ROOM"},
      {{"preview", "--room", kSpikes, "--start", "LIFE", "--out", out},
       "ritmo preview: give exactly one of --room FILE and --start ROOM"},
      {{"preview", "--room", kSpikes}, "ritmo: --out is required"},
      {{"preview", "--room", kSpikes, "--input", missing, "--out", out},
       missing + ": cannot read: No such file or directory"},
      {{"preview", "--room", kStill, "--out", out},
       "ritmo preview: 'still' has no stored solution (...): give --input FILE"},
      {{"preview", "--room", kStill, "--input", kTaps, "--out", out},
       "ritmo preview: the scenery is drawn by a winning run, but '" + kTaps +
           "' does not reach a level end within 18000 frames"},
      {{"preview", "--room", kSpikes, "--out", no_folder},
       "ritmo preview: cannot write '" + no_folder + "': No such file or directory"},
  };
  for (const auto& c : cases) expect_refused_with(c.args, c.message);
  EXPECT_FALSE(std::filesystem::exists(out)) << "a refused command wrote a picture";
}

}  // namespace
}  // namespace ritmo
