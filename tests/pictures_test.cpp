// `ritmo screenshot` and `ritmo icon`, run as the real binary without a display: the pictures
// they write, read back through ImageMagick, and their one-line refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "png_picture.h"
#include "run_binary.h"

namespace ritmo {
namespace {

const std::string kAssets = RITMO_ASSETS_DIR;
const std::string kData = RITMO_TEST_DATA_DIR "/sim";
const std::string kStill = kData + "/still.tmj";
const std::string kLifeReplay = kAssets + "/replays/LIFE.txt";

// A screenshot into a fresh file; its path.
std::string screenshot(const std::vector<std::string>& args) {
  return picture_by("screenshot", args);
}

class Pictures : public PictureTest {};

TEST_F(Pictures, ALevelInPlayIsTheSamePictureEveryTime) {
  const std::vector<std::string> args = {"--start", "LIFE",      "--frames", "600",
                                         "--input", kLifeReplay, "--size",   "640x360"};
  const std::string first = screenshot(args), second = screenshot(args);
  const Picture picture = read_png(first);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 360);
  // The level's floor, obstacles, avatar and words: far more than a fill and a few shapes.
  EXPECT_GT(picture.colours(), 500u);
  EXPECT_EQ(slurp(first), slurp(second));
}

TEST_F(Pictures, TheFramesAndTheInputChangeThePicture) {
  const std::vector<std::string> level = {"--start", "LIFE", "--size", "320x180"};
  auto shot = [&](std::vector<std::string> more) {
    more.insert(more.end(), level.begin(), level.end());
    return slurp(screenshot(more));
  };
  const std::string early = shot({"--frames", "30", "--input", kLifeReplay});
  const std::string played = shot({"--frames", "600", "--input", kLifeReplay});
  const std::string idle = shot({"--frames", "600"});  // died on the way: another attempt
  EXPECT_NE(early, played);
  EXPECT_NE(played, idle);
}

// The average of the red, green and blue of every pixel, 0 to 255.
double brightness(const Picture& picture) {
  double sum = 0;
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    sum += picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2];
  return sum / (3.0 * picture.width * picture.height);
}

// LIFE's ninth bar begins at frame 450: the pulse lights that frame when asked, and only then;
// between beats it has faded and the picture is the one without it.
TEST_F(Pictures, ThePulseLightsABarOnlyWhenAsked) {
  auto shot = [](const char* frames, bool pulse) {
    std::vector<std::string> args = {"--start", "LIFE",      "--frames", frames,
                                     "--input", kLifeReplay, "--size",   "320x180"};
    if (pulse) args.push_back("--pulse");
    return screenshot(args);
  };
  const double bar = brightness(read_png(shot("450", false)));
  EXPECT_GT(brightness(read_png(shot("450", true))), bar + 20);
  EXPECT_EQ(slurp(shot("449", true)), slurp(shot("449", false)));
}

// A picture of another shape shows the view as a window of that shape would: scaled to fit,
// with black bars above and below or at the sides.
TEST_F(Pictures, ThePictureFitsTheViewWithBars) {
  const struct {
    const char* size;
    int bar;       // rows (or columns) of black on each side
    bool columns;  // the bars stand at the sides
  } cases[] = {{"640x480", 60, false}, {"900x360", 130, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Picture picture = read_png(screenshot({"--start", "MENU_01", "--size", c.size}));
    const int across = c.columns ? picture.width : picture.height;
    auto bar = [&](int at) { return c.columns ? picture.black_column(at) : picture.black_row(at); };
    EXPECT_TRUE(bar(c.bar - 1));
    EXPECT_FALSE(bar(c.bar + 1));
    EXPECT_FALSE(bar(across - c.bar - 2));
    EXPECT_TRUE(bar(across - c.bar));
  }
}

TEST_F(Pictures, TheIconIsASquareTileAtEverySizeAsked) {
  for (const int size : {64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string out = fresh_dir("icon_") + "icon.png";
    const Outcome run = run_ritmo({"icon", "--size", std::to_string(size), "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture icon = read_png(out);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0)[3], 0) << "the corner outside the rounded tile is not clear";
    EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255);
    EXPECT_GT(icon.colours(), 50u);
  }
}

TEST(PictureCommands, BadArgumentsAndFilesFailWithOneLine) {
  const std::string out = fresh_dir("refused_") + "picture.png";
  const std::string no_folder = fresh_dir("refused_") + "gone/picture.png";
  const std::string missing_room = kData + "/no_such_room.tmj";
  const std::vector<std::string> still = {"screenshot", "--room", kStill, "--out", out};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = still;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {with({"--frames", "0"}),
       "ritmo screenshot: --frames must be a whole number from 1, not '0'"},
      {with({"--frames", "ten"}),
       "ritmo screenshot: --frames must be a whole number from 1, not 'ten'"},
      {with({"--seed", "-3"}),
       "ritmo screenshot: --seed must be a whole number below 2^64, not '-3'"},
      {with({"--size", "640"}),
       "ritmo screenshot: --size must be WIDTHxHEIGHT, each from 1 to 4096 pixels, not '640'"},
      {with({"--size", "0x360"}), "ritmo screenshot: --size must be WIDTHxHEIGHT, ..."},
      {with({"--size", "5000x360"}), "ritmo screenshot: --size must be WIDTHxHEIGHT, ..."},
      {with({"--size", "640x360x2"}), "ritmo screenshot: --size must be WIDTHxHEIGHT, ..."},
      {with({"--start", "LIFE"}),
       "ritmo screenshot: give exactly one of --room FILE and --start ROOM"},
      {{"screenshot", "--out", out},
       "ritmo screenshot: give exactly one of --room FILE and --start ROOM"},
      {{"screenshot", "--room", missing_room, "--out", out}, missing_room + ": cannot read: ..."},
      {{"screenshot", "--start", "nowhere", "--rooms", kData, "--out", out},
       "ritmo screenshot: cannot start room 'nowhere': ..."},
      {with({"--input", kData + "/unknown_key.txt"}),
       kData + "/unknown_key.txt:2: unknown key 'Space' ..."},
      {with({"--rooms", kData, "--frames", "10", "--input", kData + "/back_to_menu.txt"}),
       "ritmo screenshot: frame 3: cannot go to room 'MENU_01': ..."},
      {{"screenshot", "--room", kStill, "--out", no_folder},
       "ritmo screenshot: cannot write '" + no_folder + "': No such file or directory"},
      {{"screenshot", "--room", kStill}, "ritmo: --out is required"},
      {{"icon", "--out", out, "--size", "8"},
       "ritmo icon: --size must be a whole number of pixels from 16 to 1024, not '8'"},
      {{"icon", "--out", out, "--size", "2048"}, "ritmo icon: --size must be a whole number ..."},
      {{"icon", "--out", out, "--size", "big"}, "ritmo icon: --size must be a whole number ..."},
      {{"icon", "--out", no_folder},
       "ritmo icon: cannot write '" + no_folder + "': No such file or directory"},
      {{"icon"}, "ritmo: --out is required"},
      {{"--start", "LIFE", "icon", "--out", out},
       "ritmo: --start is an option of play, not of icon"},
  };
  for (const auto& c : cases) expect_refused_with(c.args, c.message);
  EXPECT_FALSE(std::filesystem::exists(out)) << "a refused command wrote a picture";
}

}  // namespace
}  // namespace ritmo
