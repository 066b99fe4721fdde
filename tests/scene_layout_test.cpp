// What one frame shows: the order of the pictures, which sprites the view leaves out, how
// negative scales and trails are drawn, and the highlight of a button under the pointer.
#include "look/scene_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kinds/kinds.h"
#include "look/interpolation.h"
#include "look/menu_labels.h"

namespace ritmo::testing {
namespace {

constexpr int kSide = 40;

// Every image a 40 x 40 square of three frames, all visible.
SceneArt square_art() {
  SceneArt art;
  art.images.assign(static_cast<std::size_t>(Image::Count), {kSide, kSide, 3, true});
  art.highlight_width = 60, art.highlight_height = 50;
  return art;
}

ImageId trail_image() {
  return id(Image::O_TRAIL_01);
}

// Neither a button nor a trail: drawn as it is.
ImageId plain_image() {
  for (ImageId i = trail_image() + 8; i < kKindCount; ++i)
    if (!button_label(static_cast<Kind>(i))) return i;
  return kNoImage;
}

ImageId button_image() {
  for (std::size_t k = 0; k < kKindCount; ++k)
    if (button_label(static_cast<Kind>(k))) return static_cast<ImageId>(k);
  return kNoImage;
}

Sprite sprite_at(double x, double y, ImageId image = plain_image()) {
  Sprite s;
  s.image = image, s.x = x, s.y = y;
  return s;
}

SceneLayout lay_out(const DrawList& list, const SceneMoment& moment = {},
                    const SceneArt& art = square_art()) {
  SceneLayout out;
  lay_out_scene(list, moment, art, out);
  return out;
}

TEST(SceneLayout, BackgroundThenPuffsThenSpritesInTheirOrder) {
  DrawList list;
  list.look = {{10, 20, 30}, 1};
  list.puffs.push_back({100, 100, PuffSize::Small, {200, 100, 50}, 0});
  list.sprites = {sprite_at(50, 50, plain_image()), sprite_at(60, 60, plain_image() + 1)};
  const SceneLayout scene = lay_out(list, {10.0});

  EXPECT_EQ(scene.fill, (Color{10, 20, 30}));
  ASSERT_EQ(scene.blits.size(), 5u);
  const std::vector<BlitPicture> order = {BlitPicture::Background, BlitPicture::Background,
                                          BlitPicture::Puff, BlitPicture::Image,
                                          BlitPicture::Image};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(scene.blits[i].picture, order[i]) << i;
  // A drifting background is drawn twice, side by side, so that the view is always covered.
  EXPECT_FLOAT_EQ(scene.blits[1].x - scene.blits[0].x, 1280);
  EXPECT_LE(scene.blits[0].x, 0);
  EXPECT_GT(scene.blits[1].x, 0);
  EXPECT_EQ(scene.blits[2].r, 200);
  EXPECT_EQ(scene.blits[3].index, plain_image());
  EXPECT_EQ(scene.blits[4].index, plain_image() + 1);
}

TEST(SceneLayout, StillBackgroundCoversTheViewOnce) {
  DrawList list;
  list.look = {{0, 0, 0}, 3};
  const SceneLayout scene = lay_out(list, {10.0});
  ASSERT_EQ(scene.blits.size(), 1u);
  EXPECT_FLOAT_EQ(scene.blits[0].x, 0);
  EXPECT_FLOAT_EQ(scene.blits[0].width, 1280);
}

TEST(SceneLayout, SpritesOutsideTheViewAreLeftOut) {
  struct Case {
    const char* what;
    double x, y, xscale, angle;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"inside", 600, 300, 1, 0, true},
      {"touching the left edge", -kSide + 1, 300, 1, 0, true},
      {"far left", -200, 300, 1, 0, false},
      {"far right", 1400, 300, 1, 0, false},
      {"above", 600, -200, 1, 0, false},
      {"below", 600, 800, 1, 0, false},
      // Its box lies outside, but turned its corner would reach in.
      {"just outside, within reach of a turn", -kSide - 5, 300, 1, 45, true},
      // Ten times as wide, its middle 80 px left of the view: half its length reaches in.
      {"long, its end inside", -280, 300, 10, 0, true},
      {"long, far left", -500, 300, 10, 0, false},
  };
  for (const Case& c : cases) {
    DrawList list;
    Sprite s = sprite_at(c.x, c.y);
    s.xscale = c.xscale, s.angle = c.angle;
    list.sprites.push_back(s);
    EXPECT_EQ(lay_out(list).blits.size(), c.shown ? 1u : 0u) << c.what;
  }
}

TEST(SceneLayout, NegativeScalesDrawBackFromThePositionMirrored) {
  struct Case {
    double xscale, yscale;
    bool mirrored;
    float x, y;
    bool flip_x, flip_y;
  };
  const std::vector<Case> cases = {
      {1, 1, false, 500, 300, false, false},
      {-1, 1, false, 460, 300, true, false},
      {1, -2, false, 500, 220, false, true},
      {-1, 1, true, 460, 300, false, false},  // mirrored and flipped back
      {1, 1, true, 500, 300, true, false},
  };
  for (const Case& c : cases) {
    DrawList list;
    Sprite s = sprite_at(500, 300);
    s.xscale = c.xscale, s.yscale = c.yscale, s.mirrored = c.mirrored, s.angle = 30;
    list.sprites.push_back(s);
    const SceneLayout scene = lay_out(list);
    ASSERT_EQ(scene.blits.size(), 1u);
    const Blit& b = scene.blits[0];
    SCOPED_TRACE(::testing::Message() << c.xscale << " " << c.yscale << " " << c.mirrored);
    EXPECT_FLOAT_EQ(b.x, c.x);
    EXPECT_FLOAT_EQ(b.y, c.y);
    EXPECT_FLOAT_EQ(b.height, kSide * std::abs(c.yscale));
    EXPECT_EQ(b.flip_x, c.flip_x);
    EXPECT_EQ(b.flip_y, c.flip_y);
    EXPECT_DOUBLE_EQ(b.turn, -30);  // counterclockwise in the game, clockwise on screen
  }
}

TEST(SceneLayout, FramesWrapAroundTheStripInBothDirections) {
  for (const auto& [frame, source_x] :
       std::vector<std::pair<int, int>>{{0, 0}, {2, 2 * kSide}, {4, kSide}, {-1, 2 * kSide}}) {
    DrawList list;
    list.sprites.push_back(sprite_at(500, 300));
    list.sprites[0].frame = frame;
    const SceneLayout scene = lay_out(list);
    ASSERT_EQ(scene.blits.size(), 1u);
    EXPECT_EQ(scene.blits[0].source_x, source_x) << "frame " << frame;
    EXPECT_EQ(scene.blits[0].source_width, kSide);
  }
}

TEST(SceneLayout, TrailsFadeBehindTheirNewestParticle) {
  DrawList list;
  for (double x : {600.0, 390.0, 180.0}) list.sprites.push_back(sprite_at(x, 300, trail_image()));
  Sprite faint = sprite_at(500, 300);
  faint.alpha = 0.5;
  list.sprites.push_back(faint);
  const SceneLayout scene = lay_out(list);
  // The particle 420 px behind the head has faded out and is not drawn at all.
  ASSERT_EQ(scene.blits.size(), 3u);
  EXPECT_EQ(scene.blits[0].alpha, 255);
  EXPECT_EQ(scene.blits[1].alpha, 128);
  EXPECT_EQ(scene.blits[2].alpha, 128);  // not a trail: its own alpha only
}

TEST(SceneLayout, InvisibleAndUnknownImagesAreLeftOut) {
  SceneArt art = square_art();
  art.images[plain_image()].visible = false;
  DrawList list;
  list.sprites = {sprite_at(500, 300), sprite_at(500, 300, kNoImage)};
  EXPECT_TRUE(lay_out(list, {}, art).blits.empty());
}

TEST(SceneLayout, ButtonUnderThePointerLightsUpJustAfterItself) {
  ASSERT_NE(button_image(), kNoImage);
  DrawList list;
  list.sprites = {sprite_at(500, 300, button_image()), sprite_at(600, 300)};
  for (const auto& [mouse_x, lit] :
       std::vector<std::pair<double, bool>>{{520, true}, {500, true}, {540, false}, {620, false}}) {
    const SceneLayout scene = lay_out(list, {0, mouse_x, 320});
    ASSERT_EQ(scene.blits.size(), lit ? 3u : 2u) << "pointer at " << mouse_x;
    if (!lit) continue;
    const Blit& glow = scene.blits[1];
    EXPECT_EQ(glow.picture, BlitPicture::Highlight);
    EXPECT_TRUE(glow.additive);
    // Centred across the button, lifted a little.
    EXPECT_FLOAT_EQ(glow.x, 490);
    EXPECT_FLOAT_EQ(glow.y, 292.5f);
  }
}

// The keyboard's focus rings its own button, by instance, whether or not the pointer lights it
// too; a plain sprite of the same instance number gets no ring.
TEST(SceneLayout, FocusedButtonIsRingedInGold) {
  DrawList list;
  list.sprites = {sprite_at(500, 300, button_image()), sprite_at(600, 300, button_image()),
                  sprite_at(700, 300)};
  list.sprites[0].instance = 4, list.sprites[1].instance = 5, list.sprites[2].instance = 6;
  struct Case {
    InstanceId focus;
    double mouse_x;
    std::vector<BlitPicture> pictures;
  };
  using enum BlitPicture;
  const Case cases[] = {
      {kNoInstance, -1, {Image, Image, Image}},
      {5, -1, {Image, Image, Highlight, Highlight, Image}},
      {4, 520, {Image, Highlight, Highlight, Highlight, Image, Image}},
      {6, -1, {Image, Image, Image}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "focus " << c.focus << ", pointer at " << c.mouse_x);
    const SceneLayout scene = lay_out(list, {0, c.mouse_x, 320, c.focus});
    std::vector<BlitPicture> pictures;
    for (const Blit& b : scene.blits) pictures.push_back(b.picture);
    EXPECT_EQ(pictures, c.pictures);
    const auto gold = std::count_if(scene.blits.begin(), scene.blits.end(), [](const Blit& b) {
      return b.picture == Highlight && b.b < b.r;
    });
    EXPECT_EQ(gold, c.focus == 4 || c.focus == 5 ? 2 : 0);
  }
}

TEST(SceneLayout, SpritesBetweenTwoStepsArePartOfTheWay) {
  DrawList before, after, shown;
  before.sprites = {sprite_at(400, 300)};
  after.sprites = {sprite_at(440, 320)};
  before.sprites[0].instance = after.sprites[0].instance = 7;
  interpolate(before, after, 0.5, shown);
  const SceneLayout scene = lay_out(shown);
  ASSERT_EQ(scene.blits.size(), 1u);
  EXPECT_FLOAT_EQ(scene.blits[0].x, 420);
  EXPECT_FLOAT_EQ(scene.blits[0].y, 310);
}

}  // namespace
}  // namespace ritmo::testing
