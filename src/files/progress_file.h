// The progress a player asked to keep (`ritmo play --progress FILE`): read once at the start,
// written whole after each change, so that a crash mid-write never loses what was kept.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "session/level_progress.h"

namespace ritmo {

// The progress kept in `path`, or none when there is no file yet. A file that cannot be read, or
// that is not progress, is one line on `err`; one that holds something else is set aside as
// PATH.bad, so that the next save does not overwrite it, and the game starts afresh.
Progress load_progress(const std::string& path, std::ostream& err);

// Writes `progress` to `path` whole (a reader never sees half; a failed write leaves the old
// file), with the audio offset beside it when given. False, with one line on `err`, when it
// cannot.
bool save_progress(const std::string& path, const Progress& progress, std::ostream& err,
                   std::optional<int> audio_offset_ms = std::nullopt);

// The audio offset in milliseconds kept in the progress file at `path` ("audio_offset_ms" beside
// the levels, which a game that keeps none passes by): none when the file, or the offset, is not
// there or is not a whole number within a second either way.
std::optional<int> load_audio_offset(const std::string& path);

}  // namespace ritmo
