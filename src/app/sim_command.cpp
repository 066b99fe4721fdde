/*
 * Plays a room without drawing it and writes one line of JSON for each frame it completes. run_sim
 * turns the option texts into numbers and a set of kinds, reads the input script and finds the
 * first room, all before a World exists, so a bad option leaves `out` empty. Then each frame hands
 * its script events to the collector, steps the world and reports on it, in that order. Failures
 * go through fail, which gives both the line on `err` and the status to return.
 */
#include "app/sim_command.h"

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "app/first_room.h"
#include "app/whole_number.h"
#include "files/output_file.h"
#include "game/game_rules.h"
#include "kinds/groups.h"
#include "kinds/kinds.h"
#include "runtime/world.h"
#include "sim/frame_report.h"
#include "sim/input_script.h"
#include "sim/traced_kinds.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

std::optional<KindSet> traced_kinds(const std::optional<std::string>& trace, const Ruleset& rules,
                                    std::string* fault) {
  KindSet kinds;
  if (!trace) {
    // Unless told otherwise: every form of the avatar, and the dead avatar.
    kinds = kind_set(kForms);
    kinds.set(id(Kind::O_MUERTE_01));
    return kinds;
  }
  std::optional<KindSet> named = parse_traced_kinds(*trace, rules, fault);
  // The option's name is added here and the command's in run_sim, so the user reads `ritmo sim:
  // --trace: ...`.
  if (!named) *fault = "--trace: " + *fault;
  return named;
}

int fail(std::ostream& err, const std::string& message) {
  err << message << '\n';
  return 2;
}

// Just after the failed write, while errno still tells why.
int output_lost(std::ostream& err) {
  return fail(err, "ritmo sim: " + cannot_write("standard output", errno));
}

}  // namespace

int run_sim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const Ruleset& rules = game_rules();
  const std::optional<std::uint64_t> frames = parse_whole_number(options.frames);
  if (!frames)
    return fail(err,
                "ritmo sim: --frames must be a whole number, not " + quoted_text(options.frames));
  const std::optional<std::uint64_t> seed = parse_whole_number(options.seed);
  if (!seed)
    return fail(err, "ritmo sim: --seed must be a whole number below 2^64, not " +
                         quoted_text(options.seed));
  std::string fault;
  const std::optional<KindSet> traced = traced_kinds(options.trace, rules, &fault);
  if (!traced) return fail(err, "ritmo sim: " + fault);

  InputScript script;
  if (options.input_file) {
    script = read_input_script(*options.input_file);
    if (!script.error.empty()) return fail(err, script.error);
  }

  RunRooms rooms(options.start, rules, "ritmo sim");
  if (!rooms.first()) return fail(err, rooms.fault());

  World world(rules, &rooms.rooms(), *seed);
  world.begin(*rooms.first());
  InputCollector input;
  JsonLine line;
  std::size_t next_event = 0;
  // Frames count from 1; with --frames 0 nothing is written and the status is still 0.
  for (std::uint64_t frame = 1; frame <= *frames; ++frame) {
    apply_frame_events(script, frame, next_event, input);
    world.step(input.take_frame(), /*draw=*/false);
    // Checked before the report, so a frame that faults gets no line, while the lines of earlier
    // frames stand.
    if (!world.fault().empty())
      return fail(err, "ritmo sim: frame " + std::to_string(frame) + ": " + world.fault());
    write_frame_report(world, *traced, line);
    out.write(line.text().data(), static_cast<std::streamsize>(line.text().size()));
    out.put('\n');
    // Once a frame, not once a byte: a run whose output is lost stops at the first loss.
    if (!out) return output_lost(err);
    // Asked after the report, so the frame in which the game quits is still written.
    if (world.quitting()) break;
  }
  // The stream may still hold buffered text, so a loss can show for the first time here.
  out.flush();
  if (!out) return output_lost(err);
  return 0;
}

}  // namespace ritmo
