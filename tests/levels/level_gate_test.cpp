// The gate for the shipped levels: each level's report on its stored replay keeps every target,
// and the levels' timing tightens as their difficulty labels rise. Run alone with the label
// "levels" (`ctest -L levels`).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "kinds/groups.h"
#include "kinds/roles.h"
#include "menus/music.h"
#include "playfield/speed_triggers.h"
#include "rhythm/rhythm.h"
#include "rooms/folder_room_source.h"
#include "rooms/room_cache.h"
#include "run_binary.h"
#include "sim/input_script.h"
#include "solver/level_targets.h"
#include "solver/play_figures.h"
#include "solver/replay.h"
#include "solver/shared_rooms.h"
#include "solver/timing_windows.h"
#include "triggers/portals.h"

namespace ritmo::testing {
namespace {

std::string replay_of(std::string_view level) {
  return std::string(RITMO_ASSETS_DIR) + "/replays/" + std::string(level) + ".txt";
}

class ShippedLevel : public ::testing::TestWithParam<std::string_view> {};

// Runs the solver as a command of its own, so the exit status alone carries the verdict on the
// targets. The command's output goes into the failure message.
TEST_P(ShippedLevel, KeepsEveryTargetOnItsStoredReplay) {
  const std::string level(GetParam());
  const Outcome run =
      run_ritmo({"solve", level, "--report", "--script", replay_of(level), "--threads", "4"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// The level's name becomes the test's name, so a level can be picked by filter. GoogleTest takes
// only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(kLevelRooms),
                         [](const ::testing::TestParamInfo<std::string_view>& level) {
                           return std::string(level.param);
                         });

// The median window of a level's stored replay; the level's label.
struct LevelTiming {
  std::string label;
  // In frames. It may end in a half, when the median falls between two widths.
  double median_window = 0;
};

// Replays the level's stored keys from a world that has begun but not stepped, then measures the
// window of each piece up to the frame where the replay ended. The checks are EXPECT and not
// ASSERT because ASSERT returns without a value, which a function with a result cannot do.
LevelTiming timing_of(std::string_view level) {
  const Ruleset& rules = game_rules();
  const FolderRoomSource folder(std::string(RITMO_ASSETS_DIR) + "/rooms");
  RoomCache rooms(folder, rules);
  std::string error;
  const RoomLayout* room = rooms.find(std::string(level), &error);
  EXPECT_TRUE(room) << error;
  // EXPECT lets the function go on, so this return is what keeps a null room from being
  // dereferenced below.
  if (!room) return {};
  const SharedRooms shared(rooms);
  World start(rules, &shared, 0);
  start.begin(*room);
  const InputScript input = read_input_script(replay_of(level));
  EXPECT_EQ(input.error, "");
  KeyScript keys;
  // Only key presses and releases pass into the key script; events of other actions are dropped.
  for (const InputEvent& e : input.events)
    if (e.action == InputAction::KeyDown || e.action == InputAction::KeyUp)
      keys.push_back({e.frame, e.key, e.action == InputAction::KeyDown});
  const ReplayResult played = replay(start, keys);
  EXPECT_EQ(played.verdict, Verdict::Beaten) << verdict_text(played.verdict);
  const WindowReport windows = timing_windows(start, keys, played.frame, /*threads=*/4);
  std::vector<std::uint64_t> widths;
  for (const PieceWindow& w : windows.pieces) widths.push_back(w.width());
  // A level without a label gives an empty string, and one without windows a median of 0.
  return {room->difficulty.value_or(""), median_of(widths).value_or(0)};
}

TEST(ShippedLevels, TheMedianWindowFallsAsTheLabelRises) {
  std::map<std::size_t, std::vector<std::uint64_t>> medians_by_rank;  // in half frames
  for (std::string_view level : kLevelRooms) {
    SCOPED_TRACE(level);
    const LevelTiming timing = timing_of(level);
    const std::optional<std::size_t> rank = difficulty_rank(timing.label);
    ASSERT_TRUE(rank) << "no difficulty label to place it by: '" << timing.label << "'";
    // Doubled so that a half survives the cast to an integer: 7.5 frames is stored as 15.
    medians_by_rank[*rank].push_back(static_cast<std::uint64_t>(timing.median_window * 2));
  }
  std::optional<double> easier;
  std::string_view easier_label;
  // The map runs from the lowest rank up and holds only ranks that some level has, so each rank is
  // compared with the nearest one below it that is in use, and no list of medians is empty.
  for (const auto& [rank, medians] : medians_by_rank) {
    // The median of the levels' medians, halved back into frames.
    const double median = *median_of(medians) / 2;
    const std::string_view label = kDifficultyLabels[rank].label;
    if (easier) {
      // Strictly less: two ranks with equal medians fail.
      EXPECT_LT(median, *easier) << label << " against " << easier_label;
    }
    easier = median, easier_label = label;
  }
}

// What the levels show between them: every form's way in, every speed, every ground and
// hazard, and each level's own gimmick. Rewriting a level must not lose one of these from the
// game.
std::vector<Kind> kinds_the_levels_show() {
  // Most of the list is drawn from the game's own tables, so a new entry there must also appear in
  // a level. A kind listed twice does no harm.
  std::vector<Kind> kinds;
  for (const StartMarker& m : kStartMarkers) kinds.push_back(m.marker);
  for (const Portal& p : kPortals) kinds.push_back(p.portal);
  for (const SpeedTrigger& s : kSpeedTriggers) kinds.push_back(s.kind);
  // Music kinds without a track of their own are not asked for.
  for (const MusicKind& m : kMusicKinds)
    if (m.track) kinds.push_back(m.kind);
  for (const Receptor& r : kReceptors) kinds.push_back(r.inactive);
  kinds.insert(kinds.end(), kGround.begin(), kGround.end());
  kinds.insert(kinds.end(), kWalls.begin(), kWalls.end());
  kinds.insert(kinds.end(), kPads.begin(), kPads.end());
  kinds.insert(kinds.end(), kHazards.begin(), kHazards.end());
  kinds.insert(kinds.end(),
               {kLowSpike, kAirHazard, Kind::O_PICO_02, Kind::O_PICO_04, role::note,
                role::rhythm_on, role::rhythm_off, Kind::O_TARGET_02, role::chain_display,
                Kind::O_DECO_01, role::waiting_finale, role::secret_door, Kind::O_MUERTE_02,
                role::trail_sweeper, role::wandering_colour, Kind::O_GUIA_01});
  return kinds;
}

TEST(ShippedLevels, BetweenThemShowEveryFormSpeedHazardAndGimmick) {
  const FolderRoomSource folder(std::string(RITMO_ASSETS_DIR) + "/rooms");
  RoomCache rooms(folder, game_rules());
  // Pooled over the levels: a kind needs to be in one of them, not in each.
  std::set<KindId> shown;
  for (std::string_view level : kLevelRooms) {
    std::string error;
    const RoomLayout* room = rooms.find(std::string(level), &error);
    ASSERT_TRUE(room) << error;
    // Counts what the rooms place, not what handlers create during play.
    for (const Placement& p : room->placements) shown.insert(p.kind);
  }
  for (Kind kind : kinds_the_levels_show())
    EXPECT_TRUE(shown.count(id(kind))) << kind_name(kind) << " is in no level";
}

}  // namespace
}  // namespace ritmo::testing
