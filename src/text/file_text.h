// Whole files read as bytes, with the system's reason when that fails. Every file the game reads
// (a room, a score, an input script) is a few MiB at most, so a read is capped: a wrong path that
// names a device, a huge file or one without end is refused instead of taking all memory or
// running forever.
#pragma once

#include <cstddef>
#include <string>

namespace ritmo {

inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// False with *error_number set to the errno value when the file cannot be opened or read, and to
// EFBIG when it holds more than kMaxFileBytes. A regular file is measured before anything is
// read; any other (a pipe, a device) is read until it passes the cap.
bool read_file_text(const std::string& path, std::string* text, int* error_number);

// Why a read failed, for messages: the cap for EFBIG, the system's words otherwise.
std::string read_fault(int error_number);

}  // namespace ritmo
