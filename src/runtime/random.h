// The world's one random generator: small, fast, a value, and the same on every platform.
#pragma once

#include <cstdint>

namespace ritmo {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { seed_with(seed); }

  // Starts the sequence again from `seed`, keeping the entropy setting.
  void restart(std::uint64_t seed) { seed_with(seed); }

  // A fresh seed "from an unpredictable source": real entropy in play, or the next value of a
  // sequence derived from the run's seed, so that a seeded simulation repeats exactly.
  void reseed_unpredictably();
  void use_entropy(bool on) { entropy_ = on; }

  int integer(int n);                    // 0 to n inclusive, each value equally likely
  double real(double low, double high);  // low inclusive, high exclusive

  friend bool operator==(const Random&, const Random&) = default;

 private:
  void seed_with(std::uint64_t seed);
  std::uint64_t next();

  std::uint64_t state_[4]{};
  std::uint64_t reseed_sequence_ = 0;
  bool entropy_ = false;
};

}  // namespace ritmo
