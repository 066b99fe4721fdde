/*
 * Turns a finished level report into aligned text, one line of JSON or a table of press windows,
 * without working out any figure of play itself. The text and the JSON draw on the same helpers
 * for the tightest pieces, the lead-in and clock times, so a change there shows in both. They
 * differ in what an absent figure looks like: words such as "none" for people, null for scripts.
 * The text also shortens its list of late presses, which the JSON gives in full.
 */
#include "app/report_text.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/game_rules.h"
#include "runtime/input.h"
#include "solver/level_targets.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

using nlohmann::ordered_json;

// How many of the tightest pieces, and of the pieces seen late, the report names.
constexpr std::size_t kNamedTightest = 5;
constexpr std::size_t kNamedLate = 5;

// Rounds to the given number of decimals and keeps trailing zeros: 2 with one decimal gives "2.0".
std::string fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// The frames become a double before the division, which keeps the part of a second that
// whole-number division would drop.
std::string seconds_of(std::uint64_t frames) {
  return fixed(static_cast<double>(frames) / kFramesPerSecond, 1) + " s";
}

// Takes a share where 1 is the whole: 0.734 becomes 73.4 and is shown as "73%".
std::string percent(double share) {
  return fixed(share * 100, 0) + "%";
}

// The pieces in order of their windows, the narrowest first, earlier presses first among equals.
std::vector<PieceWindow> tightest_pieces(const WindowReport& windows) {
  // Sorts a copy, so the report keeps its own order. The sort compares widths alone, and equal
  // ones stay as they stood: earlier presses come first only because the report lists its pieces
  // by press.
  std::vector<PieceWindow> pieces = windows.pieces;
  std::stable_sort(pieces.begin(), pieces.end(), [](const PieceWindow& a, const PieceWindow& b) {
    return a.width() < b.width();
  });
  // The min matters for short levels: resizing three pieces to five would add two empty ones to
  // the report.
  pieces.resize(std::min(pieces.size(), kNamedTightest));
  return pieces;
}

// A death is looked at first and beaten second; only when neither holds is the lead-in said to be
// survived.
std::string lead_in_text(const LeadIn& lead_in) {
  if (lead_in.death) return "dies in frame " + std::to_string(*lead_in.death) + " with no input";
  if (lead_in.beaten) return "none: no input beats the level";
  return "none: no input survives the first " + seconds_of(kLeadInFrames);
}

// Tests in the same order as lead_in_text, so that the JSON's word and the text's sentence agree.
std::string lead_in_outcome(const LeadIn& lead_in) {
  return lead_in.death ? "dies" : lead_in.beaten ? "beaten" : "survives";
}

// For example "0:12.3 (14, by scroll)": the time of the press, then the seen count, with the note
// only when by_scroll is set.
std::string seen_text(const SeenInput& s) {
  return clock_time(s.press) + " (" + std::to_string(s.seen) + (s.by_scroll ? ", by scroll" : "") +
         ")";
}

void windows_lines(const LevelReport& r, std::ostream& text) {
  const std::optional<std::uint64_t> tightest = r.windows.tightest();
  text << "windows          ";
  if (!tightest) {
    text << "none\n";
    return;
  }
  // The median is read without a check of its own, so a report whose tightest() has a value must
  // have median_window set too.
  text << "min " << *tightest << ", median " << fixed(*r.median_window, 1) << "; tightest:";
  const char* separator = " ";
  for (const PieceWindow& w : tightest_pieces(r.windows)) {
    text << separator << w.width() << " at " << clock_time(w.press);
    separator = ", ";
  }
  text << '\n';
}

void player_lines(const LevelReport& r, std::ostream& text) {
  text << "on the beat      ";
  if (r.on_beat)
    text << percent(r.on_beat->fraction) << " of presses (chance " << percent(r.on_beat->chance)
         << ")\n";
  else
    text << "no track\n";
  text << "hold-through     ";
  if (r.longest_hold)
    text << "longest " << r.longest_hold->survived << " frames from "
         << clock_time(r.longest_hold->start) << '\n';
  else
    text << "none holds a press\n";
  text << "lead-in          " << lead_in_text(r.lead_in) << '\n';
  // The count covers every late press, while the list after it stops at kNamedLate. With none late
  // the loop adds nothing, not even the colon.
  text << "seen under 0.5 s " << r.seen_late.size() << " of " << r.required << " required presses";
  const char* separator = ": ";
  for (std::size_t i = 0; i < std::min(r.seen_late.size(), kNamedLate); ++i) {
    text << separator << seen_text(r.seen_late[i]);
    separator = ", ";
  }
  text << '\n';
}

// A piece without a release gets a JSON null, which is what an empty ordered_json is. The key
// stays in the object, so scripts can rely on it being there.
ordered_json piece_json(const PieceWindow& w) {
  return {{"press", w.press},
          {"release", w.release ? ordered_json(*w.release) : ordered_json()},
          {"key", std::string(button_name(w.key))},
          {"earlier", w.earlier},
          {"later", w.later},
          {"window", w.width()},
          {"time", clock_time(w.press)}};
}

// With no tightest window "min" is null, and a missing median is null as well. "tightest" is an
// array in either case, empty when there are no pieces.
ordered_json windows_json(const LevelReport& r) {
  ordered_json tightest = ordered_json::array();
  for (const PieceWindow& w : tightest_pieces(r.windows)) tightest.push_back(piece_json(w));
  const std::optional<std::uint64_t> min = r.windows.tightest();
  return {{"min", min ? ordered_json(*min) : ordered_json()},
          {"median", r.median_window ? ordered_json(*r.median_window) : ordered_json()},
          {"tightest", tightest}};
}

ordered_json player_json(const LevelReport& r) {
  ordered_json late = ordered_json::array();
  for (const SeenInput& s : r.seen_late)
    late.push_back({{"press", s.press},
                    {"time", clock_time(s.press)},
                    {"key", std::string(button_name(s.key))},
                    {"seen", s.seen},
                    {"by_scroll", s.by_scroll}});
  ordered_json figures;
  // Each optional figure keeps its key and turns null when the report lacks it, so a reader tells
  // "no track" from a fraction of 0.
  figures["on_beat"] =
      r.on_beat ? ordered_json{{"fraction", r.on_beat->fraction}, {"chance", r.on_beat->chance}}
                : ordered_json();
  figures["hold_through"] = r.longest_hold
                                ? ordered_json{{"start", r.longest_hold->start},
                                               {"time", clock_time(r.longest_hold->start)},
                                               {"frames", r.longest_hold->survived}}
                                : ordered_json();
  figures["lead_in"] = {
      {"outcome", lead_in_outcome(r.lead_in)},
      {"death_frame", r.lead_in.death ? ordered_json(*r.lead_in.death) : ordered_json()}};
  figures["seen_late"] = {
      {"required", r.required}, {"count", r.seen_late.size()}, {"presses", late}};
  return figures;
}

}  // namespace

std::string clock_time(std::uint64_t frame) {
  // Adding half a second's worth of frames before dividing rounds to the nearest tenth. Rounding
  // comes before the split into minutes and seconds, so 59.96 s becomes 600 tenths and shows as
  // 1:00.0, never as 0:60.0.
  const std::uint64_t tenths = (frame * 10 + kFramesPerSecond / 2) / kFramesPerSecond;
  char text[32];
  // For 754 tenths: 754 / 600 is 1 minute, 75 % 60 is 15 seconds and 754 % 10 is 4, giving
  // "1:15.4". Minutes are not split into hours, and even the largest frame number fits the buffer.
  std::snprintf(text, sizeof text, "%llu:%02llu.%llu",
                static_cast<unsigned long long>(tenths / 600),
                static_cast<unsigned long long>(tenths / 10 % 60),
                static_cast<unsigned long long>(tenths % 10));
  return text;
}

std::string report_text(const ReportSubject& subject, const LevelReport& r,
                        const std::vector<std::string>& misses) {
  std::ostringstream text;
  text << shown_text(subject.level) << ": " << shown_path(subject.script) << '\n'
       << "difficulty       " << (r.difficulty.empty() ? "none" : shown_text(r.difficulty)) << '\n'
       << "length           " << r.length << " frames, " << seconds_of(r.length) << '\n'
       << "presses          " << r.windows.pieces.size() << "; per 10 s at most "
       << r.most_presses_in_stretch << ", mean " << fixed(r.mean_presses_in_stretch, 1) << '\n';
  windows_lines(r, text);
  player_lines(r, text);
  text << "colour changes   at most " << r.most_colour_changes << " in one second";
  // With no colour changes there is no moment to name, so the start time is left out; the JSON
  // gives its "from" frame regardless.
  if (r.most_colour_changes > 0) text << " (from " << clock_time(r.colour_changes_from) << ")";
  text << '\n'
       << "hardest stretch  from " << clock_time(r.hardest.start) << " (load "
       << fixed(r.hardest.load, 2) << "), in the "
       << (r.hardest.in_second_half ? "second" : "first") << " half\n";
  // The misses arrive already worded and decide nothing but these last lines: one for each, or a
  // single line when there are none.
  for (const std::string& miss : misses) text << "missed: " << miss << '\n';
  if (misses.empty()) text << "every target kept\n";
  return text.str();
}

std::string report_json(const ReportSubject& subject, const LevelReport& r,
                        const std::vector<std::string>& misses) {
  // This JSON type keeps keys in the order they are added, so the order of the statements below is
  // the order in the output.
  ordered_json j;
  j["level"] = subject.level;
  j["script"] = subject.script;
  j["difficulty"] = r.difficulty.empty() ? ordered_json() : ordered_json(r.difficulty);
  j["length"] = {{"frames", r.length},
                 {"seconds", static_cast<double>(r.length) / kFramesPerSecond}};
  j["presses"] = r.windows.pieces.size();
  j["per_10_s"] = {{"most", r.most_presses_in_stretch}, {"mean", r.mean_presses_in_stretch}};
  j["windows"] = windows_json(r);
  // Merges the player figures in as top-level keys, right after "windows", not as an object of
  // their own. A key used both here and there would be overwritten.
  j.update(player_json(r));
  j["colour_changes"] = {{"most_in_a_second", r.most_colour_changes},
                         {"from", r.colour_changes_from}};
  j["hardest_stretch"] = {{"start", r.hardest.start},
                          {"time", clock_time(r.hardest.start)},
                          {"load", r.hardest.load},
                          {"second_half", r.hardest.in_second_half}};
  j["missed"] = misses;
  // Names from files may hold any bytes: replace what is not UTF-8 rather than fail.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

// Lists all the pieces in the report's order, not by width. The column widths below add up to the
// heading's, so a change to one needs the same change to the other.
std::string windows_table(const WindowReport& windows) {
  std::ostringstream text;
  text << "press  release  key     earlier  later  window\n";
  // A side whose scan stopped while the level was still beaten is marked as a lower bound: 12
  // frames become "12+".
  const auto side = [](std::uint64_t frames, bool open) {
    return std::to_string(frames) + (open ? "+" : "");
  };
  for (const PieceWindow& w : windows.pieces) {
    // A width holds for the next item only, but left alignment stays on until changed. Hence the
    // std::right after the key: without it the numbers that follow, and those of later rows, would
    // line up on the left.
    text << std::setw(5) << w.press << std::setw(9)
         << (w.release ? std::to_string(*w.release) : std::string("-")) << "  " << std::left
         << std::setw(6) << button_name(w.key) << std::right << std::setw(9)
         << side(w.earlier, w.earlier_open) << std::setw(7) << side(w.later, w.later_open)
         << std::setw(8) << w.width() << '\n';
  }
  text << "(+: still beaten where the scan stopped, at the same key's next piece or " << kMaxShift
       << " frames out)\n";
  return text.str();
}

}  // namespace ritmo
