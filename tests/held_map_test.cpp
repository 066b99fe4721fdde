// The keyboard's and the controllers' maps: a target with several sources is held while any of
// them is down and let go with the last; a release the map never saw go down still lets go; the
// controller's buttons stand for the keys the game already knows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "desktop/key_map.h"

namespace ritmo::testing {
namespace {

struct Move {
  Uint8 button;
  bool down;
  std::optional<bool> space;  // the change to Space it makes; none: no change
};

TEST(PadMap, FaceButtonsHoldSpaceUntilTheLastGoes) {
  struct Case {
    const char* name;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"one press",
       {{SDL_CONTROLLER_BUTTON_A, true, true}, {SDL_CONTROLLER_BUTTON_A, false, false}}},
      {"two face buttons overlapping",
       {{SDL_CONTROLLER_BUTTON_A, true, true},
        {SDL_CONTROLLER_BUTTON_Y, true, std::nullopt},
        {SDL_CONTROLLER_BUTTON_A, false, std::nullopt},
        {SDL_CONTROLLER_BUTTON_Y, false, false}}},
      {"release never seen going down", {{SDL_CONTROLLER_BUTTON_X, false, false}}},
      {"a shoulder button is nothing",
       {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, std::nullopt},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadMap pad(kPadBindings);
    for (const Move& m : c.moves) {
      const auto change = pad.on(m.button, m.down);
      ASSERT_EQ(change.has_value(), m.space.has_value());
      if (!change) continue;
      EXPECT_EQ(change->to, SDLK_SPACE);
      EXPECT_EQ(change->down, *m.space);
    }
  }
}

TEST(PadMap, ButtonsAreTheKeysThatWorkTheGameAndItsScreens) {
  struct Case {
    Uint8 button;
    SDL_Keycode key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_B, SDLK_SPACE},        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT},
      {SDL_CONTROLLER_BUTTON_START, SDLK_ESCAPE},   {SDL_CONTROLLER_BUTTON_BACK, SDLK_BACKSPACE},
  };
  for (const Case& c : cases) {
    PadMap pad(kPadBindings);
    const auto change = pad.on(c.button, true);
    ASSERT_TRUE(change) << int(c.button);
    EXPECT_EQ(change->to, c.key) << int(c.button);
  }
}

TEST(KeyMap, SpaceAndUpHoldOneButtonAndForgettingLetsGo) {
  KeyMap keys(kKeyBindings);
  ASSERT_TRUE(keys.on(SDLK_SPACE, true));
  EXPECT_FALSE(keys.on(SDLK_UP, true)) << "Up was held already, by Space";
  EXPECT_FALSE(keys.on(SDLK_SPACE, false)) << "Up is still down";
  const auto up = keys.on(SDLK_UP, false);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->to, Button::Up);
  EXPECT_FALSE(up->down);
  ASSERT_TRUE(keys.on(SDLK_LCTRL, true));
  keys.forget();
  const auto ctrl = keys.on(SDLK_LCTRL, true);
  ASSERT_TRUE(ctrl) << "after forgetting, a press is a new one";
  EXPECT_TRUE(ctrl->down);
}

}  // namespace
}  // namespace ritmo::testing
