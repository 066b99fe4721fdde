// Every kind the game knows, by the name that room files use and the simulator prints.
// One list: the Kind enum, the ruleset's kind ids and the names all come from it.
// X(name) is a kind whose name is a C++ identifier; XN(identifier, "name") one whose name is
// not usable as one (a leading double underscore is reserved in C++).
#pragma once

// clang-format off
#define RITMO_KINDS(X, XN)                                                                       \
  /* forms of the avatar */                                                                      \
  X(NORMAL) X(ANTI_NORMAL) X(object148) X(GRAVITY_READY_1) X(GRAVITY_READY_2) X(object48)        \
  X(nave_locasss) X(Nuve_voladora) X(object25) X(object168) X(object228)                         \
  /* the dead avatar and the death objects */                                                    \
  X(O_MUERTE_01) X(object192) X(O_MUERTE_02) X(object191) X(object196)                           \
  /* ground, deadly, wall, pad, exit and token kinds */                                          \
  X(O_PISO_01) X(object206) X(object188) X(object189) X(object123) X(O_PICO_02) X(O_PICO_05)     \
  X(O_HAZARD_AIR_01) X(flecha_azul) X(flecha_roja) X(O_SALTO_01) X(OSALTOBAJO_01)                \
  X(death_sufle) X(change_teleport)                                                              \
  /* trail particles */                                                                          \
  X(O_TRAIL_01) X(O_TRAIL_02) X(O_TRAIL_03) X(O_TRAIL_04) X(O_TRAIL_05) X(O_TRAIL_06)            \
  X(O_TRAIL_07) X(O_TRAIL_08)                                                                    \
  /* speed and reverse triggers */                                                               \
  X(object177) X(EL_CAMBIO_X1) X(object172) X(object173) X(object174) X(object175) X(object178)  \
  /* start markers */                                                                            \
  X(TELEP_NORMAL) X(TELEP_ANTINORMAL) X(TELEP_ROBOT) X(object286) X(TELEP__FLECHA) X(object184)  \
  X(tELEP_FLECHA_ALREVES_XD) X(object226)                                                        \
  /* portals */                                                                                  \
  X(O_NORMALSITO) X(object176) X(object149) X(O_BOLA_GRAVITY) X(O_NAVESITA) X(Nave_oca_change)   \
  X(navelsita) X(O_FLECHITA) X(object170) X(O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON)              \
  /* background, colour and theme triggers, and their cues */                                    \
  X(CAMBIAR_BG_01) X(CAMBIAR_A_BG_02) X(CAMBIAR_A_BG_NEGRO) X(BG_ra_color_) X(COLOR_ALEATORIO)   \
  X(object182) X(TEMA_MORADO) X(object187) X(O_TURN_LEFT_01) X(O_TURN_RIGHT_01)                  \
  /* progress markers, the progress display and guides */                                        \
  X(dies_mas) X(veinte_mas) X(treinta_mas) X(cuarenta_mas) X(cincuena_maas) X(sesenta_mas)       \
  X(setenta_mas) X(ochentamas) X(nmoven_ta_mas) X(cien_mas) X(object242) X(O_GUIA_01)            \
  X(object154) X(object145) X(O_GUIDE_HIT_01)                                                    \
  /* decorations and effects */                                                                  \
  X(object190) X(O_DOBLE_01) X(O_ECHO_01) X(object151) X(object193) X(chispa) X(O_BOOST_01)      \
  /* counter chain */                                                                            \
  X(O_DECO_01) X(O_TARGET_01) X(O_TARGET_02) X(O_TARGET_03) X(O_TARGET_04) X(O_TARGET_05)        \
  X(object218) X(object220) X(O_FINALE_01)                                                       \
  /* level end, sweepers and the level controller */                                             \
  X(NEXT_LEVEL_FINAL) X(reinicio) X(object181) X(object185)                                      \
  /* rhythm section: receptors inactive, ready, pressed; note, activator, deactivator */         \
  X(object156) X(object157) X(object158) X(object162) X(object164) X(object163) X(object165)     \
  X(object166) X(object167) X(object159) X(object160) X(object169)                               \
  /* menu buttons */                                                                             \
  X(object90) X(object92) X(object93) X(object94) X(object95) X(object96) X(FACIL_01)            \
  X(INSANO_01) X(DIFICIL_02) X(INSANO_02) X(FANTASIA_01) X(ATRAS_AL_MENU) X(O_INFO)              \
  X(O_END_GAME)                                                                                  \
  /* level music */                                                                              \
  X(LIFE_SONG) X(ESPECTRE_SONG) X(FADE_SONG) X(LIFT_SONG) X(PENTAKILL_SONG) X(MEGALOVANIA_SONG)  \
  X(ELECTRODINAMIX_SONG) X(la_otra_xD_del_intro_papu)                                            \
  /* plain scenery */                                                                            \
  X(O_PICO_04) X(O_ABAJO) X(O_DECO_02) X(O_DECO_03) X(O_DECO_04) X(O_DECO_05)                    \
  XN(deco2_chiqui, "__deco2_chiqui") X(O_L_COMPLET) X(lictd) X(lendo) X(LNEDOG_RED)              \
  X(preguntamen_xd) X(object136) X(object152) X(object153) X(object161) X(object171)             \
  X(object186)

// Images the rules name besides each kind's own default image (which carries the kind's name).
#define RITMO_EXTRA_IMAGES(X)                                                                    \
  X(loca_01) X(loca03) X(S_PLAYER_05) X(S_PLAYER_06) X(sprite118) X(sprite119) X(sprite218)      \
  X(sprite219) X(S_FLOOR_01) X(S_GUIA_02) X(dies) X(veinte) X(treinta) X(cuarenta) X(cincuenta)  \
  X(sesenta) X(setenta) X(ochenta) X(sprite239) X(cien) X(sprite69) X(sprite68) X(sprite70)      \
  X(sprite71)

#define RITMO_SOUNDS(X)                                                                          \
  X(SD_NIVEL_1_LIFE) X(SD_NIVEL_2_ESPECTRE) X(SD_NIVEL_3_FADE) X(SD_NIVEL_4_UNITY)               \
  X(SD_NIVEL_5_LIFT) X(SD_NIVEL_7_PENTAKILL) X(SD_NIVEL_10_MEDALOVANIA)
// clang-format on
