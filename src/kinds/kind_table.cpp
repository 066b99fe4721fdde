/*
 * Reports a missing table row on stderr, then aborts; ids outside the catalogue print as unknown,
 * since kind_name does not check its index.
 */
#include "kinds/kind_table.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ritmo {

void no_row_for(KindId kind) {
  const std::string_view name =
      kind < kKindCount ? kind_name(static_cast<Kind>(kind)) : std::string_view("unknown");
  std::fprintf(stderr, "ritmo: no table row for kind %.*s (id %u)\n", static_cast<int>(name.size()),
               name.data(), static_cast<unsigned>(kind));
  std::abort();
}

}  // namespace ritmo
