/*
 * Writes a draw list or a laid-out scene into one vector of doubles: a fixed head, then rows of
 * fixed length. The counts in the head let a reader find the rows, so the values written, their
 * order and the field constants must change together. Each call clears the vector first, so one
 * buffer can serve frame after frame.
 */
#include "wasm/draw_buffer.h"

namespace ritmo {

void flatten(const DrawList& list, std::vector<double>& out) {
  out.clear();
  // Two puffs and three sprites need 6 + 14 + 39 = 59 numbers, with the first sprite at index 20.
  // Reserving them at once spares the inserts from reallocating.
  out.reserve(kLookFields + kPuffFields * list.puffs.size() + kSpriteFields * list.sprites.size());
  const Color fill = list.look.background_color;
  out.insert(out.end(),
             {static_cast<double>(fill.r), static_cast<double>(fill.g), static_cast<double>(fill.b),
              static_cast<double>(list.look.background_image),
              static_cast<double>(list.puffs.size()), static_cast<double>(list.sprites.size())});
  for (const SmokePuff& p : list.puffs)
    out.insert(out.end(), {p.x, p.y, static_cast<double>(p.size), static_cast<double>(p.color.r),
                           static_cast<double>(p.color.g), static_cast<double>(p.color.b),
                           static_cast<double>(p.age)});
  for (const Sprite& s : list.sprites)
    out.insert(out.end(),
               {static_cast<double>(s.image), static_cast<double>(s.frame), s.x, s.y, s.xscale,
                s.yscale, s.angle, s.mirrored ? 1.0 : 0.0, static_cast<double>(s.tint.r),
                static_cast<double>(s.tint.g), static_cast<double>(s.tint.b), s.alpha,
                static_cast<double>(s.instance)});
}

void flatten(const SceneLayout& scene, std::vector<double>& out) {
  out.clear();
  // Two blits need 4 + 2 * 18 = 40 numbers, the second starting at index 22.
  out.reserve(kSceneHeadFields + kBlitFields * scene.blits.size());
  out.insert(out.end(),
             {static_cast<double>(scene.fill.r), static_cast<double>(scene.fill.g),
              static_cast<double>(scene.fill.b), static_cast<double>(scene.blits.size())});
  for (const Blit& b : scene.blits)
    out.insert(out.end(),
               {static_cast<double>(b.picture), static_cast<double>(b.index),
                static_cast<double>(b.source_x), static_cast<double>(b.source_y),
                static_cast<double>(b.source_width), static_cast<double>(b.source_height), b.x, b.y,
                b.width, b.height, b.turn, b.flip_x ? 1.0 : 0.0, b.flip_y ? 1.0 : 0.0,
                static_cast<double>(b.r), static_cast<double>(b.g), static_cast<double>(b.b),
                static_cast<double>(b.alpha), b.additive ? 1.0 : 0.0});
}

}  // namespace ritmo
