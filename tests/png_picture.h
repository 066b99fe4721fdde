// PNG pictures that the game's commands write, read back through ImageMagick for the tests to
// look at their pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "run_binary.h"

namespace ritmo {

// A PNG's size from its header, and its pixels as 8-bit RGBA rows.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  bool black(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
  }
  // Nothing but opaque black: a bar beside the view.
  bool black_row(int y) const {
    for (int x = 0; x < width; ++x)
      if (!black(x, y)) return false;
    return true;
  }
  bool black_column(int x) const {
    for (int y = 0; y < height; ++y)
      if (!black(x, y)) return false;
    return true;
  }
  // The pixels of exactly this opaque colour.
  std::size_t count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      n += rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b && rgba[i + 3] == 255;
    return n;
  }
  std::size_t colours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      seen.insert(rgba[i] << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3]);
    return seen.size();
  }
};

inline std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

inline Picture read_png(const std::string& path) {
  Picture picture;
  const std::string bytes = slurp(path);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR")) {
    ADD_FAILURE() << path << " is not a PNG";
    return picture;
  }
  picture.width = static_cast<int>(big_endian(bytes, 16));
  picture.height = static_cast<int>(big_endian(bytes, 20));
  const Outcome decoded = run_program("convert", {path, "-depth", "8", "rgba:-"});
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  picture.rgba.assign(decoded.out.begin(), decoded.out.end());
  EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
  return picture;
}

// The picture `command` writes into a fresh file, given `args` beside its --out; the file's path.
inline std::string picture_by(const std::string& command, const std::vector<std::string>& args) {
  const std::string out = fresh_dir(command + "_") + "picture.png";
  std::vector<std::string> all = {command, "--out", out};
  all.insert(all.end(), args.begin(), args.end());
  const Outcome run = run_ritmo(all);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return out;
}

// Pictures are read back through ImageMagick's convert: without it, the tests say so and skip.
class PictureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (run_program("convert", {"-version"}).status != 0)
      GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
};

}  // namespace ritmo
