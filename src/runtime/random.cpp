/*
 * Draws random numbers from four words of state, which splitmix fills from one 64-bit seed.
 * integer() and real() both draw through next(), so the order of calls decides what each receives.
 * Reseeding replaces the state but carries on a separate sequence, which supplies the seeds when
 * entropy is off.
 */
#include "runtime/random.h"

#include <random>

namespace ritmo {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::seed_with(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (auto& s : state_) s = splitmix(x);
  reseed_sequence_ = seed ^ 0x5eed5eed5eed5eedULL;
}

// xoshiro256**
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

void Random::reseed_unpredictably() {
  const std::uint64_t sequence = reseed_sequence_;
  std::uint64_t seed = splitmix(reseed_sequence_);
  if (entropy_) {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  seed_with(seed);
  // seed_with() has just overwritten the sequence, so it is put back one splitmix step further on,
  // whichever seed was used.
  reseed_sequence_ = sequence + 0x9e3779b97f4a7c15ULL;
}

int Random::integer(int n) {
  if (n <= 0) return 0;
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
  // For n = 9 the range is 10 and UINT64_MAX % 10 is 5, so the top six values are drawn again.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t v;
  do v = next();
  while (v >= limit);
  return static_cast<int>(v % range);
}

double Random::real(double low, double high) {
  const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
  return low + (high - low) * unit;
}

}  // namespace ritmo
