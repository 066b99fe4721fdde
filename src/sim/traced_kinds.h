// The kinds a frame report lists, named as the simulator's --trace names them: "all", or kind
// names separated by commas.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ids.h"
#include "runtime/ruleset.h"

namespace ritmo {

// Nothing, with *fault naming the bad name, when a name is empty or no kind of `rules`.
std::optional<KindSet> parse_traced_kinds(std::string_view names, const Ruleset& rules,
                                          std::string* fault);

}  // namespace ritmo
