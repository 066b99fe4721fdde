/*
 * Checks a request to begin a level part-way, then replays the stored input up to the wanted
 * frame. The room, score, start time and script are checked in that order, and the first failure
 * returns a result holding just its error line. No session is built until they all pass. While the
 * replay runs, a callback gathers the sounds still playing, so the caller gets them together with
 * the session.
 */
#include "wasm/start_at.h"

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "kinds/kinds.h"
#include "menus/music.h"
#include "music/score.h"
#include "session/start_point.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// The page's address names the point by its parameter `at`.
constexpr std::string_view kOption = "at";

StartAt refused(std::string why) {
  StartAt refusal;
  refusal.error = std::move(why);
  return refusal;
}

std::string score_file(SoundId track) {
  return "music/" + std::string(sound_name(static_cast<Sound>(track))) + ".score";
}

// The sounds that the steps' events leave playing, each from the step it began after.
void follow_sounds(const World& world, std::uint64_t step, std::vector<StartedSound>& sounds) {
  for (const Event& e : world.events()) {
    if (e.type != EventType::SoundPlay && e.type != EventType::SoundStop) continue;
    // Dropping the old entry first serves both events: a stop just removes it, and a new play
    // moves the sound to the end. If A starts at step 10, B at 20 and A again at 30, the list is B
    // (20), A (30), still oldest first with one entry per sound.
    std::erase_if(sounds, [&](const StartedSound& s) { return s.sound == e.sound; });
    if (e.type == EventType::SoundPlay) sounds.push_back({e.sound, e.loop, step});
  }
}

}  // namespace

std::optional<SoundId> level_track(const RoomCache& rooms, const std::string& room) {
  std::string error;
  const RoomLayout* level = rooms.find(room, &error);
  return level ? track_started_by(*level) : std::nullopt;
}

StartAt start_at(const RoomCache& rooms, const std::string& room, const std::string& at,
                 std::optional<std::string_view> score, std::optional<std::string_view> replay,
                 const Progress& kept) {
  std::string error;
  const RoomLayout* level = rooms.find(room, &error);
  if (!level) return refused("cannot start room " + quoted_text(room) + ": " + error);
  if (!is_level_room(level->name, level->marked_as_level))
    return refused(not_a_level(kOption, level->name));
  // Stays empty for a level that starts no track; such a level needs no score.
  std::optional<double> tempo;
  if (const std::optional<SoundId> track = track_started_by(*level)) {
    if (!score) return refused(score_file(*track) + ": cannot be fetched");
    const ScoreRead read = parse_score(*score, score_file(*track));
    if (!read.score) return refused(read.error);
    tempo = read.score->tempo;
  }
  const std::optional<std::uint64_t> frame = start_frame(at, tempo, &error, kOption);
  if (!frame) return refused(error);
  // Tested after the start time, so the command suggested below carries a level and time that have
  // already been accepted.
  if (!replay) {
    const std::string desktop =
        "ritmo play --start " + shown_text(level->name) + " --at " + shown_text(at);
    return refused(quoted_text(level->name) +
                   " has no stored solution, and the page does not search for one: " + desktop +
                   " does");
  }
  StartPoint start{*frame, parse_input_script(*replay, "replays/" + level->name + ".txt")};
  if (!start.script.error.empty()) return refused(start.script.error);

  StartAt made;
  made.session = std::make_unique<PlaySession>(game_rules(), rooms, kStartPointSeed, *level);
  made.session->keep_progress(kept);
  const PlaySession& session = *made.session;
  // The callback stamps sounds with the session's own step count, read as the replay advances. If
  // the frame is not reached, the partly run session and its sounds are discarded with `made`.
  const std::string why = bring_to_frame(*made.session, start, [&](const World& world) {
    follow_sounds(world, session.steps(), made.sounds);
  });
  if (!why.empty()) return refused(start_not_reached(level->name, at, why));
  return made;
}

}  // namespace ritmo
