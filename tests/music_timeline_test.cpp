// Where the world's tracks stand: from the frame the world started each, in seconds of game time;
// a track started again counts from then; a return to an earlier frame forgets what the world had
// not yet started, but keeps a track started in that very frame.
#include "desktop/music_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ritmo::testing {
namespace {

TEST(MusicTimeline, TracksStandWhereTheWorldIs) {
  MusicTimeline music;
  music.started(1, 10, false);
  music.started(2, 40, true);
  music.started(1, 25, false);  // again, later
  std::vector<TrackPlace> at = music.places(55, 0.25);
  std::sort(at.begin(), at.end(), [](auto& a, auto& b) { return a.sound > b.sound; });
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].sound, 2u);
  EXPECT_DOUBLE_EQ(at[0].seconds, 0.5 + 0.25);
  EXPECT_TRUE(at[0].loop);
  EXPECT_EQ(at[1].sound, 1u);
  EXPECT_DOUBLE_EQ(at[1].seconds, 1.0 + 0.25);
  music.stopped(2);
  ASSERT_EQ(music.places(55, 0).size(), 1u);
}

TEST(MusicTimeline, BackToAnEarlierFrameForgetsWhatStartedSince) {
  struct Case {
    const char* name;
    std::uint64_t back_to;
    std::vector<SoundId> gone, kept;
  };
  const Case cases[] = {
      {"after both", 50, {}, {1, 2}},
      {"the frame the second started in", 30, {}, {1, 2}},
      {"between them", 29, {2}, {1}},
      {"before both", 5, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MusicTimeline music;
    music.started(1, 10, true);
    music.started(2, 30, false);
    EXPECT_EQ(music.back_to(c.back_to), c.gone);
    std::vector<SoundId> kept;
    for (const TrackPlace& p : music.places(c.back_to, 0)) kept.push_back(p.sound);
    EXPECT_EQ(kept, c.kept);
  }
}

}  // namespace
}  // namespace ritmo::testing
