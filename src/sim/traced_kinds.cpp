/*
 * Turns a comma-separated list of kind names into a set by looking each one up in the ruleset,
 * stopping at the first bad name.
 */
#include "sim/traced_kinds.h"

#include "text/quoted_text.h"

namespace ritmo {

std::optional<KindSet> parse_traced_kinds(std::string_view names, const Ruleset& rules,
                                          std::string* fault) {
  KindSet kinds;
  if (names == "all") return kinds.set();
  std::string_view rest = names;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    KindId kind = 0;
    if (name.empty()) {
      *fault = "empty kind name in " + quoted_text(names);
      return std::nullopt;
    }
    if (!rules.find_kind(name, &kind)) {
      *fault = "unknown kind " + quoted_text(name);
      return std::nullopt;
    }
    kinds.set(kind);
    // A trailing comma does not end the loop: "a," goes round again and fails on an empty name.
    if (comma == std::string_view::npos) return kinds;
    rest = rest.substr(comma + 1);
  }
}

}  // namespace ritmo
