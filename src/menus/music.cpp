/*
 * Switches level tracks when a room starts, and predicts from a room's layout which track that
 * will be. Both read kMusicKinds, so handler and prediction agree on each kind's track.
 */
#include "menus/music.h"

#include "kinds/kind_table.h"
#include "runtime/world.h"

namespace ritmo {
namespace {

// The places in the list are those of the game's sound list.
constexpr bool follows_sound_list() {
  for (std::size_t place = 0; place < kLevelTracks.size(); ++place)
    if (id(kLevelTracks[place]) != place) return false;
  return true;
}
// Breaks the build if a track's place in the list stops matching its sound id.
static_assert(follows_sound_list());

void start_music(World& w, InstanceId self) {
  const MusicKind& m = row_for(kMusicKinds, &MusicKind::kind, w.at(self).kind);
  // Stopping comes before playing, so a kind's own track is cut off and begins again. A kind
  // without a track skips place 1 and stops the other six.
  for (std::size_t place = 0; place < kLevelTracks.size(); ++place)
    if (m.track || place != kSparedTrackPlace) w.stop_sound(id(kLevelTracks[place]));
  if (m.track) w.play_sound(id(*m.track), m.looped);
}

}  // namespace

void stop_level_tracks(World& w) {
  for (Sound track : kLevelTracks) w.stop_sound(id(track));
}

// Later placements win: LIFE_SONG followed by FADE_SONG gives SD_NIVEL_3_FADE. A kind without a
// track leaves the answer unchanged.
std::optional<SoundId> track_started_by(const RoomLayout& room) {
  std::optional<SoundId> last;
  for (const Placement& p : room.placements)
    if (const MusicKind* m = find_row(kMusicKinds, &MusicKind::kind, p.kind); m && m->track)
      last = id(*m->track);
  return last;
}

void register_music(Ruleset& rules) {
  for (const MusicKind& m : kMusicKinds) rules.kind(id(m.kind)).on_room_start = start_music;
}

}  // namespace ritmo
