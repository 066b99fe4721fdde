// The world's draw list: its order, and what a view leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine_rig.h"
#include "runtime/draw_order.h"

namespace ritmo::testing {
namespace {

std::vector<InstanceId> drawn_ids(const World& w) {
  std::vector<InstanceId> ids;
  for (const Sprite& s : w.draw_list().sprites) ids.push_back(s.instance);
  return ids;
}

TEST(DrawOrder, HigherDepthFirstThenSlotOrderEachSlotOnce) {
  const std::vector<int> depth_of = {0, 5, -3, 5, 0, 100, -3, 0};
  DrawOrder order;
  order.start(depth_of.size());
  for (std::uint32_t s : {7u, 2u, 5u, 1u, 2u, 4u, 3u, 7u}) order.mark(s);
  const auto depth = [&](std::uint32_t s) { return depth_of[s]; };
  EXPECT_EQ(order.order(depth), (std::vector<std::uint32_t>{5, 1, 3, 4, 7, 2}));
  // Starting again forgets the marks; slots past a word's end are found too.
  order.start(200);
  for (std::uint32_t s : {130u, 64u, 63u, 0u}) order.mark(s);
  EXPECT_EQ(order.order([](std::uint32_t) { return 1; }),
            (std::vector<std::uint32_t>{0, 63, 64, 130}));
}

TEST(WorldDrawing, HigherDepthIsDrawnFirstThenCreationOrderWithOrWithoutAView) {
  Rig rig;
  const KindId back = rig.kind("back"), middle = rig.kind("middle"), front = rig.kind("front");
  rig.rules.kind(back).depth = 10;
  rig.rules.kind(front).depth = -10;
  const RoomLayout& room =
      rig.room("R", {{middle, 0, 0}, {front, 0, 0}, {back, 0, 0}, {middle, 0, 0}, {back, 0, 0}});
  for (bool with_view : {false, true}) {
    SCOPED_TRACE(with_view ? "with a view" : "without one");
    World w = rig.start(room);
    if (with_view) w.set_view({-50, -50, 50, 50});
    w.step(no_input());
    EXPECT_EQ(drawn_ids(w), (std::vector<InstanceId>{3, 5, 1, 4, 2}));
  }
}

// Scenery scrolling through a small view: plain blocks, a picture far wider than its box, one
// drawn back from its position by a negative scale, one a drawing handler draws away from its
// position, and a controller that takes the blocks out of the scroll, turns them downwards,
// stops them and makes new ones, so that groups end and form anew.
struct Scroller {
  Rig rig;
  KindId block, wide, flipped, painter, controller;
  static constexpr Box kView{0, 0, 200, 100};

  Scroller() {
    const auto scrolling = [&](const std::string& name, int width, int height) {
      const KindId k = rig.kind(name);
      rig.rules.kind(k).image = rig.rules.add_image({name + "_image", width, height, 1});
      rig.rules.kind(k).on_create = [](World& w, InstanceId self) { w.at(self).set_hspeed(-10); };
      return k;
    };
    block = scrolling("block", 10, 10);
    wide = scrolling("wide", 400, 10);
    flipped = scrolling("flipped", 10, 10);
    rig.rules.kind(flipped).on_create = [](World& w, InstanceId self) {
      w.at(self).set_hspeed(-10);
      w.at(self).look.xscale = -3;
    };
    painter = scrolling("painter", 10, 10);
    rig.rules.kind(painter).on_draw = [](const World& w, InstanceId self, DrawList& out) {
      KindId wide_kind = 0;
      w.rules().find_kind("wide", &wide_kind);
      Sprite s = w.default_sprite(w.at(self));
      s.image = w.rules().kind(wide_kind).image;
      s.x -= 390;
      out.sprites.push_back(s);
    };
    controller = rig.kind("controller");
    rig.rules.kind(controller).image = kNoImage;
    rig.rules.kind(controller).on_step = [](World& w, InstanceId) {
      KindId block_kind = 0;
      w.rules().find_kind("block", &block_kind);
      if (w.frame() == 5) w.for_each(block_kind, [](Instance& in) { in.set_vspeed(1); });
      if (w.frame() == 8) w.destroy(3);
      if (w.frame() == 9) w.create(block_kind, 150, 40);
      if (w.frame() == 12) w.for_each(block_kind, [](Instance& in) { in.stop(); });
      if (w.frame() == 16) w.for_each(block_kind, [](Instance& in) { in.set_hspeed(-10); });
    };
  }

  const RoomLayout& room() {
    std::vector<Placement> placements = {{controller, 0, 0}};
    for (double x = 0; x <= 600; x += 50) placements.push_back({block, x, 50});
    placements.push_back({wide, -390, 20});  // its picture reaches into the view from the left
    placements.push_back({wide, 600, 20});
    placements.push_back({flipped, 225, 70});  // drawn from 195 to 225
    placements.push_back({painter, 580, 80});  // drawn from 190 on
    return rig.room("R", placements);
  }
};

// Whether the front ends could show the sprite in the view: its picture's circle meets it.
bool can_show(const Sprite& s, const Ruleset& rules, const Box& view) {
  const ImageDef& image = rules.image(s.image);
  const double w = image.width * std::fabs(s.xscale), h = image.height * std::fabs(s.yscale);
  const double x = s.x - (s.xscale < 0 ? w : 0), y = s.y - (s.yscale < 0 ? h : 0);
  const double r = std::hypot(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
  return cx + r >= view.left && cx - r <= view.right && cy + r >= view.top && cy - r <= view.bottom;
}

std::vector<InstanceId> shown_ids(const World& w, const Box& view) {
  std::vector<InstanceId> ids;
  for (const Sprite& s : w.draw_list().sprites)
    if (can_show(s, w.rules(), view)) ids.push_back(s.instance);
  return ids;
}

TEST(WorldDrawing, AViewLeavesOutOnlyWhatCannotShowInIt) {
  Scroller scene;
  const RoomLayout& room = scene.room();
  World full = scene.rig.start(room);
  World culled = scene.rig.start(room);
  culled.set_view(Scroller::kView);
  World late = scene.rig.start(room);  // given its view once its scenery rides
  std::size_t left_out = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 7) late.set_view(Scroller::kView);
    for (World* w : {&full, &culled, &late}) w->step(no_input());
    const std::vector<InstanceId> shown = shown_ids(full, Scroller::kView);
    EXPECT_EQ(shown_ids(culled, Scroller::kView), shown);
    if (frame >= 7) {
      EXPECT_EQ(shown_ids(late, Scroller::kView), shown);
    }
    EXPECT_LE(culled.draw_list().sprites.size(), full.draw_list().sprites.size());
    left_out += full.draw_list().sprites.size() - culled.draw_list().sprites.size();
  }
  EXPECT_GT(left_out, 0u);
}

}  // namespace
}  // namespace ritmo::testing
