/*
 * Works out which frame a player's start text names, and drives a session there step by step.
 * start_frame turns seconds or a bar into a frame; bring_to_frame plays a script up to it and then
 * hands the session over. Trouble comes back as text, through `*error` from the first and as the
 * result of the second, which start_not_reached wraps into a full sentence.
 */
#include "session/start_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "game/game_rules.h"
#include "session/run_look.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr int kBeatsPerBar = 4;
constexpr std::string_view kBarPrefix = "bar:";

// A number of the whole text, finite and not negative.
std::optional<double> plain_number(std::string_view text) {
  double value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use and accepts "inf" and "nan", so the end
  // and the value are both tested: "12.5s" and "inf" are refused.
  if (fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0)
    return std::nullopt;
  return value;
}

std::string before(std::uint64_t frame) {
  return ", before frame " + std::to_string(frame);
}

}  // namespace

std::optional<std::uint64_t> start_frame(const std::string& at, std::optional<double> tempo,
                                         std::string* error, std::string_view option) {
  const std::string_view text = at;
  const bool bar = text.starts_with(kBarPrefix);
  const std::optional<double> number = plain_number(bar ? text.substr(kBarPrefix.size()) : text);
  if (!number || (bar && (*number < 1 || *number != std::floor(*number)))) {
    *error = std::string(option) + " must be seconds (12.5) or a bar of the track (bar:9), not " +
             quoted_text(at);
    return std::nullopt;
  }
  if (bar && !tempo) {
    *error = std::string(option) + " " + quoted_text(at) +
             " counts bars of the level's track, and the room starts none";
    return std::nullopt;
  }
  // Bar 9 at tempo 120 has 8 whole bars before it: 8 * 4 * 60 / 120 = 16 seconds.
  const double seconds = bar ? (*number - 1) * kBeatsPerBar * 60 / *tempo : *number;
  // Frames count from 1, so "0" and "bar:1" both give frame 1.
  return std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(std::llround(seconds * kFramesPerSecond)));
}

// An early return leaves the session at the step where it stopped, with `script` still set.
std::string bring_to_frame(PlaySession& session, const StartPoint& start,
                           const std::function<void(const World&)>& after_step) {
  const std::uint64_t frame = start.frame;
  session.play_script(start.script);
  for (std::uint64_t step = 1; step <= frame; ++step) {
    // Only the last two steps are drawn: the scene shown blends between them.
    session.step(step + 1 >= frame);
    const World& world = session.world();
    if (after_step) after_step(world);
    if (!world.fault().empty()) return "frame " + std::to_string(step) + ": " + world.fault();
    if (look_at_run(world).dead)
      return "the run dies at frame " + std::to_string(step) + before(frame);
    if (session.news().level_complete)
      return "the level ends at frame " + std::to_string(step) + before(frame);
    if (world.quitting()) return "the game leaves at frame " + std::to_string(step) + before(frame);
  }
  session.play_script({});
  // A key pressed by the script and not yet released at `frame` would otherwise stay held once the
  // player takes over.
  for (std::size_t button = 0; button < kButtonCount; ++button)
    session.input().release(static_cast<Button>(button));
  session.set_practice(true);
  if (!session.place_checkpoint())
    return "no checkpoint can be placed at frame " + std::to_string(frame) +
           " (not in a level, or its avatar is not alive there)";
  return {};
}

std::string not_a_level(std::string_view option, const std::string& room) {
  return std::string(option) + " begins a level part-way, and " + quoted_text(room) +
         " is not a level";
}

std::string start_not_reached(const std::string& level, const std::string& at,
                              const std::string& why) {
  return "cannot start " + quoted_text(level) + " at " + quoted_text(at) + ": " + why;
}

}  // namespace ritmo
