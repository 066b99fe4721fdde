// Whole files read as bytes, with the system's reason when that fails.
#pragma once

#include <string>

namespace ritmo {

// False with *error_number set to the errno value when the file cannot be opened or read.
bool read_file_text(const std::string& path, std::string* text, int* error_number);

}  // namespace ritmo
