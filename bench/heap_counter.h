// Every heap allocation the benchmark binary makes passes through a counting operator new, so
// that a figure can tell how many allocations, and how many bytes, a stretch of frames made.
#pragma once

#include <cstdint>

namespace ritmo::bench {

// Allocations made since the program started, by every thread.
std::uint64_t heap_allocations();
// Bytes asked for by those allocations.
std::uint64_t heap_bytes();

}  // namespace ritmo::bench
