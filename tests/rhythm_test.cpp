// The arrow-key section: receptors that Left, Down and Right press, the notes they consume, the
// bombs that punish a pressed receptor, the controller that a missed note restarts, the mouse
// that clears notes, and the activator and deactivator that switch the section on and off.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

enum class State { Inactive, Ready, Pressed };

// Written out here rather than taken from the game's own table, so that a wrong kind there shows
// up as a failing case.
struct Direction {
  const char* label;
  Button key;
  std::array<Kind, 3> kinds;  // by State
};
constexpr std::array<Direction, 3> kDirections = {{
    {"left", Button::Left, {role::left_inactive, role::left_ready, role::left_pressed}},
    {"down", Button::Down, {role::down_inactive, role::down_ready, role::down_pressed}},
    {"right", Button::Right, {role::right_inactive, role::right_ready, role::right_pressed}},
}};

constexpr const char* state_name(State s) {
  return s == State::Inactive ? "inactive" : s == State::Ready ? "ready" : "pressed";
}
Kind kind_of(const Direction& d, State s) {
  return d.kinds[static_cast<std::size_t>(s)];
}

// Receptors (64 by 64) stand in a row, 200 apart, placed first so that they have ids 1 to 3.
constexpr double kReceptorY = 100;
double receptor_x(std::size_t d) {
  return 400 + 200.0 * static_cast<double>(d);
}
// A note (64 by 64) placed here first overlaps its receptor in the second frame.
double note_x(std::size_t d) {
  return receptor_x(d) + 90;
}
// A bomb's shape is inset 8 pixels; placed here it first overlaps its receptor in frame 2.
double bomb_x(std::size_t d) {
  return receptor_x(d) + 85;
}
constexpr double kBombY = kReceptorY + 12;

// The avatar rests on the floor; a band placed 55 to its right reaches it in the second frame.
constexpr double kFloorTop = 600;
constexpr double kOnFloor = kFloorTop - kFormSize;
constexpr double kBandInTwoFrames = kX + 55;

InstanceId receptor_id(std::size_t d) {
  return static_cast<InstanceId>(d + 1);
}

Level& receptors(Level& level, State s) {
  for (std::size_t d = 0; d < kDirections.size(); ++d)
    level.put(kind_of(kDirections[d], s), receptor_x(d), kReceptorY);
  return level;
}

Level& resting_avatar(Level& level) {
  return level.put(Kind::GRAVITY_READY_1, kX, kOnFloor).floor(kFloorTop);
}

FrameInput keys(Button b, bool held, bool pressed, bool released) {
  FrameInput in;
  in.buttons[static_cast<std::size_t>(b)] = {held, pressed, released};
  return in;
}
FrameInput press(Button b) {
  return keys(b, true, true, false);
}
FrameInput hold(Button b) {
  return keys(b, true, false, false);
}
FrameInput release(Button b) {
  return keys(b, false, false, true);
}
// Pressed and released between two frames.
FrameInput tap(Button b) {
  FrameInput in = keys(b, true, true, true);
  in.buttons[static_cast<std::size_t>(b)].tapped = true;
  return in;
}

KindId kind_at(const World& w, std::size_t d) {
  return w.at(receptor_id(d)).kind;
}

enum class Event {
  Press,
  Release,
  Tap,
  Note,
  PressAsNoteArrives,
  TapAsNoteArrives,
  Activator,
  Deactivator
};
constexpr const char* event_name(Event e) {
  switch (e) {
    case Event::Press:
      return "key press";
    case Event::Release:
      return "key release";
    case Event::Tap:
      return "key tapped within a frame";
    case Event::TapAsNoteArrives:
      return "key tapped as a note arrives";
    case Event::Note:
      return "note";
    case Event::PressAsNoteArrives:
      return "key press as a note arrives";
    case Event::Activator:
      return "activator";
    case Event::Deactivator:
      return "deactivator";
  }
  return "";
}

TEST(RhythmReceptors, TransitionTable) {
  struct Row {
    State from;
    Event event;
    State to;
    bool note_consumed;  // for the note events
  };
  const std::vector<Row> table = {
      {State::Inactive, Event::Press, State::Inactive, false},
      {State::Inactive, Event::Release, State::Inactive, false},
      {State::Inactive, Event::Note, State::Inactive, false},
      {State::Inactive, Event::PressAsNoteArrives, State::Inactive, false},
      {State::Inactive, Event::Tap, State::Inactive, false},
      {State::Inactive, Event::TapAsNoteArrives, State::Inactive, false},
      {State::Inactive, Event::Activator, State::Ready, false},
      {State::Inactive, Event::Deactivator, State::Inactive, false},
      {State::Ready, Event::Press, State::Pressed, false},
      {State::Ready, Event::Release, State::Ready, false},
      {State::Ready, Event::Note, State::Ready, false},
      {State::Ready, Event::PressAsNoteArrives, State::Ready, true},
      // A tap counts as pressed, held and released: it takes a note and leaves the receptor
      // ready for the next.
      {State::Ready, Event::Tap, State::Ready, false},
      {State::Ready, Event::TapAsNoteArrives, State::Ready, true},
      {State::Ready, Event::Activator, State::Ready, false},
      {State::Ready, Event::Deactivator, State::Inactive, false},
      {State::Pressed, Event::Press, State::Pressed, false},
      {State::Pressed, Event::Release, State::Ready, false},
      {State::Pressed, Event::Note, State::Ready, true},
      {State::Pressed, Event::PressAsNoteArrives, State::Ready, true},
      {State::Pressed, Event::Activator, State::Pressed, false},
      {State::Pressed, Event::Deactivator, State::Inactive, false},
  };
  for (const Row& row : table) {
    const bool switching = row.event == Event::Activator || row.event == Event::Deactivator;
    // A key or a note acts on one direction at a time; the switches act on all three at once.
    for (std::size_t d = 0; d < (switching ? 1 : kDirections.size()); ++d) {
      const Direction& dir = kDirections[d];
      SCOPED_TRACE(std::string(state_name(row.from)) + ", " + event_name(row.event) +
                   (switching ? "" : std::string(", ") + dir.label));
      Level level;
      receptors(level, row.from);
      const bool with_note = row.event == Event::Note || row.event == Event::PressAsNoteArrives ||
                             row.event == Event::TapAsNoteArrives;
      if (with_note) level.put(role::note, note_x(d), kReceptorY);
      if (switching) {
        resting_avatar(level).put(
            row.event == Event::Activator ? role::rhythm_on : role::rhythm_off, kBandInTwoFrames,
            0);
      }
      World& w = level.start();
      FrameInput second;
      if (row.event == Event::Press || row.event == Event::PressAsNoteArrives)
        second = press(dir.key);
      if (row.event == Event::Release) second = release(dir.key);
      if (row.event == Event::Tap || row.event == Event::TapAsNoteArrives) second = tap(dir.key);
      level.step(second);

      for (std::size_t other = 0; other < kDirections.size(); ++other) {
        const bool acted_on = switching || other == d;
        const State expected = acted_on ? row.to : row.from;
        EXPECT_EQ(kind_at(w, other), id(kind_of(kDirections[other], expected)))
            << kDirections[other].label << " should be " << state_name(expected);
      }
      if (with_note) {
        EXPECT_EQ(w.count(id(role::note)), row.note_consumed ? 0u : 1u);
      }
      if (switching) {
        const Kind trigger = row.event == Event::Activator ? role::rhythm_on : role::rhythm_off;
        EXPECT_EQ(w.count(id(trigger)), 0u) << "the switch destroys itself";
        EXPECT_EQ(w.count(id(Kind::GRAVITY_READY_1)), row.event == Event::Activator ? 0u : 1u)
            << "only the activator removes the avatar";
      }

      // The key stays down in the next frame: holding it presses nothing more.
      const bool pressing = row.event == Event::Press || row.event == Event::PressAsNoteArrives;
      level.step(pressing ? hold(dir.key) : FrameInput{});
      EXPECT_EQ(kind_at(w, d), id(kind_of(dir, row.to))) << "a frame later";
    }
  }
}

TEST(RhythmReceptors, AKeyHeldAcrossTwoNotesConsumesOnlyTheFirst) {
  // The first note arrives in frame 2 and the second in frame 16; the second has left the
  // receptor behind by frame 25.
  struct Case {
    bool press_again;  // release in frame 17 and press again in frame 18, while it overlaps
    bool second_consumed;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.press_again ? "pressed again" : "held throughout");
    Level level;
    receptors(level, State::Ready)
        .put(role::note, note_x(0), kReceptorY)
        .put(role::note, note_x(0) + 210, kReceptorY);
    World& w = level.start(press(Button::Left));
    EXPECT_EQ(kind_at(w, 0), id(role::left_pressed));
    level.step(hold(Button::Left));
    EXPECT_EQ(w.count(id(role::note)), 1u) << "the first note is consumed";
    EXPECT_EQ(kind_at(w, 0), id(role::left_ready));
    for (int frame = 3; frame <= 30; ++frame) {
      FrameInput in = hold(Button::Left);
      if (c.press_again && frame == 17) in = release(Button::Left);
      if (c.press_again && frame == 18) in = press(Button::Left);
      level.step(in);
      if (!c.press_again) {
        ASSERT_EQ(kind_at(w, 0), id(role::left_ready)) << "frame " << frame;
      }
    }
    EXPECT_EQ(w.count(id(role::note)), c.second_consumed ? 0u : 1u);
    EXPECT_EQ(kind_at(w, 0), id(role::left_ready));
  }
}

TEST(RhythmReceptors, AKeyReleasedBeforeTheNoteArrivesLetsItPass) {
  // Pressed in frame 1, released in frame 3; the note arrives in frame 9 and has passed by 18.
  Level level;
  receptors(level, State::Ready).put(role::note, note_x(0) + 100, kReceptorY);
  World& w = level.start(press(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_pressed));
  level.step(hold(Button::Left));
  level.step(release(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_ready));
  for (int frame = 4; frame <= 18; ++frame) level.step();
  EXPECT_EQ(w.count(id(role::note)), 1u);
  EXPECT_LT(level.the(role::note).x() + 64, receptor_x(0)) << "it passed the receptor";
  EXPECT_EQ(kind_at(w, 0), id(role::left_ready));
}

TEST(RhythmReceptors, AReleaseAfterTheReceptorConsumedANoteChangesNothing) {
  Level level;
  receptors(level, State::Ready).put(role::note, note_x(1), kReceptorY);
  World& w = level.start(press(Button::Down));
  level.step(hold(Button::Down));
  ASSERT_EQ(w.count(id(role::note)), 0u);
  level.step(release(Button::Down));
  EXPECT_EQ(kind_at(w, 1), id(role::down_ready));
  level.step();
  EXPECT_EQ(kind_at(w, 1), id(role::down_ready));
}

TEST(RhythmBombs, OnlyAPressedReceptorTouchedByABombRestartsTheLevel) {
  for (State s : {State::Inactive, State::Ready, State::Pressed}) {
    for (std::size_t d = 0; d < kDirections.size(); ++d) {
      SCOPED_TRACE(std::string(state_name(s)) + " " + kDirections[d].label);
      Level level;
      receptors(level, s).put(role::bomb, bomb_x(d), kBombY);
      World& w = level.start();
      level.step();  // the bomb overlaps the receptor from here on
      EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
      level.step();
      const std::size_t restarted = events_of(w, EventType::RoomStart);
      if (s == State::Pressed) {
        EXPECT_EQ(restarted, 1u);
        EXPECT_EQ(w.count(id(role::bomb)), 1u);
        EXPECT_DOUBLE_EQ(level.the(role::bomb).x(), bomb_x(d) - 15) << "placed afresh";
      } else {
        EXPECT_EQ(restarted, 0u);
        for (int f = 0; f < 8; ++f) {
          level.step();
          EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
        }
        EXPECT_EQ(kind_at(w, d), id(kind_of(kDirections[d], s)));
      }
      EXPECT_EQ(w.adverts_requested(), 0u);
    }
  }
}

TEST(RhythmNotes, ANoteReachingTheControllerRestartsTheLevel) {
  // The controller band stands at 300; the note first overlaps it in frame 2.
  Level level;
  level.put(Kind::reinicio, 300, 0).put(role::note, 360, kReceptorY);
  World& w = level.start();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 1u) << "the room's own start";
  level.step();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 0u);
  level.step();
  EXPECT_EQ(events_of(w, EventType::RoomStart), 1u);
  EXPECT_EQ(w.adverts_requested(), 0u);
  EXPECT_DOUBLE_EQ(level.the(role::note).x(), 345) << "the level began again";
}

TEST(RhythmNotes, TheMouseHeldOverANoteDestroysItWhateverTheReceptors) {
  for (State s : {State::Inactive, State::Ready, State::Pressed}) {
    SCOPED_TRACE(state_name(s));
    // After frame 1 the note covers 475 to 539 across; in frame 2 it overlaps the receptor.
    Level level;
    receptors(level, s).put(role::note, note_x(0), kReceptorY);
    World& w = level.start();
    FrameInput elsewhere = with_mouse({}, true, false);
    elsewhere.mouse_x = 300, elsewhere.mouse_y = kReceptorY + 30;
    level.step(elsewhere);
    EXPECT_EQ(w.count(id(role::note)), s == State::Pressed ? 0u : 1u)
        << "only a pressed receptor consumes it";
    if (s == State::Pressed) continue;
    const Instance* note = level.find(role::note);
    ASSERT_NE(note, nullptr);
    FrameInput over = with_mouse({}, true, true);
    over.mouse_x = note->x() + 10, over.mouse_y = note->y() + 10;
    level.step(over);
    EXPECT_EQ(w.count(id(role::note)), 0u);
    EXPECT_EQ(kind_at(w, 0), id(kind_of(kDirections[0], s)));
  }
}

TEST(RhythmNotes, APointerHeldStillClearsEveryNoteThatScrollsUnderIt) {
  Level level;
  level.put(role::note, 900, kReceptorY).put(role::note, 1300, kReceptorY);
  FrameInput down = with_mouse({}, true, false);
  down.mouse_x = 700, down.mouse_y = kReceptorY + 30;
  World& w = level.start(down);
  FrameInput held = with_mouse({}, true, true);
  held.mouse_x = down.mouse_x, held.mouse_y = down.mouse_y;
  for (int frame = 2; frame <= 12; ++frame) level.step(held);
  EXPECT_EQ(w.count(id(role::note)), 2u) << "not under the pointer yet";
  for (int frame = 13; frame <= 50; ++frame) level.step(held);
  EXPECT_EQ(w.count(id(role::note)), 0u);
}

TEST(RhythmSwitches, TheActivatorLeavesAHeldKeyUnpressed) {
  Level level;
  receptors(level, State::Inactive);
  resting_avatar(level).put(role::rhythm_on, kBandInTwoFrames, 0);
  World& w = level.start(press(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_inactive));
  level.step(hold(Button::Left));
  EXPECT_EQ(w.count(id(Kind::GRAVITY_READY_1)), 0u) << "the avatar is removed";
  for (std::size_t d = 0; d < kDirections.size(); ++d)
    EXPECT_EQ(kind_at(w, d), id(kind_of(kDirections[d], State::Ready)));
  level.step(hold(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_ready)) << "ready, not pressed";
  level.step(release(Button::Left));
  level.step(press(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_pressed));
}

TEST(RhythmSwitches, TheDeactivatorWithAKeyHeldLeavesTheReleaseNothingToDo) {
  // Left is pressed in frame 1; the deactivator meets the avatar in frame 2, the activator in
  // frame 11.
  Level level;
  receptors(level, State::Ready);
  resting_avatar(level)
      .put(role::rhythm_off, kBandInTwoFrames, 0)
      .put(role::rhythm_on, kX + 40 + 15 * 10 + 10, 0);
  World& w = level.start(press(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_pressed));
  level.step(hold(Button::Left));
  for (std::size_t d = 0; d < kDirections.size(); ++d)
    EXPECT_EQ(kind_at(w, d), id(kind_of(kDirections[d], State::Inactive)));
  EXPECT_EQ(w.count(id(Kind::GRAVITY_READY_1)), 1u) << "the deactivator leaves the avatar";
  level.step(release(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_inactive));
  for (int frame = 4; frame <= 10; ++frame) level.step();
  EXPECT_EQ(kind_at(w, 0), id(role::left_inactive));
  level.step();
  ASSERT_EQ(w.count(id(role::rhythm_on)), 0u) << "frame 11: the activator";
  EXPECT_EQ(kind_at(w, 0), id(role::left_ready)) << "ready, waiting for a fresh press";
  level.step(press(Button::Left));
  EXPECT_EQ(kind_at(w, 0), id(role::left_pressed));
}

TEST(RhythmKeys, ArrowsDoNothingWithoutLiveReceptors) {
  for (bool inactive_receptors : {false, true}) {
    SCOPED_TRACE(inactive_receptors ? "inactive receptors" : "no receptors");
    Level level;
    if (inactive_receptors) receptors(level, State::Inactive);
    level.put(Kind::NORMAL, kX, kOnFloor).floor(kFloorTop);
    for (std::size_t d = 0; d < kDirections.size(); ++d) {
      level.put(role::note, note_x(d), kReceptorY);
      level.put(role::bomb, bomb_x(d) + 300, kBombY);
    }
    World& played = level.start();
    World quiet = played;  // the same room, stepped without the arrows
    const std::vector<FrameInput> inputs = {
        press(Button::Left),   hold(Button::Left),   release(Button::Left), press(Button::Down),
        release(Button::Down), press(Button::Right), hold(Button::Right),   release(Button::Right)};
    for (const FrameInput& in : inputs) {
      quiet.step({});
      played.step(in);
      EXPECT_TRUE(quiet.same_state(played));
    }
  }
}

}  // namespace
}  // namespace ritmo::testing
