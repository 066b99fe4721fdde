/*
 * Turns level progress into JSON text and back. Writing builds one object keyed by room; reading
 * checks the format marker, then converts level by level into a local Progress that replaces the
 * caller's after the last one passes.
 */
#include "session/progress_text.h"

#include <cmath>

#include "rooms/guarded_json.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr int kFormat = 1;

using Json = nlohmann::json;

bool whole_count(const Json& v) {
  // The parser keeps 12 as unsigned, so it passes at the first test; -1 fails both, and 12.0 is a
  // float and fails too.
  return v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0);
}

// The fault of one level's entry, or "".
std::string read_level(const Json& entry, LevelProgress* p) {
  if (!entry.is_object()) return "is not an object";
  for (const char* key : {"attempts", "completed_in", "winning_frames"}) {
    // The contains() test must come first: operator[] on a const Json requires the key to exist.
    if (!entry.contains(key) || !whole_count(entry[key]))
      return std::string("has no whole number '") + key + "'";
  }
  if (!entry.contains("best") || !entry["best"].is_number()) return "has no number 'best'";
  const double best = entry["best"].get<double>();
  // Put as a negated range so that a NaN, which fails every comparison, would be refused as well.
  if (!(best >= 0 && best <= 100)) return "has a 'best' outside 0 to 100";
  p->attempts = entry["attempts"].get<std::uint64_t>();
  p->best_percent = best;
  p->completed_in = entry["completed_in"].get<std::uint64_t>();
  p->winning_frames = entry["winning_frames"].get<std::uint64_t>();
  return "";
}

}  // namespace

std::string progress_text(const Progress& progress) {
  // Made an object from the start: with no progress a default Json would be written as null, which
  // the reader refuses.
  Json levels = Json::object();
  for (const auto& [room, p] : progress)
    levels[room] = {{"attempts", p.attempts},
                    {"best", p.best_percent},
                    {"completed_in", p.completed_in},
                    {"winning_frames", p.winning_frames}};
  return Json{{"ritmo_progress", kFormat}, {"levels", levels}}.dump(1) + "\n";
}

bool read_progress_text(std::string_view text, std::string_view file_name, Progress* out,
                        std::string* error) {
  const std::string where = quoted_text(file_name) + ": ";
  const JsonParse parsed = parse_guarded_json(text);
  if (!parsed.error.empty()) {
    *error = where + parsed.error;
    return false;
  }
  const Json& doc = parsed.value;
  if (!doc.is_object() || !doc.contains("ritmo_progress") || doc["ritmo_progress"] != kFormat) {
    *error = where + "not a progress file of this game";
    return false;
  }
  if (!doc.contains("levels") || !doc["levels"].is_object()) {
    *error = where + "'levels' is not an object";
    return false;
  }
  Progress read;
  for (const auto& [room, entry] : doc["levels"].items()) {
    // read[room] creates the entry before it is checked; on a fault it goes away with the local
    // map.
    const std::string fault = read_level(entry, &read[room]);
    if (!fault.empty()) {
      *error = where;
      *error += "level " + quoted_text(room);
      *error += ' ';
      *error += fault;
      return false;
    }
  }
  *out = std::move(read);
  return true;
}

}  // namespace ritmo
