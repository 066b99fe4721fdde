/*
 * Plays a room for a number of steps and writes the frame it then stands on as a picture. The
 * options are parsed before any file is read, so a mistyped number is reported first. While it
 * steps, the world's sound events are copied into a music timeline, because the pulse drawn over a
 * level depends on where its tracks have got to. A fault in the world ends the command with status
 * 2, but a world that quits early is still drawn.
 */
#include "app/screenshot_command.h"

#include <ostream>

#include "app/first_room.h"
#include "app/picture_output.h"
#include "app/picture_size.h"
#include "app/whole_number.h"
#include "desktop/music_timeline.h"
#include "desktop/track_tempos.h"
#include "game/game_rules.h"
#include "sim/input_script.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr const char* kCommand = "ritmo screenshot";

int fail(std::ostream& err, const std::string& message) {
  err << message << '\n';
  return 2;
}

// The tracks the world starts and stops, as the desktop follows them to place its music.
void follow_tracks(const PlaySession& session, MusicTimeline& music) {
  // Must run after each step: a start is entered with the world's current frame, so a late call
  // would place the track wrongly.
  const World& world = session.world();
  for (const Event& e : world.events()) {
    if (e.type == EventType::SoundPlay) music.started(e.sound, world.frame(), e.loop);
    if (e.type == EventType::SoundStop) music.stopped(e.sound);
  }
}

// The pulse over a level where its music stands in the frame shown, which the desktop draws
// a whole step on from the world's frame.
double pulse_of(const PlaySession& session, const MusicTimeline& music,
                const std::string& assets_dir) {
  // Without a level there is no pulse, and the tempo files are not read at all.
  if (session.level().empty()) return 0;
  return track_pulse(music.places(session.world().frame(), 1.0 / kFramesPerSecond),
                     track_tempos(assets_dir + "/music"));
}

}  // namespace

int run_screenshot(const ScreenshotOptions& options, std::ostream& err) {
  const std::optional<std::uint64_t> frames = parse_whole_number(options.frames);
  // Zero parses as a whole number and so needs its own test; at least one step is made before the
  // picture.
  if (!frames || *frames == 0)
    return fail(err, std::string(kCommand) + ": --frames must be a whole number from 1, not " +
                         quoted_text(options.frames));
  const std::optional<std::uint64_t> seed = parse_whole_number(options.seed);
  if (!seed)
    return fail(err, std::string(kCommand) + ": --seed must be a whole number below 2^64, not " +
                         quoted_text(options.seed));
  const std::optional<PictureSize> size = parse_picture_size(options.size);
  if (!size)
    return fail(err, std::string(kCommand) + ": --size must be WIDTHxHEIGHT, each from 1 to " +
                         std::to_string(kLargestPicture) + " pixels, not " +
                         quoted_text(options.size));

  // Stays empty when no input file is given, and the room then runs without input.
  InputScript script;
  if (options.input_file) {
    script = read_input_script(*options.input_file);
    if (!script.error.empty()) return fail(err, script.error);
  }
  const Ruleset& rules = game_rules();
  RunRooms rooms(options.start, rules, kCommand);
  if (!rooms.first()) return fail(err, rooms.fault());

  PlaySession session(rules, rooms.rooms(), *seed, *rooms.first());
  session.play_script(std::move(script));
  MusicTimeline music;
  // Counts from 1 so that the number in a fault message is that of the step just made.
  for (std::uint64_t frame = 1; frame <= *frames; ++frame) {
    session.step();
    // Comes before the checks for a fault and for quitting, so that sounds of the very last step
    // still reach the timeline.
    follow_tracks(session, music);
    if (!session.world().fault().empty())
      return fail(err, std::string(kCommand) + ": frame " + std::to_string(frame) + ": " +
                           session.world().fault());
    // Quitting is no error: the session stays at its last frame, and that is the one drawn, even
    // if fewer steps were made than asked for.
    if (session.world().quitting()) break;
  }

  // Worked out once, after the last step, because it depends on where the music stands in the
  // frame shown. It is 0 when not asked for.
  const double pulse = options.pulse ? pulse_of(session, music, options.assets_dir) : 0;
  return write_picture(
      kCommand, options.assets_dir, err,
      [&](const FontFiles& fonts, std::vector<std::string>* font_faults, std::string* fault) {
        return write_frame_png(session, pulse, fonts, size->width, size->height, options.out_file,
                               font_faults, fault);
      });
}

}  // namespace ritmo
