// The sound effects: every recipe reads and sounds, short, and each can be found by its name.
#include "music/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace ritmo::testing {
namespace {

TEST(Effects, EveryEffectSoundsBrieflyAndIsFoundByName) {
  for (std::size_t i = 0; i < kEffectCount; ++i) {
    const auto effect = static_cast<Effect>(i);
    SCOPED_TRACE(effect_name(effect));
    EXPECT_EQ(effect_from_name(effect_name(effect)), effect);
    const Pcm pcm = synthesize_effect(effect);
    EXPECT_GT(pcm.seconds(), 0.05);
    EXPECT_LT(pcm.seconds(), 2.0);
    const auto loudest = std::max_element(pcm.samples.begin(), pcm.samples.end(),
                                          [](int a, int b) { return std::abs(a) < std::abs(b); });
    ASSERT_NE(loudest, pcm.samples.end());
    EXPECT_GT(std::abs(*loudest), 8000);
  }
  EXPECT_FALSE(effect_from_name("applause"));
}

}  // namespace
}  // namespace ritmo::testing
