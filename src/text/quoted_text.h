// Words from outside files, quoted for error messages.
#pragma once

#include <string>
#include <string_view>

namespace ritmo {

// 'text' in single quotes, with control characters written as \xNN, so that a message stays one
// line and a file cannot drive the terminal through it.
std::string quoted_text(std::string_view text);

}  // namespace ritmo
