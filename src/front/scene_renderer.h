// Draws one frame of the game from its draw list: the fill colour, the background image, the
// smoke puffs and every sprite, in the view's 1280 x 720 room coordinates.
#pragma once

#include "front/image_bank.h"
#include "runtime/draw_list.h"

namespace ritmo {

struct SceneMoment {
  double seconds = 0;  // game time, steps and the blend between them: drives the drift
  double mouse_x = -1, mouse_y = -1;  // room coordinates, for the highlight of buttons
};

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, const ImageBank& bank)
      : renderer_(renderer), bank_(&bank) {}
  void draw(const DrawList& list, const SceneMoment& moment);

 private:
  void draw_background(const RoomLook& look, double seconds);
  void draw_puffs(const DrawList& list);
  void draw_sprites(const DrawList& list, const SceneMoment& moment);

  SDL_Renderer* renderer_;
  const ImageBank* bank_;
};

}  // namespace ritmo
