#include "triggers/decorations.h"

#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "kinds/scrolling.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

constexpr double kShrunk = 0.9;
constexpr double kSpinPerFrame = 20;
constexpr double kBoostSpeed = 25;
constexpr double kPuffSpread = 15;
constexpr Color kPuffColor{255, 0, 0};
constexpr int kSparkLife = 10;
constexpr double kViewWidth = 1280;

void puff_near(World& w, InstanceId self) {
  const double a = w.random().real(-kPuffSpread, kPuffSpread);
  const double b = w.random().real(-kPuffSpread, kPuffSpread);
  const Instance& me = w.at(self);
  w.puff(me.x() + a, me.y() + b, PuffSize::Medium, kPuffColor);
}

void shrink(Instance& in) {
  in.look.xscale = in.look.yscale = kShrunk;
  in.look.angle = 0;
  in.look.mirrored = false;
}

void spiked_ball_created(World& w, InstanceId self) {
  scroll_with_level(w, self);
  const Instance& me = w.at(self);
  w.set_position(self, me.x() + 22, me.y() + 22);
  puff_near(w, self);
  shrink(w.at(self));
  w.create(id(role::blade_halo), w.at(self).x(), w.at(self).y());
}

void companion_created(World& w, InstanceId self) {
  scroll_with_level(w, self);
  puff_near(w, self);
  shrink(w.at(self));
}

// The companion spins, and goes when no spiked ball is left under it.
void companion_step(World& w, InstanceId self) {
  w.at(self).look.angle += kSpinPerFrame;
  if (!w.place_meeting(self, 10, 10, id(role::spiked_ball))) w.destroy(self);
}

void boosted(World& w, InstanceId self, InstanceId) {
  w.at(self).set_motion(kLeftward, kBoostSpeed);
}

void doubler_created(World& w, InstanceId self) {
  scroll_with_level(w, self);
  const Instance& me = w.at(self);
  w.set_position(self, me.x() + 20, me.y() + 22);
}

// Each echo keeps the horizontal velocity its maker had when it was made: while the maker keeps
// one speed the echoes cover it, and after a change they spread out behind it as a trail.
void doubler_step(World& w, InstanceId self) {
  const Instance& me = w.at(self);
  const double hspeed = me.hspeed;
  const InstanceId echo = w.create(id(Kind::O_ECHO_01), me.x(), me.y());
  w.at(echo).set_motion(kLeftward, -hspeed);
}

// An echo's velocity never changes, so once it is a view's width outside the view and moving
// away it can never come back: removing it keeps long levels from growing without bound.
void echo_step(World& w, InstanceId self) {
  const Instance& me = w.at(self);
  if ((me.x() < -kViewWidth && me.hspeed < 0) || (me.x() > 2 * kViewWidth && me.hspeed > 0))
    w.destroy(self);
}

void leaver_created(World& w, InstanceId self) {
  scroll_with_level(w, self);
  w.create(id(role::left_mark), w.at(self).x(), w.at(self).y());
}

void spark_created(World& w, InstanceId self) {
  w.at(self).timer += kSparkLife;
  const double v = w.random().real(-5, 5);
  w.at(self).set_vspeed(v);
  const double h = w.random().real(-2, 2);
  w.at(self).set_hspeed(w.at(self).hspeed + h);
}

void spark_out(World& w, InstanceId self) {
  w.destroy(self);
}

}  // namespace

void register_decorations(Ruleset& rules) {
  rules.kind(id(role::spiked_ball)).on_create = spiked_ball_created;
  KindDef& companion = rules.kind(id(role::blade_halo));
  companion.on_create = companion_created;
  companion.on_step = companion_step;
  rules.index_kind(id(role::spiked_ball));
  for (Kind k : {role::spiked_ball, role::blade_halo})
    rules.on_contact(id(k), id(Kind::O_BOOST_01), boosted);

  rules.kind(id(Kind::O_DOBLE_01)).on_create = doubler_created;
  rules.kind(id(Kind::O_DOBLE_01)).on_step = doubler_step;
  rules.kind(id(Kind::O_ECHO_01)).on_step = echo_step;
  rules.kind(id(role::leaver)).on_create = leaver_created;
  rules.kind(id(Kind::chispa)).on_create = spark_created;
  rules.kind(id(Kind::chispa)).on_timer = spark_out;
}

}  // namespace ritmo
