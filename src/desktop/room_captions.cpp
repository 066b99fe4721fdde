/*
 * Lays out the captions of two rooms at fixed screen positions, called anew for each frame that
 * shows them. The room's name picks the page, and each page draws straight through the renderer:
 * pictures borrowed from the image bank, words through the text painter. The information page runs
 * a cursor down the screen, moved by the height each text reports. Colour and alpha set on a bank
 * texture stay on it, so each picture gets its own before it is copied.
 */
#include "desktop/room_captions.h"

#include "kinds/kinds.h"

namespace ritmo {
namespace {

constexpr SDL_Color kTitle{255, 255, 255, 255};
constexpr SDL_Color kBody{214, 220, 240, 255};
constexpr SDL_Color kAccent{255, 206, 64, 255};
constexpr SDL_Color kDim{150, 156, 190, 255};

void main_menu(SDL_Renderer* renderer, TextPainter& text, const ImageBank& bank) {
  // A soft light behind the title, so that the menu is not a flat sheet.
  SDL_Texture* glow = bank.puff();
  SDL_SetTextureColorMod(glow, 110, 90, 255);
  SDL_SetTextureAlphaMod(glow, 70);
  // Centred on x = 640 (240 + 800 / 2), as is the hint line below; its top 140 units lie above the
  // screen's edge, so just the lower part of the glow shows.
  const SDL_FRect halo{240, -140, 800, 380};
  SDL_RenderCopyF(renderer, glow, nullptr, &halo);
  const ImageTexture& cube = bank.image(id(Image::NORMAL));
  // Without its picture the cube is left out and the title stays where it is.
  if (cube.texture) {
    const SDL_FRect where{436, 30, 64, 64};
    SDL_SetTextureColorMod(cube.texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(cube.texture.get(), 255);
    // The negative angle tips the cube anticlockwise, about its own middle since no centre is
    // given. Unturned it ends at x = 500, 20 short of the title.
    SDL_RenderCopyExF(renderer, cube.texture.get(), nullptr, &where, -8, nullptr, SDL_FLIP_NONE);
  }
  text.draw("RITMO", {72, true, kTitle, Align::Left}, 520, 18);
  text.draw("click a level to play  ·  Up or the mouse button acts  ·  Esc pauses",
            {18, false, kDim, Align::Centre}, 640, 520);
}

struct HelpLine {
  Image icon;  // kind image shown beside the line, or Count for none
  std::string_view text;
};

// Listed in the order shown. A text may be of any length, since the rows below it move down by its
// wrapped height.
constexpr HelpLine kForms[] = {
    {Image::NORMAL, "Cube: jumps whenever it stands on the ground."},
    {Image::ANTI_NORMAL, "Upside-down cube: the same, from the ceiling."},
    {Image::object148, "Robot: the same, with a higher jump."},
    {Image::GRAVITY_READY_1, "Gravity ball: each press flips it between floor and ceiling."},
    {Image::object48, "Ship: each press pushes it up.  Crazy ship: each press pushes it down."},
    {Image::Nuve_voladora, "Cloud: rises while you hold, sinks when you let go."},
    {Image::object25,
     "Arrows: climb while you hold, dive when you let go. The fast arrow slides "
     "along ground and walls; the others die on them."},
};

void information(SDL_Renderer* renderer, TextPainter& text, const ImageBank& bank) {
  text.draw("HOW TO PLAY", {40, true, kTitle, Align::Centre}, 640, 24);
  float y = 86;
  const TextLook body{19, false, kBody, Align::Left, 1060};
  // The draw call takes y as it stands and returns the height of the wrapped text, so y moves only
  // afterwards. A paragraph 44 high drawn at 86 puts the next one at 86 + 44 + 10 = 140.
  y += text.draw(
           "The level runs towards you. Hold Up or the left mouse button to act; what "
           "that does depends on your form:",
           body, 110, y) +
       10;
  for (const HelpLine& line : kForms) {
    const ImageTexture& icon = bank.image(id(line.icon));
    if (icon.texture) {
      const SDL_FRect where{110, y - 3, 28, 28};
      SDL_SetTextureColorMod(icon.texture.get(), 255, 255, 255);
      SDL_SetTextureAlphaMod(icon.texture.get(), 255);
      // Limits the copy to one width by height piece at the texture's top left corner; a null
      // source would squeeze the whole texture into the icon's square.
      const SDL_Rect first{0, 0, icon.width, icon.height};
      SDL_RenderCopyF(renderer, icon.texture.get(), &first, &where);
    }
    // The row's height comes from its text alone: the icon, from y - 3 to y + 25, adds nothing. A
    // line that cannot be rendered returns 0 and moves the cursor by just the gap of 6.
    y += text.draw(line.text, {19, false, kBody, Align::Left, 1010}, 152, y) + 6;
  }
  y += 4;
  y += text.draw("Portals change your form. Touch anything deadly and the level starts again.",
                 body, 110, y) +
       16;
  y += text.draw("RHYTHM SECTION", {20, true, kAccent, Align::Left}, 110, y) + 4;
  y += text.draw(
           "Left, Down and Right press the three receptors: hit each note as it arrives, "
           "before it gets past. Keep pressed receptors clear of the bombs.",
           body, 110, y) +
       16;
  y += text.draw("KEYS", {20, true, kAccent, Align::Left}, 110, y) + 4;
  y +=
      text.draw("In a level:  Backspace back to the menu  ·  Delete restart the game  ·  Ctrl quit",
                body, 110, y) +
      2;
  text.draw("Anywhere:  Esc pause  ·  M mute  ·  F11 fullscreen", body, 110, y);
}

}  // namespace

void draw_room_caption(std::string_view room, SDL_Renderer* renderer, TextPainter& text,
                       const ImageBank& bank) {
  if (room == "MENU_01")
    main_menu(renderer, text, bank);
  else if (room == "MENU_INFO")
    information(renderer, text, bank);
}

}  // namespace ritmo
