// The install of this build (`cmake --install` into a fresh prefix): what it puts there, the
// installed game finding its assets beside itself, the desktop's files passing their validators,
// and the manual naming every option the commands take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_binary.h"

namespace ritmo {
namespace {

namespace fs = std::filesystem;

// Runs `cmake --install` once for the whole suite and lets the tests read the resulting tree.
// SetUpTestSuite keeps the prefix, the outcome and the log in static members, SetUp fails a test
// at once when the install failed, and the test bodies then build paths with at and start the
// installed binary with run_installed. Where a test needs the game of the build folder instead, it
// calls run_ritmo.
const std::string kAppId = "net.ritmo.Ritmo";

// Sorted because a directory is listed in no fixed order, and the callers need lists that compare
// with ==.
std::vector<std::string> room_files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".tmj") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The long options a help text lists, without their dashes.
std::set<std::string> options_in(const std::string& help) {
  std::set<std::string> options;
  // A dash inside a name belongs to it, so "--no-net FILE" gives "no-net"; a capital, a digit or a
  // blank ends the name.
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at)) {
    std::size_t end = at + 2;
    while (end < help.size() && letter(help[end])) ++end;
    if (end > at + 2) options.insert(help.substr(at + 2, end - at - 2));
    // The end is at least two past `at`, so the search moves on even after a bare "--", which adds
    // nothing.
    at = end;
  }
  // Help itself is left out, so the manual need not name it and a command with no other option
  // gives an empty set.
  options.erase("help");
  return options;
}

class Installed : public testing::Test {
 protected:
  // Runs once before the first test, so the tests share one prefix and must only read it. The
  // outcome is stored for SetUp, which can then show the log in each test's failure.
  static void SetUpTestSuite() {
    prefix_ = fresh_dir("prefix_");
    const Outcome run =
        run_program(RITMO_CMAKE, {"--install", RITMO_BUILD_DIR, "--prefix", prefix_});
    installed_ = run.status == 0;
    install_log_ = run.out + run.err;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed: " << install_log_; }

  // Joins without adding a separator, so prefix_ must end in one and `path` must not start with
  // one.
  static std::string at(const std::string& path) { return prefix_ + path; }
  static Outcome run_installed(const std::vector<std::string>& args) {
    return run_program(at("bin/ritmo"), args);
  }

  inline static std::string prefix_, install_log_;
  inline static bool installed_ = false;
};

TEST_F(Installed, ThePrefixHoldsTheGameItsAssetsAndItsDesktopFiles) {
  for (const std::string& path : std::vector<std::string>{
           "bin/ritmo", "share/ritmo/music/SD_NIVEL_1_LIFE.score",
           "share/ritmo/fonts/DejaVuSans.ttf", "share/ritmo/fonts/DejaVuSans-Bold.ttf",
           "share/applications/" + kAppId + ".desktop",
           "share/metainfo/" + kAppId + ".metainfo.xml", "share/man/man6/ritmo.6"}) {
    EXPECT_TRUE(fs::is_regular_file(at(path))) << path;
  }
  // The source tree is the expected list, so a room missing from the install and a room too many
  // both fail, and a new room needs no change here.
  EXPECT_EQ(room_files(at("share/ritmo/rooms")), room_files(RITMO_ASSETS_DIR "/rooms"));
  for (const int size : {64, 128, 256}) {
    const std::string side = std::to_string(size);
    const std::string icon =
        at("share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png");
    // The size is read from the image itself, not from its folder's name: the icon under 64x64
    // must print exactly "64x64".
    const Outcome identified = run_program("identify", {"-format", "%wx%h", icon});
    EXPECT_EQ(identified.out, side + "x" + side) << icon << ": " << identified.err;
  }
}

TEST_F(Installed, TheInstalledGameFindsItsAssetsBesideItself) {
  const Outcome help = run_installed({"--help"});
  // The help text shows the default rooms folder, which tells where the binary looks for its
  // assets.
  EXPECT_NE(help.out.find("(default " + at("share/ritmo/rooms") + ")"), std::string::npos)
      << help.out;
  const Outcome sim = run_installed({"sim", "--start", "LIFE", "--frames", "3"});
  EXPECT_EQ(sim.status, 0) << sim.err;
  EXPECT_EQ(lines_of(sim.out).size(), 3u);
  // One run checks all the installed rooms, so its exit status stands for the whole set.
  std::vector<std::string> check = {"check"};
  for (const std::string& room : room_files(at("share/ritmo/rooms")))
    check.push_back(at("share/ritmo/rooms/" + room));
  const Outcome checked = run_installed(check);
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  // The game in its build folder has nothing beside it: it keeps to the source tree's assets.
  EXPECT_NE(run_ritmo({"--help"}).out.find("(default " RITMO_ASSETS_DIR "/rooms)"),
            std::string::npos);
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
  // The arguments are built inside the test because at needs the prefix that SetUpTestSuite sets.
  const struct {
    const char* tool;
    std::vector<std::string> args;
  } cases[] = {
      {"desktop-file-validate", {at("share/applications/" + kAppId + ".desktop")}},
      {"appstreamcli", {"validate", "--no-net", at("share/metainfo/" + kAppId + ".metainfo.xml")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    const Outcome run = run_program(c.tool, c.args);
    // 127 is the shell's status for a command not found. A missing validator counts as a failure,
    // not a skip, and the loop goes on to the next tool.
    if (run.status == 127) {
      ADD_FAILURE() << c.tool << " is not installed (scripts/deps installs it)";
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.out << run.err;
  }
}

// The manual is written by hand: each option a command's help lists must be in it.
TEST_F(Installed, TheManualNamesEveryOptionOfEveryCommand) {
  const std::string manual = slurp(at("share/man/man6/ritmo.6"));
  // This list is kept by hand: a new command is held against the manual only once it is named
  // here.
  for (const char* command : {"play", "sim", "check", "solve", "screenshot", "preview", "icon"}) {
    SCOPED_TRACE(command);
    const std::string name = command;
    EXPECT_TRUE(manual.find(".SS \"ritmo " + name + "\"") != std::string::npos ||
                manual.find(".SS \"ritmo [" + name + "]\"") != std::string::npos)
        << "no section for the command";
    const Outcome help = run_ritmo({command, "--help"});
    const std::set<std::string> options = options_in(help.out);
    // Only check may list no option besides help. For the others an empty set would let the loop
    // below pass without testing anything.
    EXPECT_FALSE(options.empty() && name != "check") << help.out;
    for (const std::string& taken : options) {
      // The manual's source writes a dash as \-, so "no-net" is looked for as \-\-no\-net.
      std::string written = "\\-\\-";
      for (const char c : taken) written += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(manual.find(written), std::string::npos) << "--" << taken;
    }
  }
}

}  // namespace
}  // namespace ritmo
