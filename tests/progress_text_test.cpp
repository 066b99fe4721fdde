// Kept progress written as text and read back, and every fault a file can hold.
#include "session/progress_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ritmo {
namespace {

// Both tests lean on kSome. The first writes it with progress_text, reads it back and expects an
// equal value, so the fractional 57.25, the entry ending in zeros and the fully set one must all
// survive. The second treats it as progress the caller already holds and feeds read_progress_text
// one faulty text after another, pairing each with a fragment the message must contain.
const Progress kSome = {{"LIFE", {12, 57.25, 0, 0}}, {"FADE", {3, 100, 3, 2907}}};

TEST(ProgressText, ReadsBackWhatItWrote) {
  Progress read;
  std::string error;
  ASSERT_TRUE(read_progress_text(progress_text(kSome), "p.json", &read, &error)) << error;
  EXPECT_EQ(read, kSome);
}

TEST(ProgressText, AFaultyFileIsNamedWithItsFaultAndChangesNothing) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // found in the message
  };
  // Four well-formed fields without their braces, spliced into level A of the last case. Only B is
  // then at fault, so a reader that stored levels as it went would already have changed the
  // result.
  const std::string entry = R"("attempts":2,"best":50,"completed_in":0,"winning_frames":0)";
  const std::vector<Case> cases = {
      {"not JSON", "{\"ritmo_progress\":1,", "not JSON"},
      {"an empty file", "", "not JSON"},
      {"a foreign file", R"({"levels":{}})", "not a progress file of this game"},
      {"another format", R"({"ritmo_progress":2,"levels":{}})", "not a progress file"},
      {"an array", "[1]", "not a progress file"},
      {"levels of the wrong shape", R"({"ritmo_progress":1,"levels":[]})", "'levels'"},
      {"a level not an object", R"({"ritmo_progress":1,"levels":{"LIFE":3}})",
       "level 'LIFE' is not an object"},
      {"attempts negative",
       R"({"ritmo_progress":1,"levels":{"LIFE":{"attempts":-1,"best":5,"completed_in":0,)"
       R"("winning_frames":0}}})",
       "'attempts'"},
      {"a best above 100",
       R"({"ritmo_progress":1,"levels":{"LIFE":{"attempts":1,"best":101,"completed_in":0,)"
       R"("winning_frames":0}}})",
       "outside 0 to 100"},
      {"a field missing", R"({"ritmo_progress":1,"levels":{"LIFE":{"attempts":1}}})",
       "'completed_in'"},
      {"a good level before a bad one",
       R"({"ritmo_progress":1,"levels":{"A":{)" + entry + R"(},"B":{"best":"x"}}})", "'B'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied afresh for each case and never empty, so a reader that clears its output before
    // failing is caught too.
    Progress kept = kSome;
    std::string error;
    EXPECT_FALSE(read_progress_text(c.text, "saves/p.json", &kept, &error));
    EXPECT_NE(error.find("saves/p.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(kept, kSome) << "nothing half-read";
  }
}

}  // namespace
}  // namespace ritmo
