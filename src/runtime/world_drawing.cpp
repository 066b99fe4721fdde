// The world's draw list: every instance drawn back to front, or, given a view, only those whose
// pictures can reach into it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/world.h"

namespace ritmo {

void World::set_view(const Box& view) {
  view_ = view;
  if (has_view_) return;
  has_view_ = true;
  // The riders that joined before now were not told to the index.
  seen_.start_over();
}

Sprite World::default_sprite(const Instance& in) const {
  const ImageState& l = in.look;
  return {l.image,  static_cast<int>(std::floor(l.index)),
          in.x(),   in.y(),
          l.xscale, l.yscale,
          l.angle,  l.mirrored,
          l.tint,   l.alpha,
          in.id};
}

void World::draw_instance(const Instance& in, DrawList& out) const {
  if (DrawHandler h = rules_->kind(in.kind).on_draw) {
    h(*this, in.id, out);
    return;
  }
  if (in.look.image != kNoImage) out.sprites.push_back(default_sprite(in));
}

namespace {

// However a picture is turned, scaled or mirrored about its position, all of it lies within its
// diagonal of that position.
Box sprite_reach(const Sprite& s, const Ruleset& rules) {
  if (s.image >= rules.image_count()) return {};
  const ImageDef& image = rules.image(s.image);
  const double r = std::hypot(image.width * s.xscale, image.height * s.yscale);
  return {s.x - r, s.y - r, s.x + r, s.y + r};
}

Box either(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

// A drawing handler draws from its own instance alone, so this holds for as long as the instance
// rides. One that draws nothing reaches nowhere: a box of NaN, which overlaps no view.
Box World::drawn_reach(const Instance& in) const {
  constexpr double kNowhere = std::numeric_limits<double>::quiet_NaN();
  reach_scratch_.sprites.clear();
  draw_instance(in, reach_scratch_);
  if (reach_scratch_.sprites.empty()) return {kNowhere, kNowhere, kNowhere, kNowhere};
  Box reach = sprite_reach(reach_scratch_.sprites[0], *rules_);
  for (const Sprite& s : reach_scratch_.sprites) reach = either(reach, sprite_reach(s, *rules_));
  return reach;
}

bool World::reaches_view(const Sprite* first, const Sprite* end) const {
  return std::any_of(first, end,
                     [this](const Sprite& s) { return sprite_reach(s, *rules_).overlaps(view_); });
}

void World::draw() {
  draw_list_.clear();
  draw_list_.look = look_;
  draw_list_.puffs = puffs_;
  // Higher depth first, then creation order: both packed in one key so a plain sort is stable.
  std::vector<std::uint64_t>& order = draw_order_;
  order.clear();
  const auto add = [&](std::uint32_t s) {
    const auto depth =
        static_cast<std::uint32_t>(rules_->kind(instances_[s].kind).depth) ^ 0x80000000u;
    order.push_back((static_cast<std::uint64_t>(~depth) << 32) | s);
  };
  if (has_view_) {
    // The movers are few and the frame visits them anyway; the riders come from the index.
    for (std::uint32_t s : riders_.movers())
      if (instances_[s].alive) add(s);
    seen_slots_.clear();
    seen_.find(
        {instances_, slot_of_, riders_, *rules_}, view_,
        [this](const Instance& in) { return drawn_reach(in); }, seen_slots_);
    for (std::uint32_t s : seen_slots_) add(s);
  } else {
    for (std::uint32_t s = 0; s < instances_.size(); ++s)
      if (instances_[s].alive) add(s);
  }
  std::sort(order.begin(), order.end());
  std::vector<Sprite>& sprites = draw_list_.sprites;
  for (std::uint64_t key : order) {
    Instance& in = instances_[static_cast<std::uint32_t>(key)];
    catch_up(in);
    const std::size_t first = sprites.size();
    draw_instance(in, draw_list_);
    // All of an instance's pictures or none, so that the front ends pair them up between steps.
    if (has_view_ && !reaches_view(sprites.data() + first, sprites.data() + sprites.size()))
      sprites.resize(first);
  }
}

}  // namespace ritmo
