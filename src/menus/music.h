// The level tracks and the music kinds that levels place. A music kind acts only when its room
// starts, restarts included: it stops the level tracks and starts its own, so every start of a
// level plays its track from the beginning.
#pragma once

#include <array>
#include <optional>

#include "kinds/kinds.h"
#include "runtime/room_layout.h"
#include "runtime/ruleset.h"

namespace ritmo {

class World;

// The seven level tracks in the order of the game's sound list (the order in which the sounds
// are registered, which is that of the level numbers). la_otra_xD_del_intro_papu stops every
// track but the second, so SD_NIVEL_2_ESPECTRE is the one it leaves playing.
inline constexpr std::array<Sound, 7> kLevelTracks = {
    Sound::SD_NIVEL_1_LIFE,        Sound::SD_NIVEL_2_ESPECTRE, Sound::SD_NIVEL_3_FADE,
    Sound::SD_NIVEL_4_UNITY,       Sound::SD_NIVEL_5_LIFT,     Sound::SD_NIVEL_7_PENTAKILL,
    Sound::SD_NIVEL_10_MEDALOVANIA};
inline constexpr std::size_t kSparedTrackPlace = 1;

struct MusicKind {
  Kind kind;
  std::optional<Sound> track;  // none: starts nothing and lets the second track play on
  bool looped;
};

inline constexpr std::array<MusicKind, 8> kMusicKinds = {{
    {Kind::LIFE_SONG, Sound::SD_NIVEL_1_LIFE, false},
    {Kind::ESPECTRE_SONG, Sound::SD_NIVEL_2_ESPECTRE, true},
    {Kind::FADE_SONG, Sound::SD_NIVEL_3_FADE, false},
    {Kind::LIFT_SONG, Sound::SD_NIVEL_5_LIFT, false},
    {Kind::PENTAKILL_SONG, Sound::SD_NIVEL_7_PENTAKILL, false},
    {Kind::MEGALOVANIA_SONG, Sound::SD_NIVEL_10_MEDALOVANIA, false},
    {Kind::ELECTRODINAMIX_SONG, Sound::SD_NIVEL_4_UNITY, true},
    {Kind::la_otra_xD_del_intro_papu, std::nullopt, false},
}};

// Stopping a track that is not playing does nothing, so this is safe in any room.
void stop_level_tracks(World& w);

// The last track that the room's music kinds start when it begins, if any: what a front end can
// make ready before the room opens.
std::optional<SoundId> track_started_by(const RoomLayout& room);

void register_music(Ruleset& rules);

}  // namespace ritmo
