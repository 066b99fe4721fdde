#include "triggers/backgrounds.h"

#include <array>

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "kinds/scrolling.h"
#include "runtime/color.h"
#include "runtime/draw_list.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

struct BackgroundSwitch {
  Kind kind;
  int image;
};
// The robot leaves these in place, so that it sets the image in every frame it touches one.
constexpr std::array<BackgroundSwitch, 4> kBackgroundSwitches = {{
    {Kind::CAMBIAR_BG_01, 0},
    {Kind::CAMBIAR_A_BG_02, 1},
    {Kind::CAMBIAR_A_BG_NEGRO, 2},
    {Kind::BG_ra_color_, 3},
}};

struct ThemeTint {
  Kind kind;
  Color by_purple_theme, by_blue_theme;
};
constexpr std::array<ThemeTint, 4> kThemeTints = {{
    {Kind::O_PISO_01, {0, 255, 255}, {0, 0, 255}},
    {role::spiked_ball, {128, 0, 128}, {255, 0, 255}},
    {role::saw, {128, 0, 0}, {128, 128, 255}},
    {role::bomb, {0, 128, 255}, {0, 255, 0}},
}};

void switch_background(World& w, InstanceId self, InstanceId form) {
  w.look().background_image =
      row_for(kBackgroundSwitches, &BackgroundSwitch::kind, w.at(self).kind).image;
  if (w.at(form).kind != id(role::robot)) w.destroy(self);
}

void random_fill(World& w, InstanceId self) {
  w.random().reseed_unpredictably();
  Instance& me = w.at(self);
  me.ccolor = w.random().integer(255);
  w.look().background_color = color_from_hsv(me.ccolor, 255, 255);
}

void random_colour_once(World& w, InstanceId self, InstanceId) {
  random_fill(w, self);
  w.destroy(self);
}

// Stays for the runners and the cloud, painting a new colour in every frame they overlap it.
void random_colour_for_runners(World& w, InstanceId self, InstanceId form) {
  random_fill(w, self);
  const KindId k = w.at(form).kind;
  if (k != id(Kind::NORMAL) && k != id(Kind::ANTI_NORMAL) && k != id(Kind::Nuve_voladora))
    w.destroy(self);
}

void theme(World& w, InstanceId self) {
  const bool purple = w.at(self).kind == id(Kind::TEMA_MORADO);
  for (const ThemeTint& t : kThemeTints) {
    const Color tint = purple ? t.by_purple_theme : t.by_blue_theme;
    w.for_each(id(t.kind), [tint](Instance& in) {
      in.look.tint = tint;
      in.look.alpha = 1;
    });
  }
}

void theme_touched(World& w, InstanceId self, InstanceId) {
  theme(w, self);
}

// The floor draws its strip image at its own size, unrotated, tinted by the theme.
void draw_floor(const World& w, InstanceId self, DrawList& out) {
  Sprite s = w.default_sprite(w.at(self));
  s.image = id(Image::S_FLOOR_01);
  s.xscale = s.yscale = 1;
  s.angle = 0;
  s.mirrored = false;
  out.sprites.push_back(s);
}

}  // namespace

void register_backgrounds(Ruleset& rules) {
  for (Kind form : kForms) {
    for (const BackgroundSwitch& s : kBackgroundSwitches)
      rules.on_contact(id(s.kind), id(form), switch_background);
    rules.on_contact(id(Kind::COLOR_ALEATORIO), id(form), random_colour_once);
    rules.on_contact(id(role::wandering_colour), id(form), random_colour_for_runners);
    for (Kind t : {Kind::TEMA_MORADO, role::blue_theme})
      rules.on_contact(id(t), id(form), theme_touched);
  }
  // The themes drift at the base speed: no trigger re-aims them.
  for (Kind t : {Kind::TEMA_MORADO, role::blue_theme})
    rules.kind(id(t)).on_create = scroll_with_level;
  rules.kind(id(Kind::O_PISO_01)).on_draw = draw_floor;
}

}  // namespace ritmo
