// The frame loop's order and the rules that handlers rely on.
#include <gtest/gtest.h>

#include "engine_rig.h"

namespace ritmo::testing {
namespace {

std::string at_of(const World& w, InstanceId id) {
  const Instance& in = w.at(id);
  return std::to_string(static_cast<int>(in.x())) + "," + std::to_string(static_cast<int>(in.y()));
}

TEST(WorldFrame, SevenStepsRunInOrderWithinOneFrame) {
  Rig rig;
  const KindId actor = rig.kind("actor");
  const KindId wall = rig.kind("wall", {0, 0, 10, 10});
  KindDef& a = rig.rules.kind(actor);
  a.on_create = [](World& w, InstanceId self) {
    w.at(self).timer = 1;
    w.at(self).set_hspeed(5);
  };
  a.on_timer = [](World& w, InstanceId self) { log().push_back("timer " + at_of(w, self)); };
  a.inputs.push_back({Button::Up, Edge::Held, false,
                      [](World& w, InstanceId self) { log().push_back("key " + at_of(w, self)); }});
  a.on_step = [](World& w, InstanceId self) { log().push_back("step " + at_of(w, self)); };
  a.on_end_step = [](World& w, InstanceId self) { log().push_back("end " + at_of(w, self)); };
  rig.rules.on_contact(actor, wall, [](World& w, InstanceId self, InstanceId) {
    log().push_back("contact " + at_of(w, self));
  });
  World w = rig.start(rig.room("R", {{actor, 0, 0}, {wall, 12, 0}}));

  w.step(holding(Button::Up));

  // The timer, input and per-frame handlers see the place before motion; contact and end of
  // frame see the place after it.
  EXPECT_EQ(log(), (std::vector<std::string>{"timer 0,0", "key 0,0", "step 0,0", "contact 5,0",
                                             "end 5,0"}));
}

TEST(WorldFrame, HeldPressedAndReleasedHandlersFireOnTheirOwnFrames) {
  Rig rig;
  const KindId k = rig.kind("k");
  KindDef& def = rig.rules.kind(k);
  def.inputs = {
      {Button::Up, Edge::Held, false, [](World&, InstanceId) { log().push_back("held"); }},
      {Button::Up, Edge::Pressed, false, [](World&, InstanceId) { log().push_back("pressed"); }},
      {Button::Up, Edge::Released, false, [](World&, InstanceId) { log().push_back("released"); }},
  };
  World w = rig.start(rig.room("R", {{k, 0, 0}}));

  struct Frame {
    std::vector<char> device;  // 'd' down, 'u' up, in order, before the frame
    std::vector<std::string> expected;
    bool tapped = false;  // what the frame's input tells handlers that ask
  };
  const std::vector<Frame> frames = {
      {{'d'}, {"held", "pressed"}},
      {{}, {"held"}},
      {{'u'}, {"released"}},
      {{}, {}},
      // A tap between two frames is not lost: it counts as held, pressed and released, and
      // handlers can tell that the key is up already.
      {{'d', 'u'}, {"held", "pressed", "released"}, true},
      {{'d'}, {"held", "pressed"}},
      // Let go and pressed again: the same edges, but the key stays down.
      {{'u', 'd'}, {"held", "pressed", "released"}, false},
  };
  InputCollector input;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    for (char e : frames[f].device) e == 'd' ? input.press(Button::Up) : input.release(Button::Up);
    log().clear();
    w.step(input.take_frame());
    EXPECT_EQ(log(), frames[f].expected) << "frame " << f + 1;
    EXPECT_EQ(w.input()[Button::Up].tapped, frames[f].tapped) << "frame " << f + 1;
  }
}

TEST(WorldFrame, MouseOverInstanceOnlyFiresWithThePointerInsideItsShape) {
  Rig rig;
  const KindId button = rig.kind("button", {0, 0, 100, 40});
  rig.rules.kind(button).inputs.push_back(
      {Button::Mouse, Edge::Held, true, [](World&, InstanceId) { log().push_back("over"); }});
  World w = rig.start(rig.room("R", {{button, 200, 100}}));

  for (auto [x, y, fires] : std::vector<std::tuple<double, double, bool>>{
           {250, 120, true}, {200, 100, true}, {300, 120, false}, {250, 99, false}}) {
    log().clear();
    FrameInput in = holding(Button::Mouse);
    in.mouse_x = x, in.mouse_y = y;
    w.step(in);
    EXPECT_EQ(log().size(), fires ? 1u : 0u) << x << "," << y;
  }
}

TEST(WorldFrame, KeyboardHandlersRunBeforeMouseHandlers) {
  Rig rig;
  const KindId k = rig.kind("k");
  rig.rules.kind(k).inputs = {
      {Button::Mouse, Edge::Held, false, [](World&, InstanceId) { log().push_back("mouse"); }},
      {Button::Up, Edge::Held, false, [](World&, InstanceId) { log().push_back("key"); }},
  };
  World w = rig.start(rig.room("R", {{k, 0, 0}}));
  FrameInput in = holding(Button::Up);
  in.buttons[static_cast<std::size_t>(Button::Mouse)].held = true;
  w.step(in);
  EXPECT_EQ(log(), (std::vector<std::string>{"key", "mouse"}));
}

TEST(WorldFrame, AnInstanceThatTurnsDuringInputRunsNoMoreInputHandlersThatFrame) {
  Rig rig;
  const KindId a = rig.kind("a");
  const KindId b = rig.kind("b");
  static KindId to_b, to_a;
  to_b = b, to_a = a;
  rig.rules.kind(a).inputs.push_back({Button::Up, Edge::Pressed, false, [](World& w, InstanceId s) {
                                        log().push_back("a");
                                        w.turn_into(s, to_b);
                                      }});
  rig.rules.kind(b).inputs.push_back(
      {Button::Mouse, Edge::Pressed, false, [](World& w, InstanceId s) {
         log().push_back("b");
         w.turn_into(s, to_a);
       }});
  rig.rules.kind(b).on_step = [](World&, InstanceId) { log().push_back("b step"); };
  World w = rig.start(rig.room("R", {{a, 0, 0}}));
  FrameInput in = holding(Button::Up, Edge::Pressed);
  in.buttons[static_cast<std::size_t>(Button::Mouse)] = {true, true, false};
  w.step(in);
  // Both controls in one frame switch once, and the new kind's per-frame handler runs.
  EXPECT_EQ(log(), (std::vector<std::string>{"a", "b step"}));
}

TEST(WorldFrame, TimerFiresWhenItReachesZeroAndAddingToAnUnarmedTimerStartsFromMinusOne) {
  Rig rig;
  const KindId k = rig.kind("spark");
  rig.rules.kind(k).on_create = [](World& w, InstanceId s) { w.at(s).timer += 10; };
  rig.rules.kind(k).on_timer = [](World& w, InstanceId s) {
    log().push_back("fired " + std::to_string(w.frame()));
    w.destroy(s);
  };
  World w = rig.start(rig.room("R", {{k, 0, 0}}));
  EXPECT_EQ(w.instances().size(), 0u);  // the room starts in the first frame
  for (int f = 1; f <= 12; ++f) w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"fired 9"}));
  EXPECT_EQ(w.live_count(), 0u);
}

TEST(WorldFrame, DestroyingItselfDoesNotStopTheRestOfTheHandler) {
  Rig rig;
  const KindId k = rig.kind("k");
  rig.rules.kind(k).on_step = [](World& w, InstanceId s) {
    w.destroy(s);
    w.at(s).set_vspeed(3);
    log().push_back(w.exists(s) ? "exists" : "gone");
  };
  rig.rules.kind(k).on_end_step = [](World&, InstanceId) { log().push_back("end"); };
  World w = rig.start(rig.room("R", {{k, 0, 0}}));
  w.step(no_input());
  // The handler ran to its end; the destroyed instance took no further part in the frame.
  EXPECT_EQ(log(), (std::vector<std::string>{"gone"}));
  EXPECT_EQ(w.instances().size(), 0u);
}

TEST(WorldFrame, InstancesMadeMidFrameJoinTheLaterStepsOnly) {
  Rig rig;
  const KindId maker = rig.kind("maker");
  const KindId made = rig.kind("made");
  static KindId made_kind;
  made_kind = made;
  rig.rules.kind(maker).on_step = [](World& w, InstanceId s) {
    if (w.frame() == 1) w.create(made_kind, w.at(s).x(), 0);
  };
  KindDef& m = rig.rules.kind(made);
  m.on_create = [](World& w, InstanceId s) {
    w.at(s).set_hspeed(-15);
    log().push_back("create");
  };
  m.on_step = [](World&, InstanceId) { log().push_back("step"); };
  m.on_end_step = [](World& w, InstanceId s) {
    log().push_back("end x=" + std::to_string(int(w.at(s).x())));
  };
  World w = rig.start(rig.room("R", {{maker, 100, 0}}));
  w.step(no_input());
  // Made in the per-frame step: its creation runs at once, it moves in this frame's motion step
  // and ends the frame, but its own per-frame handler waits for the next frame.
  EXPECT_EQ(log(), (std::vector<std::string>{"create", "end x=85"}));
  log().clear();
  w.step(no_input());
  EXPECT_EQ(log(), (std::vector<std::string>{"step", "end x=70"}));
}

// A visit of some kinds finds the live instances of those kinds as they are now, in id order,
// after instances were made, turned and destroyed and the world's slots closed up.
TEST(WorldFrame, AVisitFindsTheLiveInstancesOfItsKindsInIdOrder) {
  Rig rig;
  static KindId a, b, c;
  a = rig.kind("a"), b = rig.kind("b"), c = rig.kind("c");
  const KindId director = rig.kind("director");
  rig.rules.kind(director).on_step = [](World& w, InstanceId) {
    if (w.frame() == 1) {
      w.turn_into(4, b);
      w.create(a, 0, 0);
    } else if (w.frame() == 2) {
      w.turn_into(2, c);
      w.destroy(3);
      w.turn_into(7, c);
    }
  };
  World w = rig.start(
      rig.room("R", {{director, 0, 0}, {a, 0, 0}, {b, 0, 0}, {a, 0, 0}, {c, 0, 0}, {b, 0, 0}}));
  const auto visited = [&w](const KindSet& kinds) {
    std::vector<InstanceId> ids;
    w.visit(kinds, [&ids](const Instance& in) { ids.push_back(in.id); });
    return ids;
  };
  const auto filtered = [&w](const KindSet& kinds) {
    std::vector<InstanceId> ids;
    for (const Instance& in : w.instances())
      if (in.alive && kinds.test(in.kind)) ids.push_back(in.id);
    return ids;
  };
  for (int frame = 1; frame <= 2; ++frame) {
    w.step(no_input());
    for (const KindSet& kinds : {KindSet().set(a), KindSet().set(b), KindSet().set(a).set(c)}) {
      SCOPED_TRACE("frame " + std::to_string(frame) + ", kinds " + kinds.to_string().substr(250));
      EXPECT_EQ(visited(kinds), filtered(kinds));
    }
  }
  EXPECT_EQ(visited(KindSet().set(a)), (std::vector<InstanceId>{}));
  EXPECT_EQ(visited(KindSet().set(b)), (std::vector<InstanceId>{4, 6}));
  EXPECT_EQ(visited(KindSet().set(c)), (std::vector<InstanceId>{2, 5, 7}));
}

TEST(WorldFrame, MotionAddsGravityToVelocityThenVelocityToPosition) {
  Rig rig;
  const KindId k = rig.kind("k");
  rig.rules.kind(k).on_create = [](World& w, InstanceId s) {
    w.at(s).set_gravity(3.5, 270);
    w.at(s).set_vspeed(-23);
  };
  World w = rig.start(rig.room("R", {{k, 0, 100}}));
  std::vector<double> moved;
  double y = 100;
  for (int f = 0; f < 3; ++f) {
    w.step(no_input());
    moved.push_back(y - w.instances()[0].y());
    y = w.instances()[0].y();
  }
  EXPECT_EQ(moved, (std::vector<double>{19.5, 16, 12.5}));
}

TEST(WorldFrame, SpeedAndDirectionAreOneVelocity) {
  Instance in;
  in.set_motion(180, 15);
  EXPECT_EQ(in.hspeed, -15);
  EXPECT_EQ(in.vspeed, 0);  // exactly: a level scrolling left must not drift
  in.set_motion(140, 15);
  EXPECT_NEAR(in.hspeed, -11.49, 0.01);
  EXPECT_NEAR(in.vspeed, -9.64, 0.01);
  in.set_motion(180, -15);  // a negative speed moves against its direction
  EXPECT_EQ(in.hspeed, 15);
  in.set_velocity(0, 10);
  EXPECT_EQ(in.direction(), 270);
  in.stop();
  EXPECT_EQ(in.direction(), 270);  // a stopped instance keeps its last direction
}

}  // namespace
}  // namespace ritmo::testing
