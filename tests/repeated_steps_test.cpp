// Steps worked out a binade at a time must land on the double that taking them one by one gives,
// wherever the rounding of a single sum is delicate: at the edges of a binade, across zero, on
// ties between two neighbours, at the smallest and largest sizes.
#include "runtime/repeated_steps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

namespace ritmo {
namespace {

double one_by_one(double place, double step, std::uint64_t k) {
  for (; k > 0; --k) place += step;
  return place;
}

double frames_one_by_one(double index, double speed, int frames, std::uint64_t ticks) {
  for (; ticks > 0; --ticks) index = next_frame_index(index, speed, frames);
  return index;
}

// Equal as doubles, the sign of zero included.
::testing::AssertionResult same_double(double a, double b) {
  if ((a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << a << " against " << b;
}

TEST(RepeatedSteps, SumsLandWhereOneStepAtATimeDoes) {
  const struct {
    const char* what;
    double place, step;
    std::uint64_t k;
  } cases[] = {
      {"a third of a pixel off, scrolling left past zero", 80000 + 1.0 / 3, -15, 20000},
      {"a tenth, scrolling right", 0.1, 7, 50000},
      {"a fractional step", 12, -0.3, 100000},
      {"ties from an odd size above 2^53, by half a spacing", 0x1p53 + 2, 1, 1000},
      {"ties from an even size stay put", 0x1p52 + 2, 0.5, 1000},
      {"ties from an odd size", 0x1p52 + 1, 0.5, 1000},
      {"a step below half a spacing leaves the place alone", 0x1p52 + 1, 0.49, 1000},
      {"the same, just above a power of two, moving down", 0x1p52, -0.3, 1000},
      {"a quarter spacing down from a power of two", 1.0, -0x1p-54, 10},
      {"up to a power of two and past it", 1.0 - 0x1p-40, 0x1p-45, 100000},
      {"down through many binades to zero and beyond", 1e6 + 0.7, -0.001, 2000000},
      {"negative places", -1e5 - 0.2, -0.37, 100000},
      {"from negative zero", -0.0, 0.25, 1000},
      {"a zero step keeps negative zero", -0.0, 0.0, 10},
      {"subnormal places", 3 * DBL_TRUE_MIN, DBL_TRUE_MIN, 1000},
      {"across the smallest normal", DBL_MIN - 100 * DBL_TRUE_MIN, DBL_TRUE_MIN, 1000},
      {"near the largest double", DBL_MAX / 2, DBL_MAX / 1e6, 1000000},
      {"to infinity", DBL_MAX, DBL_MAX / 1e3, 10},
      {"NaN steps", 1, NAN, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same_double(repeated_sum(c.place, c.step, c.k), one_by_one(c.place, c.step, c.k)));
  }
}

// Places and steps drawn from every scale, and ties made on purpose: a half spacing, or an odd
// number of them, is a tie at every sum.
TEST(RepeatedSteps, DrawnPlacesAndStepsLandWhereOneStepAtATimeDoes) {
  std::mt19937_64 draw(20261225);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> scale(-60, 60);
  std::uniform_int_distribution<int> odd(0, 7);
  for (int trial = 0; trial < 3000; ++trial) {
    const double place = std::ldexp(unit(draw), scale(draw));
    double step = std::ldexp(unit(draw), scale(draw));
    if (trial % 3 == 0) {
      int e = 0;
      std::frexp(place, &e);
      step = std::ldexp(2 * odd(draw) + 1, e - 54) * (unit(draw) < 0 ? -1 : 1);
    }
    const std::uint64_t k = 1 + trial % 500;
    ASSERT_TRUE(same_double(repeated_sum(place, step, k), one_by_one(place, step, k)))
        << std::hexfloat << place << " + " << step << " x " << k;
  }
}

TEST(RepeatedSteps, AnimationFramesLandWhereOneFrameAtATimeDoes) {
  const struct {
    const char* what;
    double index, speed;
    int frames;
    std::uint64_t ticks;
  } cases[] = {
      {"a third of a frame", 0, 1.0 / 3, 4, 10000},
      {"a tenth, backwards", 2.5, -0.1, 8, 10000},
      {"slow, over many binades", 0.001, 1e-7, 3, 100000},
      {"nearly a whole loop each frame", 1, 3.9, 4, 1000},
      {"more than a loop each frame", 0.2, 9.3, 4, 1000},
      {"from negative zero", -0.0, 0.3, 6, 100},
      {"standing on negative zero", -0.0, 0.0, 6, 100},
      {"a speed too slow to move the frame", 3.5, 1e-17, 4, 1000},
      {"ties each frame", 2 - 0x1p-52, 0x1p-53, 4, 100},
      // (2.5 + 0.1) - 2.5 is what a tenth adds in [2, 4): four of them end where the loop does.
      {"a run that ends where the loop does", 3 - 4 * ((2.5 + 0.1) - 2.5), 0.1, 3, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same_double(replayed_index(c.index, c.speed, c.frames, c.ticks),
                            frames_one_by_one(c.index, c.speed, c.frames, c.ticks)));
  }
}

}  // namespace
}  // namespace ritmo
