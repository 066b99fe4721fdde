// Kept progress as JSON text: {"ritmo_progress":1,"levels":{"LIFE":{"attempts":12,"best":57.25,
// "completed_in":0,"winning_frames":0}}}. The file part lives with the front end that writes it.
#pragma once

#include <string>
#include <string_view>

#include "session/level_progress.h"

namespace ritmo {

std::string progress_text(const Progress& progress);

// Reads what progress_text() wrote. On a fault, `*error` is one line naming `file_name`, the
// place and the fault ("not JSON", a foreign file, a field of the wrong shape) and `*out` is
// left as it was.
bool read_progress_text(std::string_view text, std::string_view file_name, Progress* out,
                        std::string* error);

}  // namespace ritmo
