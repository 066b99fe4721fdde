/*
 * Turns a draw list into SDL copies in two steps. The constructor gathers the sizes of the bank's
 * pictures, prepare() lays the frame out from them and compares it with the last one drawn, and
 * draw() paints that layout and remembers it. Call prepare() before draw(), which works from the
 * stored layout alone.
 */
#include "desktop/scene_renderer.h"

#include "look/backgrounds.h"

namespace ritmo {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const ImageBank& bank)
    : renderer_(renderer), bank_(&bank) {
  // Indexed by image id, like the bank; an image without a texture keeps its place and is marked
  // as absent.
  art_.images.resize(bank.image_count());
  for (std::size_t i = 0; i < bank.image_count(); ++i) {
    const ImageTexture& texture = bank.image(static_cast<ImageId>(i));
    art_.images[i] = {texture.width, texture.height, texture.frames, texture.texture != nullptr};
  }
  SDL_QueryTexture(bank.button_highlight(), nullptr, nullptr, &art_.highlight_width,
                   &art_.highlight_height);
}

SDL_Texture* SceneRenderer::texture_of(const Blit& blit) const {
  switch (blit.picture) {
    case BlitPicture::Image:
      return bank_->image(static_cast<ImageId>(blit.index)).texture.get();
    case BlitPicture::Background:
      return bank_->background(blit.index);
    case BlitPicture::Puff:
      return bank_->puff();
    case BlitPicture::Highlight:
      return bank_->button_highlight();
    case BlitPicture::Outline:
      return bank_->image(static_cast<ImageId>(blit.index)).outline.get();
  }
  return nullptr;
}

bool SceneRenderer::prepare(const DrawList& list, const SceneMoment& moment) {
  lay_out_scene(list, moment, art_, layout_);
  // The drawn layout changes only in draw(), so a frame prepared but not drawn still counts as new
  // the next time.
  return layout_ != drawn_;
}

void SceneRenderer::draw() {
  drawn_ = layout_;
  const Color fill = layout_.fill;
  SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
  const SDL_Rect view{0, 0, kViewWidth, kViewHeight};
  SDL_RenderFillRect(renderer_, &view);
  // Later blits cover earlier ones. Several may share a texture, so colour, alpha and blend mode
  // are set again for each.
  for (const Blit& b : layout_.blits) {
    SDL_Texture* texture = texture_of(b);
    SDL_SetTextureColorMod(texture, b.r, b.g, b.b);
    SDL_SetTextureAlphaMod(texture, b.alpha);
    SDL_SetTextureBlendMode(texture, b.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const SDL_Rect source{b.source_x, b.source_y, b.source_width, b.source_height};
    const SDL_FRect where{b.x, b.y, b.width, b.height};
    const int flip = (b.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (b.flip_y ? SDL_FLIP_VERTICAL : 0);
    // A source width of 0 stands for the whole texture.
    SDL_RenderCopyExF(renderer_, texture, b.source_width > 0 ? &source : nullptr, &where, b.turn,
                      nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

}  // namespace ritmo
