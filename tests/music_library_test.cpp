// The desktop's tracks, made when first wanted or by workers in the background: each sound gets
// the track of its own score whichever thread makes it, a track is handed over once, and a bad
// score or a missing one leaves that track silent with one line saying so, and the end of
// synthesis is told once when asked for.
#include "desktop/music_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "kinds/kinds.h"
#include "run_binary.h"

namespace ritmo {
namespace {

constexpr std::size_t kTracks = static_cast<std::size_t>(Sound::Count);

// Track `t` lasts t + 1 beats of half a second, so that each one tells which score it came from.
std::string score_of(std::size_t t) {
  return "tempo 120\nsteps 4\nvoice v square\npattern a\n  v: c4 . e4 .\nend\nplay a*" +
         std::to_string(t + 1) + "\n";
}

std::size_t frames_of(std::size_t t) {
  return (t + 1) * kSampleRate / 2;
}

std::string path_of(const std::string& dir, std::size_t t) {
  return dir + std::string(sound_name(static_cast<Sound>(t))) + ".score";
}

// A music folder with every track's score, `broken` holding text that is no score and `missing`
// none at all.
std::string music_dir(std::size_t broken = kTracks, std::size_t missing = kTracks) {
  const std::string dir = fresh_dir("music");
  for (std::size_t t = 0; t < kTracks; ++t)
    if (t != missing)
      std::ofstream(path_of(dir, t)) << (t == broken ? "tempo fast\n" : score_of(t));
  return dir;
}

TEST(MusicLibrary, EachSoundGetsItsOwnTrackOnceWhoeverMakesIt) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "made in the background" : "made when wanted");
    std::ostringstream faults;
    MusicLibrary music(music_dir(), faults, std::chrono::steady_clock::now());
    if (background) music.start_background();
    // Wanted last first: the workers begin at the other end.
    for (std::size_t t = kTracks; t-- > 0;) {
      EXPECT_EQ(music.take(static_cast<SoundId>(t)).frames(), frames_of(t)) << "track " << t;
      EXPECT_TRUE(music.take(static_cast<SoundId>(t)).samples.empty()) << "track " << t;
    }
    EXPECT_TRUE(music.take(static_cast<SoundId>(kTracks)).samples.empty());
    // Told once, however many threads made the tracks.
    const std::string said = faults.str();
    EXPECT_EQ(said.rfind("ritmo: synthesis over after ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(said.substr(said.size() - 4), " ms\n") << said;
    EXPECT_FALSE(music.short_of_memory());
    EXPECT_GT(music.seconds_spent(), 0);
  }
}

TEST(MusicLibrary, ABadOrMissingScoreLeavesItsTrackSilentWithOneLine) {
  struct Case {
    const char* name;
    std::size_t broken, missing;
    std::string line;  // after the folder
  };
  const Case cases[] = {
      {"bad", 2, kTracks,
       std::string(sound_name(static_cast<Sound>(2))) +
           ".score:1: tempo must be one number of beats per minute from 30 to 300"},
      {"missing", kTracks, 4, std::string(sound_name(static_cast<Sound>(4))) + ".score"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream faults;
    const std::string dir = music_dir(c.broken, c.missing);
    {
      MusicLibrary music(dir, faults);
      music.start_background();
      for (std::size_t t = 0; t < kTracks; ++t) {
        const bool silent = t == c.broken || t == c.missing;
        EXPECT_EQ(music.take(static_cast<SoundId>(t)).frames(), silent ? 0 : frames_of(t)) << t;
      }
      EXPECT_FALSE(music.short_of_memory());
    }
    const std::string said = faults.str();
    EXPECT_EQ(said.rfind("ritmo: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("(that track stays silent)\n"), std::string::npos) << said;
  }
}

// Closing the game while the workers are busy waits for the tracks in hand and begins no more.
TEST(MusicLibrary, GoesWhileItsWorkersAreBusy) {
  std::ostringstream faults;
  const std::string dir = music_dir();
  { MusicLibrary(dir, faults).start_background(); }
  EXPECT_EQ(faults.str(), "");
}

}  // namespace
}  // namespace ritmo
