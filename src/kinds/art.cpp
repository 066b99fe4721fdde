/*
 * Gives every kind its picture size, contact shape and depth, and every image its size and frame
 * count. The ruleset, the image bank and the level checks all build on these numbers, so a change
 * here alters collisions as well as drawing. kind_art is the source for kinds; image_art passes
 * the pictures that belong to kinds on to it and sizes only the remaining ones itself.
 */
#include "kinds/art.h"

namespace ritmo {
namespace {

// The level grid is 40 pixels; the avatar is one cell.
constexpr int kCell = 40;
constexpr int kViewHeight = 720;

// Depths, back to front.
constexpr int kBackdrop = 100;  // scenery, triggers and cues
// A larger depth lies further back, so a new layer between the level and the trail would need a
// value between 0 and -10.
constexpr int kLevel = 0;       // ground, hazards, pieces
constexpr int kTrail = -10;
constexpr int kAvatar = -100;
constexpr int kOverlay = -200;  // displays and menu buttons

// The contact shape covers the whole picture, from its top left corner at (0, 0). One frame is
// assumed; an animated picture gets its count in image_art.
constexpr KindArt block(int w, int h, int depth = kLevel) {
  return {{w, h, 1}, {0, 0, double(w), double(h)}, depth};
}
// For a contact shape smaller than the picture. The shape is given as left, top, right and bottom
// in the picture's own pixels, not as a width and a height.
constexpr KindArt inset(int w, int h, Box shape, int depth = kLevel) {
  return {{w, h, 1}, shape, depth};
}
// A band across the whole view, so that the avatar meets it at any height.
constexpr KindArt band() {
  // One cell wide and 720 high, so it spans the view from top to bottom only when placed at y = 0.
  return block(kCell, kViewHeight, kBackdrop);
}

}  // namespace

// The cases name the kinds by their catalogue names, not their roles: the level tools read this
// switch for the size of each kind.
KindArt kind_art(Kind k) {
  // There is no default case, so a compiler that warns of unhandled enum values names a kind left
  // out here.
  switch (k) {
    case Kind::NORMAL:
    case Kind::ANTI_NORMAL:
    case Kind::object148:
    case Kind::GRAVITY_READY_1:
    case Kind::GRAVITY_READY_2:
    case Kind::object48:
    case Kind::nave_locasss:
    case Kind::Nuve_voladora:
    case Kind::O_MUERTE_01:
      return block(kCell, kCell, kAvatar);
    case Kind::object25:
    case Kind::object168:
    case Kind::object228:
      // The picture fills a cell but the contact shape is the middle 24 x 24, so these kinds fit
      // through gaps that stop the full-cell ones above.
      return inset(kCell, kCell, {8, 8, 32, 32}, kAvatar);
    case Kind::object192:
      return block(8, 8, kAvatar);
    case Kind::O_TRAIL_01:
    case Kind::O_TRAIL_02:
    case Kind::O_TRAIL_03:
    case Kind::O_TRAIL_04:
    case Kind::O_TRAIL_05:
    case Kind::O_TRAIL_06:
    case Kind::O_TRAIL_07:
    case Kind::O_TRAIL_08:
      // An 8 x 8 shape in the middle of a 16 x 16 picture; the depth puts it in front of the level
      // and behind the avatar.
      return inset(16, 16, {4, 4, 12, 12}, kTrail);

    case Kind::O_PISO_01:
      // Four cells wide, so one placement covers 160 pixels of ground.
      return block(4 * kCell, kCell);
    case Kind::object206:
    case Kind::flecha_azul:
    case Kind::flecha_roja:
      return block(kCell, kCell);
    // Hazards forgive a few pixels at their edges: a near miss should look like one.
    case Kind::O_PICO_02:
    case Kind::O_PICO_05:
    case Kind::O_PICO_04:
      // The shape is 16 wide and 26 high and reaches the bottom of the cell: it spares 12 pixels
      // at each side and 14 at the top, but nothing at the foot.
      return inset(kCell, kCell, {12, 14, 28, 40});
    case Kind::object188:
    case Kind::O_HAZARD_AIR_01:
      // Spares 6 pixels on all four sides, which leaves 28 x 28.
      return inset(kCell, kCell, {6, 6, 34, 34});
    case Kind::object189:
    case Kind::object190:
    case Kind::object123:
      return inset(kCell, kCell, {8, 8, 32, 32});
    case Kind::O_SALTO_01:
    case Kind::OSALTOBAJO_01:
      // Only the lowest 12 rows make contact, across the full width of the cell, so something
      // passing through the upper 28 rows does not touch it.
      return inset(kCell, kCell, {0, 28, 40, 40});

    // Triggers, controllers and the death band: the avatar meets them at any height.
    case Kind::death_sufle:
    case Kind::object177:
    case Kind::EL_CAMBIO_X1:
    case Kind::object172:
    case Kind::object173:
    case Kind::object174:
    case Kind::object175:
    case Kind::object178:
    case Kind::CAMBIAR_BG_01:
    case Kind::CAMBIAR_A_BG_02:
    case Kind::CAMBIAR_A_BG_NEGRO:
    case Kind::BG_ra_color_:
    case Kind::COLOR_ALEATORIO:
    case Kind::TEMA_MORADO:
    case Kind::object187:
    case Kind::NEXT_LEVEL_FINAL:
    case Kind::object160:
    case Kind::object169:
    case Kind::reinicio:
    case Kind::object185:
      return band();
    // A door to the secret room: it stands still, so a level puts it in the avatar's column
    // where only a deliberate climb reaches it.
    case Kind::object181:
      // Two cells high, not a band, so that passing by at another height does not touch it.
      return block(kCell, 2 * kCell, kBackdrop);
    case Kind::O_NORMALSITO:
    case Kind::object176:
    case Kind::object149:
    case Kind::O_BOLA_GRAVITY:
    case Kind::O_NAVESITA:
    case Kind::Nave_oca_change:
    case Kind::navelsita:
    case Kind::O_FLECHITA:
    case Kind::object170:
    case Kind::O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON:
      // Three cells high, 120 pixels, so unlike a band these can be passed above or below. Their
      // depth is that of the level, not of the triggers behind it.
      return block(kCell, 3 * kCell, kLevel);

    case Kind::object242:
    case Kind::object218:
      return block(3 * kCell, kCell, kOverlay);
    case Kind::object156:
    case Kind::object157:
    case Kind::object158:
    case Kind::object162:
    case Kind::object164:
    case Kind::object163:
    case Kind::object165:
    case Kind::object166:
    case Kind::object167:
    case Kind::object159:
      return block(64, 64, kLevel);
    case Kind::O_TARGET_01:
    case Kind::O_TARGET_02:
    case Kind::O_TARGET_03:
    case Kind::O_TARGET_04:
    case Kind::O_TARGET_05:
    case Kind::object220:
    case Kind::O_FINALE_01:
      return block(2 * kCell, 2 * kCell, kLevel);
    case Kind::O_DECO_01:
      return block(32, 32, kLevel);

    case Kind::object90:
    case Kind::object92:
    case Kind::object93:
    case Kind::object94:
    case Kind::object95:
    case Kind::object96:
    case Kind::FACIL_01:
    case Kind::INSANO_01:
    case Kind::DIFICIL_02:
    case Kind::INSANO_02:
    case Kind::FANTASIA_01:
    case Kind::ATRAS_AL_MENU:
    case Kind::O_INFO:
    case Kind::O_END_GAME:
      // The same 360 x 56 as kButtonWidth and kButtonHeight in image_bank.cpp. The highlight is
      // painted for that size, so the two must change together.
      return block(360, 56, kOverlay);
    case Kind::LIFE_SONG:
    case Kind::ESPECTRE_SONG:
    case Kind::FADE_SONG:
    case Kind::LIFT_SONG:
    case Kind::PENTAKILL_SONG:
    case Kind::MEGALOVANIA_SONG:
    case Kind::ELECTRODINAMIX_SONG:
    case Kind::la_otra_xD_del_intro_papu:
      // As small as the decoration of 32 x 32 above, but drawn in the overlay with the buttons.
      return block(32, 32, kOverlay);

    case Kind::O_MUERTE_02:
    case Kind::object191:
    case Kind::object196:
    case Kind::change_teleport:
    case Kind::TELEP_NORMAL:
    case Kind::TELEP_ANTINORMAL:
    case Kind::TELEP_ROBOT:
    case Kind::object286:
    case Kind::TELEP__FLECHA:
    case Kind::object184:
    case Kind::tELEP_FLECHA_ALREVES_XD:
    case Kind::object226:
    case Kind::object182:
    case Kind::O_TURN_LEFT_01:
    case Kind::O_TURN_RIGHT_01:
    case Kind::O_GUIA_01:
    case Kind::object154:
    case Kind::object145:
    case Kind::O_GUIDE_HIT_01:
    case Kind::O_DOBLE_01:
    case Kind::O_ECHO_01:
    case Kind::object151:
    case Kind::object193:
    case Kind::chispa:
    case Kind::O_BOOST_01:
    case Kind::dies_mas:
    case Kind::veinte_mas:
    case Kind::treinta_mas:
    case Kind::cuarenta_mas:
    case Kind::cincuena_maas:
    case Kind::sesenta_mas:
    case Kind::setenta_mas:
    case Kind::ochentamas:
    case Kind::nmoven_ta_mas:
    case Kind::cien_mas:
      // The size and depth equal the fallback at the end; listing the kinds keeps each one visible
      // in the switch.
      return block(kCell, kCell, kLevel);

    case Kind::O_ABAJO:
    case Kind::O_DECO_02:
    case Kind::O_DECO_03:
    case Kind::O_DECO_04:
    case Kind::O_DECO_05:
    case Kind::deco2_chiqui:
    case Kind::O_L_COMPLET:
    case Kind::lictd:
    case Kind::lendo:
    case Kind::LNEDOG_RED:
    case Kind::preguntamen_xd:
    case Kind::object136:
    case Kind::object152:
    case Kind::object153:
    case Kind::object161:
    case Kind::object171:
    case Kind::object186:
      // One cell like the group above, but behind the level, so ground and hazards cover it where
      // they overlap.
      return block(kCell, kCell, kBackdrop);
    case Kind::Count:
      break;
  }
  // Reached by Count or by a number outside the enum: a plain cell at level depth.
  return block(kCell, kCell);
}

ImageArt image_art(Image i) {
  const auto index = static_cast<std::size_t>(i);
  // The first kKindCount images are the kinds' own pictures, so resizing a kind resizes its
  // picture too. This test must come first, or those images would fall to the default cell below.
  if (index < kKindCount) return kind_art(static_cast<Kind>(index)).image;
  switch (i) {
    case Image::loca_01:
      // The one image here with several frames: 40 x 40 is the size of a single frame, and the
      // image bank makes the strip 160 wide.
      return {kCell, kCell, 4};
    case Image::S_FLOOR_01:
      // The same size as the O_PISO_01 kind, but written separately, so changing one does not
      // change the other.
      return {4 * kCell, kCell, 1};
    case Image::dies:
    case Image::veinte:
    case Image::treinta:
    case Image::cuarenta:
    case Image::cincuenta:
    case Image::sesenta:
    case Image::setenta:
    case Image::ochenta:
    case Image::sprite239:
    case Image::cien:
    case Image::sprite69:
    case Image::sprite68:
    case Image::sprite70:
    case Image::sprite71:
      return {3 * kCell, kCell, 1};
    default:
      return {kCell, kCell, 1};
  }
}

}  // namespace ritmo
