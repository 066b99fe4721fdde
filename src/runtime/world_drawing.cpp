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

// A picture lands at its position, or back from it along an axis its scale turns round, and is
// turned about its middle: at any angle it lies within the circle through its corners, whose
// radius half its width and height together exceed.
Box picture_reach(const Ruleset& rules, ImageId picture, double x, double y, double xscale,
                  double yscale) {
  if (picture >= rules.image_count()) return {};
  const ImageDef& image = rules.image(picture);
  const double w = image.width * std::fabs(xscale), h = image.height * std::fabs(yscale);
  const double cx = x + (xscale < 0 ? -w : w) / 2, cy = y + (yscale < 0 ? -h : h) / 2;
  const double r = (w + h) / 2;
  return {cx - r, cy - r, cx + r, cy + r};
}

Box sprite_reach(const Sprite& s, const Ruleset& rules) {
  return picture_reach(rules, s.image, s.x, s.y, s.xscale, s.yscale);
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

// Told before drawing it for an instance drawn as its default sprite; one with a drawing handler
// of its own is told by what it draws.
bool World::may_reach_view(const Instance& in) const {
  if (rules_->kind(in.kind).on_draw) return true;
  return in.look.image != kNoImage &&
         picture_reach(*rules_, in.look.image, in.x(), in.y(), in.look.xscale, in.look.yscale)
             .overlaps(view_);
}

bool World::reaches_view(const Sprite* first, const Sprite* end) const {
  return std::any_of(first, end,
                     [this](const Sprite& s) { return sprite_reach(s, *rules_).overlaps(view_); });
}

void World::draw() {
  draw_list_.clear();
  draw_list_.look = look_;
  draw_list_.puffs = puffs_;
  draw_order_.start(instances_.size());
  if (has_view_) {
    // The movers are where they are now, and the frame visits them anyway; the riders come from
    // the index.
    for (std::uint32_t s : riders_.movers())
      if (instances_[s].alive && may_reach_view(instances_[s])) draw_order_.mark(s);
    seen_slots_.clear();
    seen_.find(
        {instances_, slot_of_, riders_, *rules_}, view_,
        [this](const Instance& in) { return drawn_reach(in); }, seen_slots_);
    for (std::uint32_t s : seen_slots_) draw_order_.mark(s);
  } else {
    for (std::uint32_t s = 0; s < instances_.size(); ++s)
      if (instances_[s].alive) draw_order_.mark(s);
  }
  std::vector<Sprite>& sprites = draw_list_.sprites;
  const auto depth = [this](std::uint32_t s) { return rules_->kind(instances_[s].kind).depth; };
  for (std::uint32_t s : draw_order_.order(depth)) {
    Instance& in = instances_[s];
    const bool mover = !in.lag_.riding;
    riders_.catch_up(in, *rules_);
    const std::size_t first = sprites.size();
    draw_instance(in, draw_list_);
    // What a moving drawing handler drew is seen only now (a rider's was seen by the index): all
    // of its pictures or none, so that the front ends pair them up between steps.
    if (has_view_ && mover && rules_->kind(in.kind).on_draw &&
        !reaches_view(sprites.data() + first, sprites.data() + sprites.size()))
      sprites.resize(first);
  }
}

}  // namespace ritmo
