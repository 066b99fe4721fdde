// The level report as people read it, and as one JSON object for scripts.
#pragma once

#include <string>
#include <vector>

#include "solver/level_report.h"

namespace ritmo {

// What the report is about, as given on the command line.
struct ReportSubject {
  std::string level;   // the room's name
  std::string script;  // the script file, or what the script is when it was just found
};

// Game time of a frame, m:ss.s.
std::string clock_time(std::uint64_t frame);

std::string report_text(const ReportSubject& subject, const LevelReport& report,
                        const std::vector<std::string>& misses);
std::string report_json(const ReportSubject& subject, const LevelReport& report,
                        const std::vector<std::string>& misses);

// One row per piece: press frame, release frame, key, earlier, later, window.
std::string windows_table(const WindowReport& windows);

}  // namespace ritmo
