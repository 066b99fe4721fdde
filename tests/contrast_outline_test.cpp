// The contrast outline: the ring around the avatar, the pads and the hazards must stand out from
// every fill the game can show, through every background, and the scene must lay it behind
// exactly the images that carry one, where they land.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinds/art.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "look/backgrounds.h"
#include "look/contrast.h"
#include "look/drawings.h"
#include "look/outlines.h"
#include "look/scene_layout.h"
#include "runtime/color.h"

namespace ritmo::testing {
namespace {

// The level files' own words: "background #rrggbb image".
std::vector<Color> level_fills() {
  std::vector<Color> fills;
  for (const auto& entry : std::filesystem::directory_iterator(RITMO_ASSETS_DIR "/levels")) {
    if (entry.path().extension() != ".level") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string word, hex;
      if (!(words >> word >> hex) || word != "background" || hex.size() != 7) continue;
      const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
      fills.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v)});
    }
  }
  return fills;
}

struct Fill {
  std::string what;
  Color colour;
};

// Black, white, every level's own fill and every colour the random-colour triggers can paint.
std::vector<Fill> fills_the_game_shows() {
  std::vector<Fill> fills = {{"black", {0, 0, 0}}, {"white", {255, 255, 255}}};
  for (Color c : level_fills()) fills.push_back({"level fill " + to_hex(c), c});
  for (int hue = 0; hue <= 255; ++hue)
    fills.push_back({"random colour of hue " + std::to_string(hue), color_from_hsv(hue, 255, 255)});
  return fills;
}

TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    Color a, b;
    double ratio;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},  // either order
      {{90, 90, 90}, {90, 90, 90}, 1.0},
      {{119, 119, 119}, {255, 255, 255}, 4.48},  // the grey at the edge of readable text
      {{255, 0, 0}, {0, 0, 0}, 5.25},            // red counts for little: 0.2126
      {{0, 255, 0}, {0, 0, 0}, 15.3},            // green for most: 0.7152
      {{0, 0, 255}, {0, 0, 0}, 2.44},            // blue for least: 0.0722
  };
  for (const Case& c : cases)
    EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01)
        << to_hex(c.a) << " against " << to_hex(c.b);
}

TEST(Contrast, OutlineStandsOutFromEveryFillThroughEveryBackground) {
  const std::vector<Fill> fills = fills_the_game_shows();
  ASSERT_GT(fills.size(), 2u + 256u) << "no level's fill was read";
  for (const Fill& fill : fills)
    for (int background = -1; background < kBackgroundCount; ++background) {
      const Color seen = seen_fill(fill.colour, background);
      EXPECT_GE(contrast_ratio(outline_colour(seen), seen), 3.0)
          << fill.what << " through background " << background;
    }
}

// The veil stands for the painted picture: over any fill, it must come out as the picture's
// average would, or the outline is chosen for a backdrop that is not the one on screen.
TEST(Contrast, BackgroundVeilsMatchThePaintedPictures) {
  const std::vector<Color> fills = {{0, 0, 0}, {255, 255, 255}, {255, 255, 0}, {30, 30, 70}};
  for (int background = 0; background < kBackgroundCount; ++background) {
    const std::vector<std::uint8_t> bytes = draw_background(background).bytes();
    const double pixels = static_cast<double>(bytes.size() / 4);
    for (Color fill : fills) {
      double sum[3] = {0, 0, 0};
      const std::uint8_t under[3] = {fill.r, fill.g, fill.b};
      for (std::size_t k = 0; k < bytes.size(); k += 4) {
        const double a = bytes[k + 3] / 255.0;
        for (int c = 0; c < 3; ++c) sum[c] += bytes[k + c] * a + under[c] * (1 - a);
      }
      const Color seen = seen_fill(fill, background);
      const std::uint8_t got[3] = {seen.r, seen.g, seen.b};
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], sum[c] / pixels, 3.0)
            << "background " << background << " over " << to_hex(fill) << ", channel " << c;
    }
  }
}

// --- The ring's picture.

// A strip of two 8 x 8 frames: a solid 2 x 2 square in the middle of the first, a faint glow over
// all of the second.
Canvas two_frame_fixture() {
  Canvas strip(16, 8);
  strip.rect(3, 3, 2, 2, rgb(20, 20, 20));
  strip.rect(8, 0, 8, 8, rgb(255, 255, 255, 0.3f));
  return strip;
}

TEST(OutlineStrip, RingsTheSolidShapeOfEachFrameAndNothingElse) {
  const Canvas rings = outline_strip(two_frame_fixture(), 8, 2);
  constexpr int m = kOutlineMargin, framed = 8 + 2 * m;
  ASSERT_EQ(rings.width(), 2 * framed);
  ASSERT_EQ(rings.height(), framed);
  // Places in the first frame's picture, where the square lies at m + 3 and m + 4.
  struct Case {
    const char* what;
    int i, j;
    float alpha;
  };
  const std::vector<Case> cases = {
      {"touching the square", m + 2, m + 3, 1},
      {"the margin's width off the square", m + 1, m + 4, 1},
      {"past the ring", m, m + 3, 0},
      {"under the square itself", m + 3, m + 3, 0},
      {"far corner", 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(rings.alpha_at(c.i, c.j), c.alpha, 0.01) << c.what;
  // The faint glow of the second frame is no shape, and the first frame's ring stays its own.
  for (int j = 0; j < framed; ++j)
    for (int i = framed; i < 2 * framed; ++i)
      ASSERT_EQ(rings.alpha_at(i, j), 0) << "second frame at " << i - framed << ", " << j;
}

// A drawing with no text: the outlined images have none.
class NoText : public TextWriter {
 public:
  int width(std::string_view, int, bool) const override { return 0; }
  float write(Canvas&, std::string_view, const TextStyle&, float, float) const override {
    return 0;
  }
};

// Each outlined drawing as the view shows it over the fill: the ring tinted by the outline colour,
// then the drawing. Every clear pixel that touches the drawing's shape must stand out from the
// fill: the drawing's silhouette can be told from the fill all around.
TEST(OutlineStrip, EveryOutlinedDrawingStandsOutFromBlackAndWhite) {
  const NoText text;
  int outlined = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Image::Count); ++i) {
    const auto image = static_cast<Image>(i);
    if (!has_contrast_outline(image)) continue;
    ++outlined;
    const ImageArt art = image_art(image);
    Canvas frame(art.width, art.height);
    ASSERT_TRUE(draw_image(image, 0, frame, text)) << image_name(image);
    const Canvas rings = outline_strip(frame, art.width, 1);
    constexpr int m = kOutlineMargin;
    for (Color fill : {Color{0, 0, 0}, Color{255, 255, 255}}) {
      const Color ring = outline_colour(fill);
      Canvas tinted(rings.width(), rings.height());
      for (int y = 0; y < rings.height(); ++y)
        for (int x = 0; x < rings.width(); ++x)
          tinted.blend(x, y, rgb(ring.r, ring.g, ring.b), rings.alpha_at(x, y));
      Canvas shown(rings.width(), rings.height());
      shown.rect(0, 0, static_cast<float>(shown.width()), static_cast<float>(shown.height()),
                 rgb(fill.r, fill.g, fill.b));
      shown.stamp(tinted, 0, 0, 1);
      shown.stamp(frame, m, m, 1);
      const std::vector<std::uint8_t> px = shown.bytes();
      auto solid = [&](int x, int y) { return frame.alpha_at(x - m, y - m) >= 0.5f; };
      int edge = 0, faint = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
          if (frame.alpha_at(x - m, y - m) > 0.05f) continue;
          if (!solid(x - 1, y) && !solid(x + 1, y) && !solid(x, y - 1) && !solid(x, y + 1))
            continue;
          ++edge;
          const std::size_t k = (static_cast<std::size_t>(y) * shown.width() + x) * 4;
          const Color seen{px[k], px[k + 1], px[k + 2]};
          if (contrast_ratio(seen, fill) < 3) ++faint;
        }
      EXPECT_EQ(faint, 0) << image_name(image) << " over " << to_hex(fill) << ": " << faint
                          << " of " << edge << " pixels around its shape fade into the fill";
    }
  }
  EXPECT_GT(outlined, 20);
}

// --- The ring in the scene.

SceneArt art_of_the_game() {
  SceneArt art;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Image::Count); ++i) {
    const ImageArt a = image_art(static_cast<Image>(i));
    art.images.push_back({a.width, a.height, a.frames, true});
  }
  return art;
}

Sprite sprite_of(Image image, double x, double y) {
  Sprite s;
  s.image = id(image), s.x = x, s.y = y;
  return s;
}

std::vector<Blit> sprite_blits(const DrawList& list) {
  SceneLayout scene;
  lay_out_scene(list, {}, art_of_the_game(), scene);
  std::vector<Blit> out;
  for (const Blit& b : scene.blits)
    if (b.picture == BlitPicture::Image || b.picture == BlitPicture::Outline) out.push_back(b);
  return out;
}

TEST(SceneOutline, SpikeAndAvatarCarryARingThatStandsOutFromWhatLiesBehind) {
  struct Case {
    const char* what;
    Color fill;
    int background;
  };
  const std::vector<Case> cases = {
      {"black", {0, 0, 0}, -1},
      {"white", {255, 255, 255}, -1},
      {"black under the grid", {0, 0, 0}, 0},
      {"white under the dark stripes, which nearly hide it", {255, 255, 255}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.look = {c.fill, c.background};
    list.sprites = {sprite_of(Image::O_PICO_02, 600, 560), sprite_of(Image::NORMAL, 300, 560),
                    sprite_of(Image::EL_CAMBIO_X1, 800, 0)};
    const std::vector<Blit> blits = sprite_blits(list);
    // Each ring just behind its own image; the speed trigger carries none.
    ASSERT_EQ(blits.size(), 5u);
    const std::vector<std::pair<BlitPicture, Image>> order = {
        {BlitPicture::Outline, Image::O_PICO_02},
        {BlitPicture::Image, Image::O_PICO_02},
        {BlitPicture::Outline, Image::NORMAL},
        {BlitPicture::Image, Image::NORMAL},
        {BlitPicture::Image, Image::EL_CAMBIO_X1}};
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(blits[i].picture, order[i].first) << i;
      EXPECT_EQ(blits[i].index, id(order[i].second)) << i;
    }
    const Color seen = seen_fill(c.fill, c.background);
    for (std::size_t i : {0u, 2u}) {
      const Blit& ring = blits[i];
      EXPECT_GE(contrast_ratio({ring.r, ring.g, ring.b}, seen), 3.0) << i;
      EXPECT_FLOAT_EQ(ring.x, blits[i + 1].x - kOutlineMargin);
      EXPECT_FLOAT_EQ(ring.width, blits[i + 1].width + 2 * kOutlineMargin);
    }
  }
}

TEST(SceneOutline, RingLandsAroundItsImageAsTheSpriteIsScaledTurnedAndFaded) {
  struct Case {
    double xscale, yscale, angle, alpha;
    int frame;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, 1, 0},
      {2, 0.5, 0, 1, 1},     // the margin grows and shrinks with the scales
      {-1, 1, 30, 1, 2},     // mirrored and turned
      {1, -1.5, 0, 0.5, 3},  // upside down and fading
  };
  const ImageArt robot = image_art(Image::loca_01);
  ASSERT_EQ(robot.frames, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xscale << " " << c.yscale << " frame " << c.frame);
    DrawList list;
    Sprite s = sprite_of(Image::loca_01, 500, 300);
    s.xscale = c.xscale, s.yscale = c.yscale, s.angle = c.angle, s.alpha = c.alpha;
    s.frame = c.frame;
    list.sprites = {s};
    const std::vector<Blit> blits = sprite_blits(list);
    ASSERT_EQ(blits.size(), 2u);
    const Blit &ring = blits[0], &image = blits[1];
    const auto mx = static_cast<float>(kOutlineMargin * std::abs(c.xscale));
    const auto my = static_cast<float>(kOutlineMargin * std::abs(c.yscale));
    EXPECT_FLOAT_EQ(ring.x, image.x - mx);
    EXPECT_FLOAT_EQ(ring.y, image.y - my);
    EXPECT_FLOAT_EQ(ring.width, image.width + 2 * mx);
    EXPECT_FLOAT_EQ(ring.height, image.height + 2 * my);
    const int framed = robot.width + 2 * kOutlineMargin;
    EXPECT_EQ(ring.source_x, c.frame * framed);
    EXPECT_EQ(ring.source_width, framed);
    EXPECT_EQ(ring.source_height, robot.height + 2 * kOutlineMargin);
    EXPECT_DOUBLE_EQ(ring.turn, image.turn);
    EXPECT_EQ(ring.flip_x, image.flip_x);
    EXPECT_EQ(ring.flip_y, image.flip_y);
    EXPECT_EQ(ring.alpha, image.alpha);
  }
}

}  // namespace
}  // namespace ritmo::testing
