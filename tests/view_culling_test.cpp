// The session's world draws only what can reach the view. What the player sees must be what a
// world drawing every instance shows: over stored replays, every frame's scene, between two steps
// and at one, blit for blit, with the menu buttons the keyboard can reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_rules.h"
#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/effect_pictures.h"
#include "look/interpolation.h"
#include "look/menu_focus.h"
#include "look/scene_layout.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "session/play_session.h"
#include "sim/input_script.h"

namespace ritmo {
namespace {

// Every image counts as visible, those invisible by design too, so that none is left out of the
// comparison.
SceneArt every_image() {
  SceneArt art;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Image::Count); ++i) {
    const ImageArt image = image_art(static_cast<Image>(i));
    art.images.push_back({image.width, image.height, image.frames, true});
  }
  const Canvas highlight = highlight_picture();
  art.highlight_width = highlight.width(), art.highlight_height = highlight.height();
  return art;
}

// A world drawing every instance, keeping its last two draw lists as the session does.
struct FullDrawing {
  World world;
  DrawList previous, current;
  void step(const FrameInput& input) {
    world.step(input);
    previous = std::move(current);
    current = world.draw_list();
    for (const Event& e : world.events())
      if (e.type == EventType::RoomStart) previous = current;
  }
};

struct Scene {
  SceneLayout layout;
  std::vector<ButtonBox> buttons;
};

Scene scene_of(const DrawList& shown, const SceneArt& art, double seconds) {
  Scene scene;
  lay_out_scene(shown, {seconds, -1, -1, kNoInstance}, art, scene.layout);
  scene.buttons = menu_buttons(shown, art);
  return scene;
}

void expect_same_buttons(const std::vector<ButtonBox>& culled, const std::vector<ButtonBox>& full) {
  ASSERT_EQ(culled.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_EQ(culled[i].instance, full[i].instance);
    EXPECT_EQ(culled[i].x, full[i].x);
    EXPECT_EQ(culled[i].y, full[i].y);
  }
}

struct Played {
  const char* room;
  bool replayed;         // by its stored solution; else idle
  std::uint64_t frames;  // 0: until a second past the level's end
};

class ViewCulling : public ::testing::TestWithParam<Played> {};

TEST_P(ViewCulling, ThePlayerSeesWhatAWorldDrawingEverythingShows) {
  const Played& c = GetParam();
  const FolderRoomSource folder(RITMO_ASSETS_DIR "/rooms");
  RoomCache rooms(folder, game_rules());
  const SceneArt art = every_image();
  std::string error;
  const RoomLayout* layout = rooms.find(c.room, &error);
  ASSERT_NE(layout, nullptr) << error;
  InputScript script;
  if (c.replayed) {
    script = read_input_script(RITMO_ASSETS_DIR "/replays/" + std::string(c.room) + ".txt");
    ASSERT_EQ(script.error, "");
  }
  const std::uint64_t frames = c.frames != 0 ? c.frames : script.events.back().frame + 60;

  PlaySession session(game_rules(), rooms, 0, *layout);
  session.play_script(script);
  FullDrawing full{World(game_rules(), &rooms, 0), {}, {}};
  full.world.begin(*layout);
  InputCollector input;
  std::size_t next_event = 0;
  std::size_t culled_sprites = 0, all_sprites = 0;
  DrawList shown;
  for (std::uint64_t frame = 1; frame <= frames; ++frame) {
    session.step();
    apply_frame_events(script, frame, next_event, input);
    full.step(input.take_frame());
    ASSERT_TRUE(session.world().same_state(full.world)) << "frame " << frame;
    culled_sprites += session.world().draw_list().sprites.size();
    all_sprites += full.current.sprites.size();
    const double seconds = static_cast<double>(frame) / 60;
    for (double blend : {0.5, 1.0}) {
      session.shown(blend, shown);
      const Scene culled = scene_of(shown, art, seconds);
      interpolate(full.previous, full.current, blend, shown);
      const Scene everything = scene_of(shown, art, seconds);
      ASSERT_EQ(culled.layout.blits.size(), everything.layout.blits.size())
          << "frame " << frame << ", blend " << blend;
      ASSERT_TRUE(culled.layout == everything.layout) << "frame " << frame << ", blend " << blend;
      expect_same_buttons(culled.buttons, everything.buttons);
    }
  }
  // A level's scenery lies mostly outside the view: culling must have left most of it out.
  if (c.replayed) {
    EXPECT_LT(culled_sprites * 4, all_sprites);
  }
}

// Long and short levels, scenery that the avatar's contacts take out of the scroll, the most
// instances of any level, and a menu.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ViewCulling,
    ::testing::Values(Played{"LIFE", true, 0}, Played{"LVL_07_ELECTROMAN_ADVENTURES", true, 0},
                      Played{"ESPECTRE", true, 0}, Played{"PENTAKILL", true, 700},
                      Played{"MENU_01", false, 300}),
    [](const ::testing::TestParamInfo<Played>& played) { return std::string(played.param.room); });

}  // namespace
}  // namespace ritmo
