// The keyboard's way through a menu: the buttons in reading order, the focus passed along and
// round the ends, kept by instance when the buttons move, and the click's landing point.
#include "look/menu_focus.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "kinds/kinds.h"
#include "look/menu_labels.h"

namespace ritmo::testing {
namespace {

ImageId button_image() {
  for (std::size_t k = 0; k < kKindCount; ++k)
    if (is_menu_button(static_cast<ImageId>(k))) return static_cast<ImageId>(k);
  return kNoImage;
}

ImageId plain_image() {
  for (std::size_t k = 0; k < kKindCount; ++k)
    if (!is_menu_button(static_cast<ImageId>(k))) return static_cast<ImageId>(k);
  return kNoImage;
}

// Every image 100 x 40.
SceneArt boxes_art() {
  SceneArt art;
  art.images.assign(static_cast<std::size_t>(Image::Count), {100, 40, 1, true});
  return art;
}

Sprite button(InstanceId instance, double x, double y, ImageId image = button_image()) {
  Sprite s;
  s.image = image, s.instance = instance, s.x = x, s.y = y;
  return s;
}

// Two rows, the second listed first and one of its buttons a little lower than its neighbour;
// a plain sprite among them takes no focus.
DrawList two_rows() {
  DrawList list;
  list.sprites = {button(30, 400, 206), button(20, 100, 200), button(99, 50, 50, plain_image()),
                  button(10, 300, 50), button(11, 100, 52)};
  return list;
}

TEST(MenuFocus, ButtonsInReadingOrderAndNothingElse) {
  ASSERT_NE(button_image(), kNoImage);
  std::vector<InstanceId> order;
  for (const ButtonBox& b : menu_buttons(two_rows(), boxes_art())) order.push_back(b.instance);
  EXPECT_EQ(order, (std::vector<InstanceId>{11, 10, 20, 30}));
  EXPECT_TRUE(shows_menu(two_rows()));
  for (const auto& [x, y, on] : std::vector<std::tuple<double, double, bool>>{
           {100, 52, true}, {199, 91, true}, {200, 60, false}, {60, 60, false}, {450, 230, true}})
    EXPECT_EQ(on_menu_button(two_rows(), boxes_art(), x, y), on) << x << ", " << y;
  DrawList level;
  level.sprites = {button(1, 0, 0, plain_image())};
  EXPECT_FALSE(shows_menu(level));
}

TEST(MenuFocus, MovesRoundTheEndsFromWhereItIs) {
  struct Case {
    const char* name;
    std::vector<int> moves;
    InstanceId focused;
  };
  const Case cases[] = {
      {"first move forward takes the first", {1}, 11},
      {"first move back takes the last", {-1}, 30},
      {"forward along the rows", {1, 1, 1}, 20},
      {"past the last comes round to the first", {1, 1, 1, 1, 1}, 11},
      {"back past the first comes round to the last", {1, -1}, 30},
      {"several at once", {1, 6}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFocus focus;
    for (int by : c.moves) ASSERT_TRUE(focus.move(two_rows(), boxes_art(), by));
    EXPECT_EQ(focus.focused(), c.focused);
  }
}

TEST(MenuFocus, ClickLandsOnTheFocusedButtonWhereverItMoved) {
  MenuFocus focus;
  EXPECT_FALSE(focus.target(two_rows(), boxes_art()));
  focus.move(two_rows(), boxes_art(), -1);
  const std::optional<Point> at = focus.target(two_rows(), boxes_art());
  ASSERT_TRUE(at);
  EXPECT_FLOAT_EQ(at->x, 450);
  EXPECT_FLOAT_EQ(at->y, 226);
  // The same button, moved and mirrored: the focus stays with it.
  DrawList moved = two_rows();
  moved.sprites[0].x = 700, moved.sprites[0].xscale = -1;
  const std::optional<Point> moved_at = focus.target(moved, boxes_art());
  ASSERT_TRUE(moved_at);
  EXPECT_FLOAT_EQ(moved_at->x, 650);
  // Gone from the screen, or cleared by a new room: no click lands anywhere.
  moved.sprites.erase(moved.sprites.begin());
  EXPECT_FALSE(focus.target(moved, boxes_art()));
  focus.move(two_rows(), boxes_art(), 1);
  focus.clear();
  EXPECT_EQ(focus.focused(), kNoInstance);
  EXPECT_FALSE(focus.move(DrawList{}, boxes_art(), 1));
}

}  // namespace
}  // namespace ritmo::testing
