// The pause screen's keyboard and mouse: the focus passed along and round the ends, past the
// buttons that do nothing outside a level; Left and Right turning a volume but moving the focus
// elsewhere; Enter choosing a button but not a volume; clicks on buttons, on the minus and plus
// of a volume and on what does not act.
#include "desktop/pause_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ritmo::testing {
namespace {

// Indices into kPauseRows, compared directly with what focused() returns, so they must follow the
// order of the rows. kCalibrate has to stay the last one: a single Up from kResume is expected to
// land on it.
constexpr int kResume = 0, kRestart = 1, kPractice = 2, kMenu = 3, kMusic = 4, kEffects = 5,
              kOffset = 6, kMotion = 7, kCalibrate = 8;

// One press; shift defaults to false so that a case can list plain keys as {SDLK_DOWN}, and only
// the backwards Tab sets it.
struct Key {
  SDL_Keycode key;
  bool shift = false;
};

// Turns an action into text, so that an absent one compares like any other and a failure prints
// readably. Both the control's number and the turn go in, so the right control turned the wrong
// way still fails.
std::string shown(const std::optional<PauseAction>& a) {
  if (!a) return "none";
  return std::to_string(static_cast<int>(a->control)) + " turned " + std::to_string(a->turn);
}

// Every case starts from a newly opened menu with the focus on Resume, so the expected focus can
// be counted from row 0.
TEST(PauseMenu, KeysMoveTheFocusAndAct) {
  struct Case {
    const char* name;
    bool in_level;
    std::vector<Key> keys;
    int focus;                          // after the keys
    std::optional<PauseAction> action;  // of the last key
  };
  // In a level, Up goes from 0 to 8 and then down by one a press, so five of them reach 4, the
  // music, and the Right that follows turns it without moving the focus. Over buttons Right,
  // Right, Left goes 0, 1, 2, 1. Outside a level one Down goes from 0 straight to 3.
  const Case cases[] = {
      {"down through the buttons", true, {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_DOWN}}, kMenu, {}},
      {"up from the first goes round", true, {{SDLK_UP}}, kCalibrate, {}},
      {"tab round the end", true, std::vector<Key>(kPauseRows.size(), Key{SDLK_TAB}), kResume, {}},
      {"shift tab goes back", true, {{SDLK_DOWN}, {SDLK_TAB, true}}, kResume, {}},
      {"left and right move over buttons",
       true,
       {{SDLK_RIGHT}, {SDLK_RIGHT}, {SDLK_LEFT}},
       kRestart,
       {}},
      {"right turns the music up",
       true,
       {{SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_RIGHT}},
       kMusic,
       PauseAction{PauseControl::Music, 1}},
      {"left turns the effects down",
       true,
       {{SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_LEFT}},
       kEffects,
       PauseAction{PauseControl::Effects, -1}},
      {"right moves the offset later",
       true,
       {{SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_RIGHT}},
       kOffset,
       PauseAction{PauseControl::Offset, 1}},
      {"enter turns reduce motion",
       false,
       {{SDLK_UP}, {SDLK_UP}, {SDLK_RETURN}},
       kMotion,
       PauseAction{PauseControl::Motion}},
      {"enter chooses practice",
       true,
       {{SDLK_DOWN}, {SDLK_DOWN}, {SDLK_RETURN}},
       kPractice,
       PauseAction{PauseControl::Practice}},
      {"enter on a volume does nothing",
       true,
       {{SDLK_UP}, {SDLK_UP}, {SDLK_UP}, {SDLK_RETURN}},
       kOffset,
       {}},
      {"enter opens the calibration",
       true,
       {{SDLK_UP}, {SDLK_RETURN}},
       kCalibrate,
       PauseAction{PauseControl::Calibrate}},
      {"outside a level down passes restart and practice", false, {{SDLK_DOWN}}, kMenu, {}},
      {"outside a level up from the menu", false, {{SDLK_DOWN}, {SDLK_UP}}, kResume, {}},
      {"enter resumes at once",
       false,
       {{SDLK_KP_ENTER}},
       kResume,
       PauseAction{PauseControl::Resume}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseMenu menu;
    menu.open();
    std::optional<PauseAction> last;
    // Each key overwrites the result of the one before, so what the earlier presses returned is
    // not checked, only where they left the focus.
    for (const Key& k : c.keys) last = menu.key(k.key, k.shift, c.in_level);
    EXPECT_EQ(menu.focused(), c.focus);
    EXPECT_EQ(shown(last), shown(c.action));
  }
}

// Points are taken from the rows' own boxes, so moving a row does not break the cases, but the
// offsets inside the music row are fixed: its minus must cover 210 pixels from the left edge.
TEST(PauseMenu, ClicksActWhereTheyLand) {
  const SDL_Rect resume = kPauseRows[kResume].box, restart = kPauseRows[kRestart].box;
  const SDL_Rect music = kPauseRows[kMusic].box;
  struct Case {
    const char* name;
    bool in_level;
    int x, y;
    int focus;
    std::optional<PauseAction> action;
  };
  // Restart is hit on the last pixel inside its box and Resume missed by one pixel to the left. A
  // click on the music's label moves the focus without acting, while a dead button or empty space
  // leaves the focus where opening put it.
  const Case cases[] = {
      {"resume", false, resume.x + 1, resume.y + 1, kResume, PauseAction{PauseControl::Resume}},
      {"restart in a level", true, restart.x + restart.w - 1, restart.y + restart.h - 1, kRestart,
       PauseAction{PauseControl::Restart}},
      {"restart outside a level", false, restart.x + 5, restart.y + 5, kResume, {}},
      {"the music's minus", true, music.x + 210, music.y + 5, kMusic,
       PauseAction{PauseControl::Music, -1}},
      {"the music's plus", true, music.x + music.w - 5, music.y + 5, kMusic,
       PauseAction{PauseControl::Music, 1}},
      {"the music's label", true, music.x + 20, music.y + 5, kMusic, {}},
      {"beside the buttons", true, resume.x - 1, resume.y + 5, kResume, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseMenu menu;
    menu.open();
    // The click has to come before the focus is read, since it may move it.
    EXPECT_EQ(shown(menu.click(c.x, c.y, c.in_level)), shown(c.action));
    EXPECT_EQ(menu.focused(), c.focus);
  }
}

}  // namespace
}  // namespace ritmo::testing
