// The menu buttons, held over or released over, and the music kinds that levels place.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "level_rig.h"

namespace ritmo::testing {
namespace {

constexpr double kButtonX = 400, kButtonY = 300;  // buttons are 360 x 56
// The middle of the button: 400 + 180 = 580 and 300 + 28 = 328. The away point, 100 and 100, lies
// left of it and above it.
constexpr double kOverX = kButtonX + 180, kOverY = kButtonY + 28;
constexpr double kAwayX = 100, kAwayY = 100;

// The level tracks in the game's sound order.
constexpr std::array<Sound, 7> kTracks = {
    Sound::SD_NIVEL_1_LIFE,        Sound::SD_NIVEL_2_ESPECTRE, Sound::SD_NIVEL_3_FADE,
    Sound::SD_NIVEL_4_UNITY,       Sound::SD_NIVEL_5_LIFT,     Sound::SD_NIVEL_7_PENTAKILL,
    Sound::SD_NIVEL_10_MEDALOVANIA};

RoomLayout empty_room(const std::string& name) {
  RoomLayout room;
  room.name = name;
  return room;
}

Event stop(Sound s) {
  return {EventType::SoundStop, id(s), false, {}};
}
Event play(Sound s, bool loop) {
  return {EventType::SoundPlay, id(s), loop, {}};
}
Event room_start(const std::string& room) {
  return {EventType::RoomStart, 0, false, room};
}

// Kept in the order of kTracks, because the tests compare whole event lists and a different order
// of stops would fail.
std::vector<Event> stops_of_all_seven() {
  std::vector<Event> events;
  for (Sound s : kTracks) events.push_back(stop(s));
  return events;
}

// One frame of the pointer and the left button.
struct MouseFrame {
  bool over;
  ButtonState button;
};
// Sets the pointer and the button in the same frame, so a script can have the pointer arrive just
// as the button is released.
FrameInput mouse(const MouseFrame& m) {
  FrameInput in;
  in.mouse_x = m.over ? kOverX : kAwayX;
  in.mouse_y = m.over ? kOverY : kAwayY;
  in.buttons[static_cast<std::size_t>(Button::Mouse)] = m.button;
  return in;
}
// The fields are held, pressed, released. A press is also held, while a release is not.
constexpr ButtonState kUp{false, false, false};
constexpr ButtonState kPress{true, true, false};
constexpr ButtonState kHeld{true, false, false};
constexpr ButtonState kRelease{false, false, true};

// The scripts start with a frame of no input, in which the menu room starts.
struct Script {
  const char* name;
  std::vector<MouseFrame> frames;
  // Frames count from 1, the first being the one that start() runs. A press in frames[1] is thus
  // frame 2. Empty means that the script must not set off that kind of button.
  std::optional<int> held_acts, released_acts;  // the frame in which each kind of button acts
};
const std::vector<Script>& scripts() {
  // Each script has at least one frame after the one that acts, because a change of room shows
  // only in the frame that follows.
  static const std::vector<Script> all = {
      {"press over, release away",
       {{false, kUp}, {true, kPress}, {false, kHeld}, {false, kRelease}, {false, kUp}},
       2,
       std::nullopt},
      // The pointer arrives on the frame of the release, when the button is no longer down.
      {"press away, release over",
       {{false, kUp}, {false, kPress}, {false, kHeld}, {true, kRelease}, {false, kUp}},
       std::nullopt,
       4},
      {"slide onto it with the button down",
       {{false, kUp}, {false, kPress}, {false, kHeld}, {true, kHeld}, {true, kHeld}},
       4,
       std::nullopt},
      {"press and release over",
       {{false, kUp}, {true, kPress}, {true, kRelease}, {false, kUp}},
       2,
       3},
  };
  return all;
}

struct ButtonCase {
  Kind button;
  bool held_over;                   // otherwise released over
  // The name of the room that the button leads to.
  std::optional<const char*> room;  // none: quits
};
const std::array<ButtonCase, 14> kButtonCases = {{
    {role::fade_button, true, "FADE"},
    {role::level_5_button, true, "LVL_05_ROOM"},
    {role::level_7_button, false, "LVL_07_ROOM"},
    {role::level_9_button, false, "LVL_09_ROOM"},
    {role::circuit_button, false, "LVL_07_ELECTROMAN_ADVENTURES"},
    {role::drop_button, false, "LVL_06_DROP_THE_BASE"},
    {Kind::FACIL_01, true, "LIFE"},
    {Kind::INSANO_01, false, "ESPECTRE"},
    {Kind::DIFICIL_02, true, "LIFT"},
    {Kind::INSANO_02, false, "PENTAKILL"},
    {Kind::FANTASIA_01, false, "MEGALOVANIA"},
    {Kind::ATRAS_AL_MENU, false, "MENU_01"},
    {Kind::O_INFO, false, "MENU_INFO"},
    {Kind::O_END_GAME, true, std::nullopt},
}};

// Runs a script on a menu holding one button; returns the frame in which the button acted: the
// frame of the quit, or the one before the new room started.
std::optional<int> frame_of_action(const ButtonCase& c, const Script& script) {
  // A fresh level for each run, so that no button state or change of room carries over from
  // another script.
  Level level("BUTTONS");
  level.put(c.button, kButtonX, kButtonY);
  // The room a button leads to has to be in the set before the button acts.
  if (c.room) level.also(empty_room(*c.room));
  World& w = level.start(mouse(script.frames[0]));
  std::optional<int> acted;
  // At the top of each pass f frames have run. The pass with f equal to the script's length steps
  // no further and only looks at what the last frame did.
  for (std::size_t f = 1; f <= script.frames.size(); ++f) {
    // Quitting shows in the same frame, so f is taken as it is. Only the first action is recorded.
    if (w.quitting() && !acted) acted = static_cast<int>(f);
    // A new room starts one frame after the button acts, hence the minus one: a press in frame 2
    // brings the room's start in frame 3, and 2 is recorded.
    for (const Event& e : w.events())
      if (c.room && e == room_start(*c.room) && !acted) acted = static_cast<int>(f) - 1;
    if (f < script.frames.size()) level.step(mouse(script.frames[f]));
  }
  if (acted) {
    // A button that quits leaves the world in the room it was in.
    EXPECT_EQ(w.room_name(), c.room ? *c.room : "BUTTONS");
  }
  // The world is quitting exactly when a button without a room has acted, so a button that leads
  // to a room must never quit.
  EXPECT_EQ(w.quitting(), !c.room && acted);
  return acted;
}

TEST(MenusButtons, EachButtonActsHeldOverOrReleasedOverAndGoesWhereItLeads) {
  for (const ButtonCase& c : kButtonCases) {
    // Every button runs every script, including those that must leave it alone, where the expected
    // frame is empty.
    for (const Script& s : scripts()) {
      SCOPED_TRACE(std::string(kind_name(c.button)) + ": " + s.name);
      // O_END_GAME, held over, quits in the frame of the press, before the release.
      EXPECT_EQ(frame_of_action(c, s), c.held_over ? s.held_acts : s.released_acts);
    }
  }
}

TEST(MenusButtons, BackToMenuStopsAllSevenTracksWhetherOrNotOnePlays) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "a track playing" : "silence");
    Level level("MENU_INFO");
    level.put(Kind::ATRAS_AL_MENU, kButtonX, kButtonY).also(empty_room("MENU_01"));
    World& w = level.start(mouse({true, kPress}));
    // Started between the press and the release, so that the track is playing when the button
    // acts.
    if (playing) w.play_sound(id(Sound::SD_NIVEL_4_UNITY), true);
    level.step(mouse({true, kRelease}));
    // The whole list is compared: seven stops even in silence, and no room start yet, since that
    // comes with the next frame.
    EXPECT_EQ(w.events(), stops_of_all_seven());
    EXPECT_FALSE(w.sound_playing(id(Sound::SD_NIVEL_4_UNITY)));
    level.step(mouse({false, kUp}));
    EXPECT_EQ(w.room_name(), "MENU_01");
  }
}

TEST(MenusButtons, NoOtherButtonTouchesTheMusic) {
  for (const ButtonCase& c : kButtonCases) {
    // This button does stop the tracks, as the test above checks.
    if (c.button == Kind::ATRAS_AL_MENU) continue;
    SCOPED_TRACE(kind_name(c.button));
    Level level("BUTTONS");
    level.put(c.button, kButtonX, kButtonY);
    if (c.room) level.also(empty_room(*c.room));
    World& w = level.start(mouse({true, kPress}));
    // Started after the first frame, so the track is playing through both of the frames checked
    // below.
    w.play_sound(id(Sound::SD_NIVEL_1_LIFE), false);
    // Two frames, so that for a button acting on the release the start of the new room is checked
    // as well.
    for (const MouseFrame& m : {MouseFrame{true, kRelease}, MouseFrame{false, kUp}}) {
      level.step(mouse(m));
      // Counted after each step, because the world's events are those of its last frame. The
      // counts are unsigned, so a sum of 0 means that both are 0.
      EXPECT_EQ(events_of(w, EventType::SoundStop) + events_of(w, EventType::SoundPlay), 0u);
    }
    EXPECT_TRUE(w.sound_playing(id(Sound::SD_NIVEL_1_LIFE)));
  }
}

// Enters a room holding `kinds` (in that order) from a room in which `playing` were started.
struct Entered {
  // The events of the frame in which the room was entered, and the level tracks still playing
  // after it, in the order of kTracks.
  std::vector<Event> events;
  std::vector<Sound> playing_after;
};
Entered enter_room_with(const std::vector<Kind>& kinds, const std::vector<Sound>& playing) {
  RoomSet rooms;
  RoomLayout music_room = empty_room("MUSIC");
  // The order of placement is what the test of two music kinds varies.
  for (Kind k : kinds) music_room.placements.push_back({id(k), 0, 0, 0});
  rooms.add(std::move(music_room));
  const RoomLayout& before = rooms.add(empty_room("BEFORE"));
  World w(game_rules(), &rooms, 1);
  w.begin(before);
  // Uses up the first room's own start, so that its events do not mix with those of the entry.
  w.step({});
  for (Sound s : playing) w.play_sound(id(s), true);
  // The change of room happens in the next step, and that step's events are the ones returned.
  w.go_to("MUSIC");
  w.step({});
  Entered out{w.events(), {}};
  for (Sound s : kTracks)
    if (w.sound_playing(id(s))) out.playing_after.push_back(s);
  return out;
}

TEST(MenusMusic, EachMusicKindStopsTheLevelTracksThenStartsItsOwnOnceOrLooped) {
  struct Case {
    Kind kind;
    std::optional<Sound> track;
    bool looped;
  };
  const Case cases[] = {
      {Kind::LIFE_SONG, Sound::SD_NIVEL_1_LIFE, false},
      {Kind::ESPECTRE_SONG, Sound::SD_NIVEL_2_ESPECTRE, true},
      {Kind::FADE_SONG, Sound::SD_NIVEL_3_FADE, false},
      {Kind::LIFT_SONG, Sound::SD_NIVEL_5_LIFT, false},
      {Kind::PENTAKILL_SONG, Sound::SD_NIVEL_7_PENTAKILL, false},
      {Kind::MEGALOVANIA_SONG, Sound::SD_NIVEL_10_MEDALOVANIA, false},
      {Kind::ELECTRODINAMIX_SONG, Sound::SD_NIVEL_4_UNITY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kind_name(c.kind));
    // With every track playing, its own one among them: that one starts again from the top.
    const Entered e = enter_room_with({c.kind}, {kTracks.begin(), kTracks.end()});
    // Nine events in order: the room's start, seven stops, one play. The play must come last, or
    // the kind's own stop would silence it.
    std::vector<Event> expected = {room_start("MUSIC")};
    for (const Event& s : stops_of_all_seven()) expected.push_back(s);
    expected.push_back(play(*c.track, c.looped));
    EXPECT_EQ(e.events, expected);
    // Just one of the seven tracks is left, though all were playing before the entry.
    EXPECT_EQ(e.playing_after, std::vector<Sound>{*c.track});
  }
}

TEST(MenusMusic, TheIntroKindStopsEveryTrackButTheSecondAndStartsNothing) {
  const Entered all =
      enter_room_with({Kind::la_otra_xD_del_intro_papu}, {kTracks.begin(), kTracks.end()});
  std::vector<Event> expected = {room_start("MUSIC")};
  // Six stops: the second track gets no stop event at all, rather than a stop and a new start.
  for (Sound s : kTracks)
    if (s != Sound::SD_NIVEL_2_ESPECTRE) expected.push_back(stop(s));
  EXPECT_EQ(all.events, expected);
  EXPECT_EQ(all.playing_after, std::vector<Sound>{Sound::SD_NIVEL_2_ESPECTRE});

  // With only the fifth track playing, nothing is spared and nothing takes its place.
  const Entered other =
      enter_room_with({Kind::la_otra_xD_del_intro_papu}, {Sound::SD_NIVEL_5_LIFT});
  EXPECT_TRUE(other.playing_after.empty()) << "the room falls silent";
}

// The later kind's stops fall on the track that the earlier one has just started: LIFE_SONG starts
// the first track, then ESPECTRE_SONG stops it and starts the second. Swapping the two swaps the
// result.
TEST(MenusMusic, OfTwoMusicKindsInARoomTheLastToStartDecides) {
  struct Case {
    std::vector<Kind> kinds;
    std::vector<Sound> playing_after;
  };
  const Case cases[] = {
      {{Kind::LIFE_SONG, Kind::ESPECTRE_SONG}, {Sound::SD_NIVEL_2_ESPECTRE}},
      {{Kind::ESPECTRE_SONG, Kind::LIFE_SONG}, {Sound::SD_NIVEL_1_LIFE}},
      // The intro kind spares only the second track: the first kind's track goes.
      {{Kind::FADE_SONG, Kind::la_otra_xD_del_intro_papu}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kind_name(c.kinds[0])) + " then " +
                 std::string(kind_name(c.kinds[1])));
    // Nothing plays before the entry, so whatever is left comes from the two kinds alone.
    EXPECT_EQ(enter_room_with(c.kinds, {}).playing_after, c.playing_after);
  }
}

TEST(MenusMusic, DyingRestartsTheLevelTrackFromItsBeginning) {
  Level level("LIFE");
  // Placed first so that the avatar gets id 1, which the check on its death relies on.
  level.put(Kind::NORMAL, 320, 560)
      .put(Kind::reinicio, 0, 0)
      .put(Kind::LIFE_SONG, 48, 8)
      .put(Kind::O_PICO_02, 330, 560)  // overlaps the avatar once it has scrolled one frame
      .floor(600, 0, 1600);
  World& w = level.start();
  std::vector<Event> start = {room_start("LIFE")};
  for (const Event& s : stops_of_all_seven()) start.push_back(s);
  start.push_back(play(Sound::SD_NIVEL_1_LIFE, false));
  // The death in this same frame adds no sound events to the room's usual start.
  EXPECT_EQ(w.events(), start);
  // The dead form carries the avatar's own id, so it is the same instance under another kind and
  // not a new one beside it.
  ASSERT_EQ(level.the(Kind::O_MUERTE_01).id, 1u) << "the avatar died on the spike";

  int frames = 0;
  // The limit ends the loop if the room never restarts; the frame count below then fails with 100.
  while (frames < 100) {
    level.step();
    ++frames;
    // Leaves before the silence check, because the restart frame has stops and a play of its own.
    if (events_of(w, EventType::RoomStart) > 0) break;
    ASSERT_EQ(events_of(w, EventType::SoundStop) + events_of(w, EventType::SoundPlay), 0u)
        << "nothing sounds during the death count";
  }
  // The restart frame is counted too: 40 + 1 = 41.
  EXPECT_EQ(frames, 41) << "forty frames of the death count, then the restart";
  // The restart gives the same nine events as the first entry, so the track is stopped and played
  // anew rather than left running.
  EXPECT_EQ(w.events(), start);
  EXPECT_TRUE(w.sound_playing(id(Sound::SD_NIVEL_1_LIFE)));
}

}  // namespace
}  // namespace ritmo::testing
