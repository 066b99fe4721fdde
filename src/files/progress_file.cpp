/*
 * Keeps a player's progress and an optional audio offset in one JSON file. A save builds the whole
 * text first, adding the offset as one more key, and then hands it to write_output_file. The two
 * loads read the file separately and hold no state between calls. load_progress may rename the
 * file away, after which load_audio_offset finds nothing at that path.
 */
#include "files/progress_file.h"

#include <cerrno>
#include <cstdio>

#include "files/output_file.h"
#include "rooms/guarded_json.h"
#include "session/progress_text.h"
#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {

Progress load_progress(const std::string& path, std::ostream& err) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number)) {
    // A missing file is the ordinary first run, so it passes without a word.
    if (error_number != ENOENT)
      err << "ritmo: " << shown_path(path) << ": " << read_fault(error_number)
          << "; progress starts afresh\n";
    return {};
  }
  Progress progress;
  std::string error;
  if (read_progress_text(text, shown_path(path), &progress, &error)) return progress;
  const std::string aside = path + ".bad";
  if (std::rename(path.c_str(), aside.c_str()) != 0)
    err << "ritmo: " << error << "; it cannot be set aside (" << read_fault(errno)
        << "), and progress starts afresh\n";
  else
    err << "ritmo: " << error << "; kept aside as " << shown_path(aside)
        << ", and progress starts afresh\n";
  return {};
}

namespace {

constexpr const char* kOffsetKey = "audio_offset_ms";
constexpr int kFarthestOffsetMs = 1000;

// The offset goes beside the levels, where a reader of the levels alone passes it by.
std::string text_with_offset(const Progress& progress, std::optional<int> audio_offset_ms) {
  std::string text = progress_text(progress);
  // Nothing is read back from the old file, so a save without an offset drops one kept earlier.
  if (!audio_offset_ms) return text;
  JsonParse doc = parse_guarded_json(text);
  doc.value[kOffsetKey] = *audio_offset_ms;
  return doc.value.dump(1) + "\n";
}

}  // namespace

std::optional<int> load_audio_offset(const std::string& path) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number)) return std::nullopt;
  const JsonParse doc = parse_guarded_json(text);
  if (!doc.error.empty() || !doc.value.is_object() || !doc.value.contains(kOffsetKey))
    return std::nullopt;
  // The document is const, so [] must find its key: the contains test has to come first.
  const nlohmann::json& offset = doc.value[kOffsetKey];
  if (!offset.is_number_integer()) return std::nullopt;
  const long long ms = offset.get<long long>();
  // A value out of range counts as none and is not clamped: 1000 is kept, 1001 is dropped.
  if (ms < -kFarthestOffsetMs || ms > kFarthestOffsetMs) return std::nullopt;
  return static_cast<int>(ms);
}

bool save_progress(const std::string& path, const Progress& progress, std::ostream& err,
                   std::optional<int> audio_offset_ms) {
  int error_number = 0;
  if (write_output_file(path, text_with_offset(progress, audio_offset_ms), &error_number))
    return true;
  err << "ritmo: " << cannot_write(shown_path(path), error_number) << '\n';
  return false;
}

}  // namespace ritmo
