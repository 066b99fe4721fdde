#include "files/progress_file.h"

#include <cerrno>
#include <cstdio>

#include "files/output_file.h"
#include "session/progress_text.h"
#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {

Progress load_progress(const std::string& path, std::ostream& err) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number)) {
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

bool save_progress(const std::string& path, const Progress& progress, std::ostream& err) {
  int error_number = 0;
  if (write_output_file(path, progress_text(progress), &error_number)) return true;
  err << "ritmo: " << cannot_write(shown_path(path), error_number) << '\n';
  return false;
}

}  // namespace ritmo
