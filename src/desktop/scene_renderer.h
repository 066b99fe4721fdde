// Draws one frame of the game from its draw list through SDL: the pictures the scene layout
// lists, copied from the image bank's textures in the order given.
#pragma once

#include "desktop/image_bank.h"
#include "look/scene_layout.h"
#include "runtime/draw_list.h"

namespace ritmo {

class SceneRenderer {
 public:
  // `bank` must be built already: the layout works from the sizes of its pictures.
  SceneRenderer(SDL_Renderer* renderer, const ImageBank& bank);
  // Lays out the frame to draw next: false when it is the frame drawn last, which then need not
  // be drawn again.
  bool prepare(const DrawList& list, const SceneMoment& moment);
  // Draws the frame prepared.
  void draw();
  // The sizes of the pictures, which place the menu buttons for the keyboard.
  const SceneArt& art() const { return art_; }

 private:
  SDL_Texture* texture_of(const Blit& blit) const;

  SDL_Renderer* renderer_;
  const ImageBank* bank_;
  SceneArt art_;
  SceneLayout layout_, drawn_;
};

}  // namespace ritmo
