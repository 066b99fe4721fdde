// The game's shipped rooms, read from their files: every way between the menus and the levels,
// and each level's start, music and exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "menus/buttons.h"
#include "menus/music.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "rooms/room_reader.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

const std::string kRoomsDir = std::string(RITMO_ASSETS_DIR) + "/rooms";
constexpr double kAvatarColumn = 320;
constexpr double kViewWidth = 1280;

struct LevelCase {
  const char* room;
  Kind button;
  Sound track;
};
// Every level, the menu button that leads to it and the track its music kind starts.
constexpr LevelCase kLevels[] = {
    {"FADE", role::fade_button, Sound::SD_NIVEL_3_FADE},
    {"LVL_05_ROOM", role::level_5_button, Sound::SD_NIVEL_5_LIFT},
    {"LVL_07_ROOM", role::level_7_button, Sound::SD_NIVEL_7_PENTAKILL},
    {"LVL_09_ROOM", role::level_9_button, Sound::SD_NIVEL_2_ESPECTRE},
    {"LVL_07_ELECTROMAN_ADVENTURES", role::circuit_button, Sound::SD_NIVEL_4_UNITY},
    {"LVL_06_DROP_THE_BASE", role::drop_button, Sound::SD_NIVEL_4_UNITY},
    {"LIFE", Kind::FACIL_01, Sound::SD_NIVEL_1_LIFE},
    {"ESPECTRE", Kind::INSANO_01, Sound::SD_NIVEL_2_ESPECTRE},
    {"LIFT", Kind::DIFICIL_02, Sound::SD_NIVEL_5_LIFT},
    {"PENTAKILL", Kind::INSANO_02, Sound::SD_NIVEL_7_PENTAKILL},
    {"MEGALOVANIA", Kind::FANTASIA_01, Sound::SD_NIVEL_10_MEDALOVANIA},
};

// The shipped rooms, read as the game reads them, and a world that starts in one of them.
struct Game {
  FolderRoomSource folder{kRoomsDir};
  RoomCache rooms{folder, game_rules()};
  World world{game_rules(), &rooms, 1};

  explicit Game(const std::string& first_room) {
    std::string error;
    const RoomLayout* room = rooms.find(first_room, &error);
    EXPECT_TRUE(room) << error;
    if (room) world.begin(*room);
    world.step({});
  }

  const Instance* find(Kind kind) const {
    for (const Instance& in : world.instances())
      if (in.alive && in.kind == id(kind)) return &in;
    return nullptr;
  }

  void step(const FrameInput& input = {}) { world.step(input); }

  // Presses and releases the left button over the middle of the first instance of `button`,
  // then lets one more frame pass so that a room change has taken effect.
  void click(Kind button) {
    const Instance* b = find(button);
    ASSERT_TRUE(b) << "the room has a " << kind_name(button);
    const Box box = world.box_of(*b);
    FrameInput in;
    in.mouse_x = (box.left + box.right) / 2;
    in.mouse_y = (box.top + box.bottom) / 2;
    ButtonState& mouse = in.buttons[static_cast<std::size_t>(Button::Mouse)];
    mouse = {true, true, false};
    step(in);
    mouse = {false, false, true};
    step(in);
    step();
  }

  void hold_backspace() {
    FrameInput in;
    in.buttons[static_cast<std::size_t>(Button::Backspace)] = {true, true, false};
    step(in);
    step();
  }
};

TEST(RoomMap, EveryShippedRoomReadsWithoutError) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kRoomsDir)) {
    if (entry.path().extension() != ".tmj") continue;
    const RoomRead read = read_room_file(entry.path().string(), game_rules());
    EXPECT_TRUE(read.room) << read.error;
    if (read.room) {
      EXPECT_EQ(read.room->name, entry.path().stem().string()) << "the room is named as its file";
      names.push_back(read.room->name);
    }
  }
  std::vector<std::string> named = {"MENU_01", "MENU_INFO", "room9"};
  for (const LevelCase& level : kLevels) named.push_back(level.room);
  for (const std::string& room : named)
    EXPECT_NE(std::find(names.begin(), names.end(), room), names.end()) << room;
}

TEST(RoomMap, EachMenuButtonLeadsToItsRoomOrQuits) {
  struct Case {
    Kind button;
    std::optional<std::string> room;  // none: quits
  };
  std::vector<Case> cases;
  for (const LevelCase& level : kLevels) cases.push_back({level.button, level.room});
  cases.push_back({Kind::O_INFO, "MENU_INFO"});
  cases.push_back({Kind::O_END_GAME, std::nullopt});
  for (const Case& c : cases) {
    SCOPED_TRACE(kind_name(c.button));
    Game game("MENU_01");
    game.click(c.button);
    EXPECT_TRUE(game.world.fault().empty()) << game.world.fault();
    EXPECT_EQ(game.world.quitting(), !c.room);
    if (c.room) {
      EXPECT_EQ(game.world.room_name(), *c.room);
    }
  }
}

TEST(RoomMap, BackToMenuLeadsFromTheInformationScreenAndTheSecretRoomToTheMainMenu) {
  for (const char* room : {"MENU_INFO", "room9"}) {
    SCOPED_TRACE(room);
    Game game(room);
    game.click(Kind::ATRAS_AL_MENU);
    EXPECT_EQ(game.world.room_name(), "MENU_01");
  }
}

TEST(RoomMap, EachLevelStartsItsTrackAndTheAvatarAndBackspaceLeavesWithTheTrackPlaying) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.room);
    Game game(level.room);
    ASSERT_TRUE(game.world.fault().empty()) << game.world.fault();
    EXPECT_TRUE(game.world.sound_playing(id(level.track)));
    // What a front end is told to make ready, pointing at the level's button, is that track.
    EXPECT_EQ(room_opened_by(id(level.button)), level.room);
    const RoomRead read = read_room_file(kRoomsDir + "/" + level.room + ".tmj", game_rules());
    ASSERT_TRUE(read.room) << read.error;
    EXPECT_EQ(track_started_by(*read.room), id(level.track));
    // The start marker becomes the avatar, in whatever form it gives, in the avatar's column;
    // the controller stands left of it, so the level goes on without the player.
    const Instance* avatar = nullptr;
    for (Kind form : kForms)
      if (!avatar) avatar = game.find(form);
    ASSERT_TRUE(avatar) << "the start marker became the avatar";
    EXPECT_EQ(avatar->x(), kAvatarColumn);
    for (int f = 0; f < 30; ++f) game.step();
    EXPECT_EQ(game.world.room_name(), level.room);

    game.hold_backspace();
    EXPECT_EQ(game.world.room_name(), "MENU_01");
    EXPECT_TRUE(game.world.sound_playing(id(level.track))) << "the exit stops no sound";
  }
}

// The floor must still fill the view when the level end reaches the avatar, and no strip may
// leave a gap to fall through on the way there.
TEST(RoomMap, EachLevelIsFlooredUntilItsEndReachesTheAvatar) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.room);
    const RoomRead read = read_room_file(kRoomsDir + "/" + level.room + ".tmj", game_rules());
    ASSERT_TRUE(read.room) << read.error;
    std::vector<double> strips;
    std::optional<double> level_end;
    for (const Placement& p : read.room->placements) {
      if (p.kind == id(Kind::O_PISO_01)) strips.push_back(p.x);
      if (p.kind == id(Kind::NEXT_LEVEL_FINAL)) level_end = p.x;
    }
    ASSERT_TRUE(level_end);
    std::sort(strips.begin(), strips.end());
    const double strip_width = game_rules().kind(id(Kind::O_PISO_01)).shape.right;
    double covered = 0;
    for (double x : strips) {
      if (x > covered) break;
      covered = std::max(covered, x + strip_width);
    }
    EXPECT_GE(covered, *level_end - kAvatarColumn + kViewWidth);
  }
}

// The front end draws each button's text from its `label` property.
TEST(RoomMap, EveryMenuButtonCarriesALabel) {
  for (const char* room : {"MENU_01", "MENU_INFO", "room9"}) {
    SCOPED_TRACE(room);
    std::ifstream file(kRoomsDir + "/" + room + ".tmj");
    const nlohmann::json map = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(map.is_discarded());
    std::size_t buttons = 0;
    for (const nlohmann::json& layer : map["layers"]) {
      for (const nlohmann::json& object : layer.value("objects", nlohmann::json::array())) {
        SCOPED_TRACE(object.value("type", ""));
        ++buttons;
        std::string label;
        for (const nlohmann::json& p : object.value("properties", nlohmann::json::array()))
          if (p.value("name", "") == "label" && p.value("type", "") == "string")
            label = p.value("value", "");
        EXPECT_FALSE(label.empty());
      }
    }
    EXPECT_EQ(buttons, std::string(room) == "MENU_01" ? 13u : 1u);
  }
}

}  // namespace
}  // namespace ritmo
