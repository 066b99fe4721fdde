// Files the commands write where the user says (`solve --out`), and the words for a failed write.
// Kept out of the layers the browser builds: it writes no files, and its WASI libc has no
// mkstemp.
#pragma once

#include <string>
#include <string_view>

namespace ritmo {

// Writes `text` to `path` so that nothing but a file is ever replaced: a regular file, or one
// that does not exist yet, gets a new one renamed over it from beside it (a reader never sees
// half, a failed write leaves the old one, and the mode stays); a symlink is followed and its
// target written so; a device or a FIFO is written to as it is; a folder is refused (EISDIR).
// False with *error_number set to the errno value when `text` is not written whole.
bool write_output_file(const std::string& path, std::string_view text, int* error_number);

// "cannot write WHAT: " and the system's words for `error_number` (errno just after the failed
// write); the commands put their own name in front.
std::string cannot_write(std::string_view what, int error_number);

}  // namespace ritmo
