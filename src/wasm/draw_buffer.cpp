#include "wasm/draw_buffer.h"

namespace ritmo {

void flatten(const DrawList& list, std::vector<double>& out) {
  out.clear();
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

}  // namespace ritmo
