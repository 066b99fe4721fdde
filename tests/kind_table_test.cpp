// The checked lookup in per-kind tables: every row of the game's tables is the one that its own
// kind finds, and a kind without a row stops the program with a message that names it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kinds/groups.h"
#include "kinds/kind_table.h"
#include "kinds/kinds.h"
#include "kinds/roles.h"
#include "menus/buttons.h"
#include "menus/music.h"
#include "player/form_table.h"
#include "playfield/speed_triggers.h"
#include "rhythm/rhythm.h"
#include "triggers/portals.h"

namespace ritmo::testing {
namespace {

// The kinds of `table` whose lookup finds another row than their own: a kind named twice hides
// every row of it but the first.
template <class Row, std::size_t N>
std::string hidden_rows(const std::array<Row, N>& table, Kind Row::*key) {
  std::string kinds;
  for (const Row& row : table)
    if (&row_for(table, key, row.*key) != &row) kinds += std::string(kind_name(row.*key)) + ' ';
  return kinds;
}

TEST(KindTable, EveryRowOfTheGameTablesIsTheOneItsKindFinds) {
  const struct {
    const char* table;
    std::string hidden;
  } cases[] = {
      {"form contacts", hidden_rows(kFormContacts, &FormContacts::form)},
      {"pulled forms", hidden_rows(kPulledForms, &PulledForm::form)},
      {"arrow forms", hidden_rows(kArrowForms, &ArrowForm::form)},
      {"trails", hidden_rows(kTrails, &TrailKind::kind)},
      {"speed triggers", hidden_rows(kSpeedTriggers, &SpeedTrigger::kind)},
      {"start markers", hidden_rows(kStartMarkers, &StartMarker::marker)},
      {"portals", hidden_rows(kPortals, &Portal::portal)},
      {"inactive receptors", hidden_rows(kReceptors, &Receptor::inactive)},
      {"ready receptors", hidden_rows(kReceptors, &Receptor::ready)},
      {"pressed receptors", hidden_rows(kReceptors, &Receptor::pressed)},
      {"menu buttons", hidden_rows(kMenuButtons, &MenuButton::kind)},
      {"music kinds", hidden_rows(kMusicKinds, &MusicKind::kind)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.hidden, "") << c.table;
}

TEST(KindTableDeathTest, AKindWithoutARowStopsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    KindId kind;
    std::string message;
  } misses[] = {
      {id(Kind::NORMAL), "no table row for kind NORMAL .id 0."},
      // The message gives the catalogue name, as room files and the simulator spell it.
      {id(role::robot), "no table row for kind object148 .id 2."},
      // An id past the catalogue has no name to show.
      {static_cast<KindId>(kKindCount),
       "no table row for kind unknown .id " + std::to_string(kKindCount) + "."},
  };
  for (const auto& m : misses) {
    EXPECT_EQ(find_row(kSpeedTriggers, &SpeedTrigger::kind, m.kind), nullptr);
    EXPECT_DEATH(row_for(kSpeedTriggers, &SpeedTrigger::kind, m.kind), m.message);
  }
}

}  // namespace
}  // namespace ritmo::testing
