// Every level's stored solution, played through the simulator, reaches the level end with no
// death and no other restart; and the run hashes to its golden value, so that any change to the
// game's behaviour shows here and has to be explained.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/level_rooms.h"
#include "run_binary.h"

namespace ritmo {
namespace {

namespace fs = std::filesystem;

const std::string kRooms = RITMO_ASSETS_DIR "/rooms";
const std::string kReplays = RITMO_ASSETS_DIR "/replays";
const std::string kGolden = RITMO_TEST_DATA_DIR "/golden_replays.txt";
constexpr const char* kTraced =
    "NORMAL,ANTI_NORMAL,object148,GRAVITY_READY_1,GRAVITY_READY_2,object48,nave_locasss,"
    "Nuve_voladora,object25,object168,object228,O_MUERTE_01,NEXT_LEVEL_FINAL";
// Two minutes of play and a little more: no level is longer than its track.
constexpr int kFrameLimit = 4000;

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

std::map<std::string, std::string> golden_hashes() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(kGolden);
  for (std::string room, hash; in >> room >> hash;) hashes[room] = hash;
  return hashes;
}

bool overlaps(const Json& a, const Json& b) {
  const Json &p = a["bbox"], &q = b["bbox"];
  return p[0].get<double>() < q[2].get<double>() && q[0].get<double>() < p[2].get<double>() &&
         p[1].get<double>() < q[3].get<double>() && q[1].get<double>() < p[3].get<double>();
}

std::vector<std::string> stored_levels() {
  std::vector<std::string> rooms;
  for (const auto& entry : fs::directory_iterator(kReplays))
    if (entry.path().extension() == ".txt") rooms.push_back(entry.path().stem().string());
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

TEST(Replays, EveryLevelHasAStoredSolution) {
  const std::vector<std::string> rooms = stored_levels();
  for (std::string_view level : kLevelRooms)
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), level), rooms.end()) << level;
}

TEST(Replays, EveryStoredSolutionBeatsItsLevelAndHashesToItsGoldenValue) {
  const auto golden = golden_hashes();
  for (const std::string& room : stored_levels()) {
    SCOPED_TRACE(room);
    const Outcome run = run_ritmo({"sim", "--start", room, "--rooms", kRooms, "--input",
                                   kReplays + "/" + room + ".txt", "--frames",
                                   std::to_string(kFrameLimit), "--trace", kTraced});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    std::size_t end = 0;  // the frame in which the level starts again
    std::string played;
    for (std::size_t f = 0; f < lines.size() && end == 0; ++f) {
      const Json frame = Json::parse(lines[f]);
      if (f > 0) {
        for (const Json& e : frame["events"]) {
          ASSERT_NE(e["event"], "advert") << "frame " << f + 1;
          if (e["event"] == "room_start") end = f + 1;
        }
      }
      if (end) break;
      played += lines[f] + "\n";
      ASSERT_EQ(frame["room"], room) << "frame " << f + 1;
      for (const Json& in : frame["instances"])
        ASSERT_NE(in["kind"], "O_MUERTE_01") << "the avatar died in frame " << f + 1;
    }
    ASSERT_GT(end, 1u) << "the level never ended";
    // The restart was the level end's: in the frame before it a form touched it.
    const Json last = Json::parse(lines[end - 2]);
    bool at_the_end = false;
    for (const Json& a : last["instances"])
      for (const Json& b : last["instances"])
        if (a["kind"] != "NEXT_LEVEL_FINAL" && b["kind"] == "NEXT_LEVEL_FINAL" && overlaps(a, b))
          at_the_end = true;
    EXPECT_TRUE(at_the_end) << "the level restarted in frame " << end << " away from its end";
    const Json complete = {{"event", "level_complete"}, {"room", room}};
    EXPECT_EQ(last["events"].back(), complete) << "frame " << end - 1;

    std::ostringstream hash;
    hash << std::hex << fnv1a(played);
    const auto known = golden.find(room);
    if (known == golden.end()) {
      ADD_FAILURE() << "no golden hash: add '" << room << " " << hash.str() << "' to " << kGolden;
      continue;
    }
    EXPECT_EQ(known->second, hash.str())
        << "the replayed run of " << room << " changed: if the change of behaviour is meant, "
        << "explain it in the commit and set its line in " << kGolden << " to " << hash.str();
  }
}

}  // namespace
}  // namespace ritmo
