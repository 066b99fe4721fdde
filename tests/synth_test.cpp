// The game's music: reading scores (and refusing bad ones with a clear message) and turning them
// into PCM that lasts as long as the score says, is audible and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/game_rules.h"
#include "kinds/kinds.h"
#include "music/score.h"
#include "music/synth.h"

namespace ritmo {
namespace {

// Two bars at 120 beats per minute, 4 steps a beat: 32 steps of 0.125 s, 4 seconds.
constexpr const char* kShortScore = R"(# a test tune
tempo 120
steps 4
voice lead square volume=0.6 attack=2 decay=50 sustain=0.7 release=30 echo=200 feedback=0.4
voice bass saw volume=0.8 cutoff=600 pan=-0.5
voice pad triangle detune=10 vibrato=20
voice kick kick
voice hat hat volume=0.3
pattern a
  lead: c5 - e5 - g5 - c6 - | b5 - g5 - e5 - d5 -
  bass: c2 . c3 .
  pad:  c4+e4+g4 - - - - - - - . . . . . . . .
  kick: x . . . X . . .
  hat:  . . x .
end
play a*2
)";

// EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
// returns a value. A refused text therefore records the reader's message as a failure and returns
// an empty Score, and the ASSERT that each caller makes on a step, frame or note count is what
// stops the test.
Score parsed(const std::string& text) {
  ScoreRead read = parse_score(text, "test.score");
  EXPECT_TRUE(read.score.has_value()) << read.error;
  return read.score ? *read.score : Score{};
}

TEST(SynthPcm, LastsAsLongAsTheScoreIsAudibleAndNeverClips) {
  const Score score = parsed(kShortScore);
  // The lead's 16 entries set the pattern's length, bar lines not counted. The shorter lines of 4
  // or 8 entries start over until they fill it, and a*2 plays the 16 steps twice.
  ASSERT_EQ(score.total_steps, 32);
  EXPECT_DOUBLE_EQ(score.seconds(), 4.0);

  const Pcm pcm = synthesize(score);
  // The length is exact, so the lead's release and echo must not add frames after the last step.
  EXPECT_EQ(pcm.frames(), 4u * kSampleRate);
  // Samples are interleaved, left then right. This must hold before the loop below indexes 2 * i +
  // 1 for each frame.
  ASSERT_EQ(pcm.samples.size(), pcm.frames() * 2);
  int peak = 0;
  // Taken as int, the magnitude of -32768 is 32768, so a sample at either end of the 16-bit range
  // breaks the upper bound below.
  for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Normalised just below full scale: loud enough to hear, with headroom left.
  EXPECT_GT(peak, 25000);
  EXPECT_LT(peak, 32767);

  // Both sides carry sound (the bass sits to the left, the echo bounces right).
  long long left = 0, right = 0;
  // Whole-track sums are compared, not peaks, so one loud sample cannot decide the balance. They
  // need 64 bits: about 65,500 frames at full scale already fill an int.
  for (std::size_t i = 0; i < pcm.frames(); ++i) {
    left += std::abs(pcm.samples[2 * i]);
    right += std::abs(pcm.samples[2 * i + 1]);
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_GT(left, right) << "the bass is panned left";

  // A second synthesis must match sample for sample, so neither state left by the first call nor a
  // seed that changes between calls may reach the sound.
  EXPECT_EQ(synthesize(score).samples, pcm.samples) << "the same score must sound the same";
}

TEST(SynthPcm, RestsAreSilentAndTheEndFadesOut) {
  // At 60 beats a minute and one step a beat, each of the four steps lasts one second. release=0
  // matters: a release tail would run on into the first rest and break the check for silence.
  const Score score =
      parsed("tempo 60\nsteps 1\nvoice v sine release=0\npattern p\n  v: a4 . . .\nend\nplay p\n");
  const Pcm pcm = synthesize(score);
  ASSERT_EQ(pcm.frames(), 4u * kSampleRate);
  // The note sounds in the first second only; the other three are rests.
  int during = 0, after = 0;
  for (std::size_t i = 0; i < pcm.frames(); ++i) {
    // The reference picks which peak this frame updates. Frames 0 to kSampleRate - 1 are the
    // note's second, and frame kSampleRate is the first of the rests.
    int& peak = i < kSampleRate ? during : after;
    peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[2 * i])));
  }
  EXPECT_GT(during, 25000);
  // Exactly zero, not merely quiet: any residue, even one unit in a single left sample, fails.
  EXPECT_EQ(after, 0);
}

// The play line gives three passes of a 4-step pattern: one as written, then two lowered by 2
// semitones. With octave=1, c4 (MIDI 60) sounds as 72 in the first pass and as 70 in the others.
// The drum line has only two entries, so it repeats within the pattern and hits on steps 0 and 2.
TEST(SynthScore, ArrangesRepeatsTranspositionsHoldsAndChords) {
  const Score score = parsed(R"(tempo 100
voice p square octave=1
voice d kick
pattern a
  p: c4 - e4+g4 .
  d: x .
end
play a a^-2*2
)");
  ASSERT_EQ(score.total_steps, 12);
  struct Expected {
    // Voices are numbered in the order the score defines them, so p is 0 and d is 1. Starts and
    // lengths are in steps, with starts counted from the beginning of the whole score.
    int voice, start, length, midi;
  };
  // Within a pattern, in the order written: the held c, the chord, and the two drum hits.
  const Expected expected[] = {
      {0, 0, 2, 72}, {0, 2, 1, 76},  {0, 2, 1, 79},  {1, 0, 1, 0}, {1, 2, 1, 0},
      {0, 4, 2, 70}, {0, 6, 1, 74},  {0, 6, 1, 77},  {1, 4, 1, 0}, {1, 6, 1, 0},
      {0, 8, 2, 70}, {0, 10, 1, 74}, {0, 10, 1, 77}, {1, 8, 1, 0}, {1, 10, 1, 0},
  };
  std::vector<ScoreNote> notes = score.notes;
  // Groups the notes by pass, then by voice, so the test does not depend on how the reader
  // interleaves voices. Integer division finds the pass: a start of 6 gives 6 / 4 = 1, the second
  // one. The sort must be stable, as it leaves notes of one voice in the reader's order, which the
  // table expects: the held note, then the chord from e to g.
  std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& a, const ScoreNote& b) {
    return a.start / 4 < b.start / 4 || (a.start / 4 == b.start / 4 && a.voice < b.voice);
  });
  ASSERT_EQ(notes.size(), std::size(expected));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].voice, expected[i].voice);
    EXPECT_EQ(notes[i].start, expected[i].start);
    EXPECT_EQ(notes[i].length, expected[i].length);
    // The 0 in the drum rows is only a filler; a drum note's pitch is left unchecked.
    if (expected[i].voice == 0) {
      EXPECT_EQ(notes[i].midi, expected[i].midi);
    }
  }
}

TEST(SynthScore, BadScoresAreRefusedWithFileLineAndFault) {
  const std::string head = "tempo 120\nvoice v square\nvoice k kick\n";
  struct Case {
    std::string text, message;
  };
  // Faults of the score as a whole, such as a missing tempo or play line, carry no line number.
  // Range is checked again after transposing: c8 is accepted as written, but 36 semitones up takes
  // it from MIDI 108 to 144, past c9 at 120. Echoed words have control bytes, broken UTF-8 and
  // direction marks escaped, and a very long name is cut to 100 characters and an ellipsis.
  const Case cases[] = {
      {"tempo 500\n", "test.score:1: tempo must be one number of beats per minute from 30 to 300"},
      {"tempo fast\n", "test.score:1: tempo must be one number of beats per minute from 30 to 300"},
      {"steps 0\n", "test.score:1: steps must be a whole number from 1 to 8"},
      {"tempo 120\nvoice v organ\n",
       "test.score:2: unknown wave 'organ' (expected square, pulse, saw, triangle, sine, noise, "
       "kick, snare or hat)"},
      {"tempo 120\nvoice v square volume=2\n", "test.score:2: volume must be from 0 to 1, not 2"},
      {"tempo 120\nvoice v square loudness=1\n", "test.score:2: unknown voice setting 'loudness'"},
      {"tempo 120\nvoice v square volume\n", "test.score:2: expected KEY=NUMBER, not 'volume'"},
      {"tempo 120\nvoice v square\nvoice v saw\n", "test.score:3: voice 'v' is defined twice"},
      {head + "pattern a\n  w: c4\nend\nplay a\n", "test.score:5: unknown voice 'w'"},
      {head + "pattern a\n  v: c4 h4\nend\nplay a\n",
       "test.score:5: bad note 'h4' (expected a note such as c4, f#3 or bb2, a chord such as "
       "c4+e4+g4, - or .)"},
      {head + "pattern a\n  v: c4 . . .\n     c4 c9\nend\nplay a\n",
       "test.score:6: bad note 'c9' (expected a note such as c4, f#3 or bb2, a chord such as "
       "c4+e4+g4, - or .)"},
      {head + "pattern a\n  v: - c4\nend\nplay a\n", "test.score:5: '-' with no note to hold"},
      {head + "pattern a\n  k: x -\nend\nplay a\n",
       "test.score:5: '-' holds notes; drum voices take x, X or ."},
      {head + "pattern a\n  k: c4\nend\nplay a\n",
       "test.score:5: drum step 'c4' (expected x, X or .)"},
      {head + "pattern a\n  v: c4 . .\n  k: x .\nend\nplay a\n",
       "test.score:6: 2 steps do not divide the pattern's 3"},
      {head + "pattern a\n  v: c4\n  v: d4\nend\nplay a\n",
       "test.score:6: voice 'v' has two lines in pattern 'a'"},
      {head + "pattern a\n  v:\nend\nplay a\n", "test.score:5: voice 'v' has no steps"},
      {head + "pattern a\nend\n", "test.score:5: pattern 'a' has no voice lines"},
      {head + "pattern a\n  v: c4\n", "test.score:4: pattern 'a' has no 'end'"},
      {head + "pattern a\n  v: c4\nend\npattern a\n", "test.score:7: pattern 'a' is defined twice"},
      {head + "pattern a\n  v: c4\nend\nplay b\n", "test.score:7: unknown pattern 'b'"},
      {head + "pattern a\n  v: c4\nend\nplay a*0\n",
       "test.score:7: repeat count in 'a*0' must be from 1 to 256"},
      {head + "pattern a\n  v: c4\nend\nplay a^x\n",
       "test.score:7: transposition in 'a^x' must be from -36 to 36"},
      {head + "pattern a\n  v: c8\nend\nplay a^36\n",
       "test.score: a note is transposed out of range (c0 to c9)"},
      {head + "pattern a\n  v: c4\nend\n", "test.score: no play line: the score plays nothing"},
      {"voice v square\npattern a\n  v: c4\nend\nplay a\n", "test.score: no tempo line"},
      {head + "pattern a\n  v: c4 - - - - - - - - - - - - - - - - - - - -\nend\nplay a*256\n",
       "test.score:7: the score plays for more than 600 seconds"},
      {head + "melody a\n",
       "test.score:4: unknown line 'melody' (expected tempo, steps, voice, "
       "pattern or play)"},
      // Words of the score are echoed by the one quoting rule.
      {"tempo 120\nvoice v \x1b[2Jsaw\n",
       "test.score:2: unknown wave '\\x1b[2Jsaw' (expected square, pulse, saw, triangle, sine, "
       "noise, kick, snare or hat)"},
      {head + "pattern a\n  v: c4 \xc3\nend\nplay a\n",
       "test.score:5: bad note '\\xc3' (expected a note such as c4, f#3 or bb2, a chord such as "
       "c4+e4+g4, - or .)"},
      {head + "pattern a\n  v: c4\nend\nplay \u202eb\n",
       "test.score:7: unknown pattern '\\u{202e}b'"},
      {head + "pattern " + std::string(400'000, 'p') + "\nend\n",
       "test.score:5: pattern '" + std::string(100, 'p') + "\u2026' has no voice lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ScoreRead read = parse_score(c.text, "test.score");
    // A refused text yields no partial score, and the error must match in full, so rewording a
    // message means changing its row here.
    EXPECT_FALSE(read.score.has_value());
    EXPECT_EQ(read.error, c.message);
  }
}

TEST(SynthScore, AMissingFileIsNamed) {
  const ScoreRead read = read_score_file("/nonexistent/track.score");
  EXPECT_FALSE(read.score.has_value());
  EXPECT_EQ(read.error, "/nonexistent/track.score: cannot read: No such file or directory");
}

// The game plays each of its tracks as a level's music: each must read and last a level's while.
TEST(SynthScore, EveryTrackOfTheGameReadsAndLastsOneToTwoMinutes) {
  // Walks each Sound below Count and derives the file from sound_name, so a new Sound fails here
  // until a score of that name exists.
  for (std::size_t i = 0; i < static_cast<std::size_t>(Sound::Count); ++i) {
    const std::string path = std::string(RITMO_ASSETS_DIR) + "/music/" +
                             std::string(sound_name(static_cast<Sound>(i))) + ".score";
    SCOPED_TRACE(path);
    const ScoreRead read = read_score_file(path);
    // Fatal, since the lines below dereference the score; the first unreadable track ends the
    // loop.
    ASSERT_TRUE(read.score.has_value()) << read.error;
    EXPECT_GE(read.score->seconds(), 60);
    EXPECT_LE(read.score->seconds(), 120);
    // A track that ends inside a frame counts that frame whole: 3600.2 frames become 3601. A
    // change to a score's tempo or arrangement that alters this number must be matched in
    // track_frames.
    EXPECT_EQ(track_frames(static_cast<Sound>(i)),
              static_cast<int>(std::ceil(read.score->seconds() * kFramesPerSecond)))
        << "the core's track length must follow the score";
  }
}

}  // namespace
}  // namespace ritmo
