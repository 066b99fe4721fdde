// A small 64-bit hash combiner for the solver's node keys (the splitmix64 finaliser).
#pragma once

#include <bit>
#include <cstdint>

namespace ritmo {

inline std::uint64_t hash_mix(std::uint64_t h, std::uint64_t value) {
  std::uint64_t z = h + 0x9e3779b97f4a7c15ull + value;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Positions and speeds hash by their bits: the same state always has the same numbers, since
// the simulation is deterministic. -0 and 0 differ, which costs at most a repeated visit.
inline std::uint64_t hash_mix(std::uint64_t h, double value) {
  return hash_mix(h, std::bit_cast<std::uint64_t>(value));
}

}  // namespace ritmo
