// The kept progress file: what a first game, a good file, a broken or foreign one and a place
// that cannot be written each do. A file that is not progress is never lost: it is set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/progress_file.h"
#include "run_binary.h"
#include "session/progress_text.h"

namespace ritmo::testing {
namespace {

namespace fs = std::filesystem;

// One level is unfinished, with zeros in both completion fields, and the other is finished with
// both set, so a round trip covers both shapes. The fraction in 57.25 would show a best score cut
// to a whole number.
Progress some_progress() {
  Progress p;
  p["LIFE"] = {.attempts = 12, .best_percent = 57.25, .completed_in = 0, .winning_frames = 0};
  p["FADE"] = {.attempts = 3, .best_percent = 100, .completed_in = 3, .winning_frames = 2906};
  return p;
}

TEST(ProgressFile, SavedProgressComesBackWholeAndNothingIsLeftBeside) {
  const std::string dir = fresh_dir("progress_");
  const std::string path = dir + "progress.json";
  std::ostringstream err;
  ASSERT_TRUE(save_progress(path, some_progress(), err));
  // The second save goes to a path that already holds a file, so it must replace it. Reading back
  // 13 attempts, not 12, shows that it did.
  Progress more = some_progress();
  more["LIFE"].attempts = 13;
  ASSERT_TRUE(save_progress(path, more, err));
  EXPECT_EQ(load_progress(path, err), more);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"progress.json"}) << "no temporary file";
}

// The audio offset rides beside the levels: kept and read back, passed by when the levels are
// read, and missing (an older game's file) or malformed, simply not there.
TEST(ProgressFile, AudioOffsetIsKeptBesideTheLevels) {
  const std::string dir = fresh_dir("progress_");
  std::ostringstream err;
  // Zero is among the offsets because it is a value in its own right: it must come back as 0, not
  // as the empty result that stands for no offset.
  for (const int offset : {-40, 0, 75}) {
    const std::string path = dir + "kept" + std::to_string(offset) + ".json";
    ASSERT_TRUE(save_progress(path, some_progress(), err, offset));
    EXPECT_EQ(load_audio_offset(path), offset);
    EXPECT_EQ(load_progress(path, err), some_progress());
  }
  struct Case {
    const char* name;
    std::string text;
  };
  // This piece follows a comma and leaves the outer object open, so each case below closes it with
  // its own brace.
  const std::string levels = R"("levels":{"LIFE":{"attempts":2,"best":10,"completed_in":0,)"
                             R"("winning_frames":0}})";
  const Case cases[] = {
      {"an older game's file", R"({"ritmo_progress":1,)" + levels + "}"},
      {"not a whole number", R"({"ritmo_progress":1,"audio_offset_ms":12.5,)" + levels + "}"},
      {"a word", R"({"ritmo_progress":1,"audio_offset_ms":"late",)" + levels + "}"},
      {"beyond a second", R"({"ritmo_progress":1,"audio_offset_ms":-4000,)" + levels + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "given.json";
    std::ofstream(path, std::ios::trunc) << c.text;
    EXPECT_EQ(load_audio_offset(path), std::nullopt);
    // A bad offset does not condemn the file: the levels still load from it. The empty error text
    // checked at the end also shows that none of these files was reported.
    EXPECT_EQ(load_progress(path, err).at("LIFE").attempts, 2u);
  }
  EXPECT_EQ(load_audio_offset(dir + "missing.json"), std::nullopt);
  EXPECT_EQ(err.str(), "");
}

TEST(ProgressFile, AFirstGameHasNoFileAndSaysNothing) {
  const std::string path = fresh_dir("progress_") + "progress.json";
  std::ostringstream err;
  EXPECT_TRUE(load_progress(path, err).empty());
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(fs::exists(path)) << "reading writes nothing";
}

TEST(ProgressFile, WhatIsNotProgressIsSetAsideInOneLine) {
  const struct {
    const char* what;
    // Kept as a std::string with an explicit length where needed, since the last case begins with
    // a zero byte, at which a plain C string would end.
    std::string text;
  } cases[] = {
      {"not JSON", "{\"ritmo_progress\":1,"},
      {"a foreign file", "{\"name\":\"something else\"}\n"},
      {"a list", "[1,2,3]"},
      {"bytes", std::string("\x00\xff\x10", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder, so a file set aside by an earlier one cannot be mistaken for
    // this one's.
    const std::string dir = fresh_dir("progress_");
    const std::string path = dir + "progress.json";
    // Binary mode keeps the bytes exactly as given, which the comparison with the set-aside copy
    // relies on.
    std::ofstream(path, std::ios::binary) << c.text;
    std::ostringstream err;
    EXPECT_TRUE(load_progress(path, err).empty());
    EXPECT_EQ(lines_of(err.str()).size(), 1u) << err.str();
    EXPECT_NE(err.str().find("kept aside as " + path + ".bad"), std::string::npos) << err.str();
    EXPECT_EQ(slurp(path + ".bad"), c.text) << "the file is kept as it was";
    // The file is moved, not copied, so the path is free for the next save.
    EXPECT_FALSE(fs::exists(path));
    // The next save starts afresh beside it.
    ASSERT_TRUE(save_progress(path, some_progress(), err));
    EXPECT_EQ(slurp(path + ".bad"), c.text);
  }
}

TEST(ProgressFile, APlaceThatCannotBeReadOrWrittenIsOneLineAndMovesNothing) {
  const std::string dir = fresh_dir("progress_");
  // A folder in the file's place makes reading fail without there being any contents to judge.
  // That is a different case from a file that is not progress, and nothing is renamed.
  fs::create_directory(dir + "a_folder");
  std::ostringstream err;
  EXPECT_TRUE(load_progress(dir + "a_folder", err).empty());
  EXPECT_EQ(lines_of(err.str()).size(), 1u) << err.str();
  EXPECT_TRUE(fs::is_directory(dir + "a_folder")) << "a folder is not set aside";

  // A separate stream keeps the line from the failed read out of the count for the failed write.
  std::ostringstream write_err;
  EXPECT_FALSE(save_progress(dir + "missing/progress.json", some_progress(), write_err));
  EXPECT_EQ(lines_of(write_err.str()).size(), 1u) << write_err.str();
  EXPECT_NE(write_err.str().find("cannot write"), std::string::npos) << write_err.str();
  // Saving reports the missing parent folder and returns false; it does not create the folder.
  EXPECT_FALSE(fs::exists(dir + "missing"));
}

}  // namespace
}  // namespace ritmo::testing
