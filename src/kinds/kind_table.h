// Looking up a kind's row in a per-kind table (an array of rows, each naming its kind).
#pragma once

#include <array>

#include "kinds/kinds.h"
#include "runtime/ids.h"

namespace ritmo {

// Ends the program with a message naming the kind. A handler that asks its table for a kind
// without a row was registered for a kind the table forgot: playing on with some other row would
// hide that mistake. The browser build has no exceptions, so this aborts.
[[noreturn]] void no_row_for(KindId kind);

// The row whose `key` is `kind`, or none: for questions that most kinds answer with no.
template <class Row, std::size_t N>
constexpr const Row* find_row(const std::array<Row, N>& table, Kind Row::*key, KindId kind) {
  for (const Row& row : table)
    if (id(row.*key) == kind) return &row;
  return nullptr;
}

// The row whose `key` is `kind`, which must exist.
template <class Row, std::size_t N>
const Row& row_for(const std::array<Row, N>& table, Kind Row::*key, KindId kind) {
  if (const Row* row = find_row(table, key, kind)) return *row;
  no_row_for(kind);
}
template <class Row, std::size_t N>
const Row& row_for(const std::array<Row, N>& table, Kind Row::*key, Kind kind) {
  return row_for(table, key, id(kind));
}

}  // namespace ritmo
