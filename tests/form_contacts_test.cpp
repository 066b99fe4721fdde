// What each of the eleven forms does when it meets ground, walls, deadly kinds, pads and the exit.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kinds/art.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

enum class Outcome {
  Dies,    // turns into the dead avatar
  Lands,   // put back and stopped: it stays where it stood before the frame's move
  Passes,  // moves exactly as it would with nothing there
  Thrown,  // its vertical speed becomes the pad's value for the form
  Leaves,  // destroys itself
};
constexpr Outcome D = Outcome::Dies, L = Outcome::Lands, P = Outcome::Passes, T = Outcome::Thrown,
                  X = Outcome::Leaves;

struct Row {
  Kind touched;
  std::array<Outcome, 11> by_form;  // in the order of kEveryForm
};
// clang-format off
constexpr std::array<Row, 13> kContacts = {{
    //                        NORMAL ANTI  148  GR1  GR2   48 nave Nuve   25  168  228
    {Kind::O_PISO_01,         {L,    L,    L,   L,   L,    L,  L,   L,    D,  L,   D}},
    {role::ground_block,         {L,    L,    L,   L,   L,    L,  L,   L,    D,  L,   D}},
    {Kind::flecha_azul,       {P,    P,    P,   P,   P,    P,  P,   P,    D,  L,   D}},
    {Kind::flecha_roja,       {P,    P,    P,   P,   P,    P,  P,   P,    D,  L,   D}},
    {role::saw,         {D,    D,    D,   D,   D,    D,  D,   D,    D,  D,   D}},
    {role::spiked_ball,         {D,    D,    D,   D,   D,    D,  D,   D,    D,  D,   D}},
    {role::bomb,         {D,    D,    D,   D,   D,    D,  D,   D,    D,  D,   D}},
    {Kind::O_PICO_02,         {D,    D,    D,   D,   D,    D,  D,   D,    D,  D,   D}},
    {Kind::O_PICO_05,         {D,    D,    D,   D,   D,    D,  D,   P,    P,  P,   P}},
    {Kind::O_HAZARD_AIR_01,   {P,    P,    P,   P,   P,    D,  D,   D,    D,  D,   D}},
    {Kind::O_SALTO_01,        {T,    T,    T,   T,   T,    P,  D,   D,    D,  D,   D}},
    {Kind::OSALTOBAJO_01,     {T,    T,    T,   T,   T,    P,  D,   D,    D,  D,   D}},
    {Kind::death_sufle,       {X,    X,    X,   X,   X,    X,  X,   X,    X,  X,   X}},
}};
// clang-format on

// The vertical speed each pad gives the five ground forms.
double pad_value(Kind form, Kind pad) {
  struct Pads {
    Kind form;
    double spring, drop;
  };
  constexpr Pads kPads[] = {{Kind::NORMAL, -30, 30},
                            {Kind::ANTI_NORMAL, 30, -30},
                            {role::robot, -35, 77},
                            {Kind::GRAVITY_READY_1, -65, 65},
                            {Kind::GRAVITY_READY_2, -45, 45}};
  for (const Pads& p : kPads)
    if (p.form == form) return pad == Kind::O_SALTO_01 ? p.spring : p.drop;
  ADD_FAILURE() << "no pad value for " << kind_name(form);
  return 0;
}

struct Path {
  double y1;        // after the first frame
  Instance frame2;  // the avatar after the second
};
// How the form moves in its first two frames with nothing around it.
Path untouched(Kind form) {
  Level level;
  level.put(form, kX, kAir).start();
  const double y1 = level.world().at(kAvatar).y();
  level.step();
  return {y1, level.world().at(kAvatar)};
}

// Puts the touched kind where it first overlaps the avatar in the second frame: its shape's left
// edge reaches 255 - 30 = 225 then, past the avatar's right edge (240, or 232 for an arrow's
// shape) but not in the first frame; vertically its shape is centred on where the avatar would
// be after that frame.
void place_touched(Level& level, Kind touched, const Path& path) {
  const Box shape = kind_art(touched).shape;
  switch (touched) {
    case Kind::O_HAZARD_AIR_01:
      // Not a scrolling kind, and whether it moves is open: it sits on the avatar from the
      // first frame, moving or not.
      level.put(touched, kX, kAir);
      return;
    case role::spiked_ball:
      // Its creation may move it 22 right and 22 down; from here its shape meets every form in
      // the first frame either way.
      level.put(touched, kX, kAir - 10);
      return;
    default:
      level.put(touched, 255 - shape.left, path.frame2.y() + 20 - (shape.top + shape.bottom) / 2);
  }
}

TEST(FormContacts, EachFormDiesLandsPassesIsThrownOrLeavesByWhatItMeets) {
  for (std::size_t f = 0; f < kEveryForm.size(); ++f) {
    const Kind form = kEveryForm[f];
    const Path path = untouched(form);
    for (const Row& row : kContacts) {
      SCOPED_TRACE(std::string(kind_name(form)) + " meets " + std::string(kind_name(row.touched)));
      Level level;
      level.put(form, kX, kAir);
      place_touched(level, row.touched, path);
      level.start();
      level.step();
      const World& w = level.world();
      const Outcome expected = row.by_form[f];
      if (expected == Outcome::Leaves) {
        EXPECT_FALSE(w.exists(kAvatar));
        EXPECT_EQ(w.count(id(Kind::O_MUERTE_01)), 0u);
        continue;
      }
      ASSERT_TRUE(w.exists(kAvatar));
      const Instance& me = w.at(kAvatar);
      switch (expected) {
        case Outcome::Dies:
          EXPECT_EQ(me.kind, id(Kind::O_MUERTE_01));
          break;
        case Outcome::Lands:
          EXPECT_EQ(me.kind, id(form));
          EXPECT_DOUBLE_EQ(me.y(), path.y1);
          EXPECT_DOUBLE_EQ(me.x(), kX);
          // Stopped; the fast arrow's end-of-frame step has set its own 17 down again since.
          EXPECT_DOUBLE_EQ(me.vspeed, form == role::fast_arrow ? 17 : 0);
          break;
        case Outcome::Passes:
          EXPECT_EQ(me.kind, id(form));
          EXPECT_DOUBLE_EQ(me.y(), path.frame2.y());
          EXPECT_DOUBLE_EQ(me.vspeed, path.frame2.vspeed);
          break;
        case Outcome::Thrown:
          EXPECT_EQ(me.kind, id(form));
          EXPECT_DOUBLE_EQ(me.vspeed, pad_value(form, row.touched));
          break;
        case Outcome::Leaves:
          break;
      }
    }
  }
}

}  // namespace
}  // namespace ritmo::testing
