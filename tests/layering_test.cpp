// The layers of src/ and what each may include. A folder may include its own headers and those of
// every layer it stands on, directly or through others; anything else is a fault, named by file
// and line. CMakeLists.txt links the same layers the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using LayerTable = std::map<std::string, std::vector<std::string>>;

// Each layer with the layers directly below it.
const LayerTable kLayers = {
    {"text", {}},
    {"runtime", {"text"}},
    {"rooms", {"runtime", "text"}},
    {"kinds", {"runtime"}},
    {"player", {"kinds"}},
    {"playfield", {"kinds"}},
    {"triggers", {"kinds"}},
    {"rhythm", {"kinds"}},
    {"menus", {"kinds"}},
    {"game", {"player", "playfield", "triggers", "rhythm", "menus", "rooms", "text"}},
    {"sim", {"runtime", "text"}},
    {"look", {"kinds"}},
    {"music", {"text"}},
    {"session", {"game", "look", "sim"}},
    {"solver", {"game"}},
    {"files", {"session", "text"}},
    {"desktop", {"session", "music", "files"}},
    {"wasm", {"session", "music"}},
    {"app", {"desktop", "solver", "sim", "files"}},
};

// One project include and the place where it stands. The scan of the source fills it from files
// and the small-table test writes it by hand, so the layer check itself needs no disk.
struct Include {
  std::string file;  // relative to src/
  int line = 0;
  std::string header;  // as written: "folder/name.h"
};

// Every layer that `layer` stands on, itself included.
std::set<std::string> reach(const LayerTable& table, const std::string& layer) {
  // Holds the answer and also marks what was visited: a layer reached by two ways is expanded
  // once, and a cycle in the table would still end.
  std::set<std::string> seen;
  // From "menus" the walk takes kinds, then runtime, then text, so menus may include text although
  // its own row names only kinds.
  std::vector<std::string> todo = {layer};
  while (!todo.empty()) {
    const std::string next = todo.back();
    todo.pop_back();
    if (!seen.insert(next).second) continue;
    // A layer that a row names but that has no row itself stays in the result, with nothing below
    // it.
    if (const auto below = table.find(next); below != table.end())
      todo.insert(todo.end(), below->second.begin(), below->second.end());
  }
  return seen;
}

// A path without a slash comes back whole, since substr takes npos as "to the end". A file lying
// directly in src/ is therefore reported as a folder without a place. The separator must be '/',
// which generic_string gives on each platform.
std::string first_folder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// Gives at most one fault for an include, in the order of the includes. Both folders are looked up
// before the edge is judged, so an unknown folder is named as such and not as a forbidden include.
// A folder's own headers pass because reach counts the layer itself.
std::vector<std::string> layering_faults(const LayerTable& table,
                                         const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  for (const Include& inc : includes) {
    const std::string from = first_folder(inc.file);
    const std::string to = first_folder(inc.header);
    const std::string place = "src/" + inc.file + ":" + std::to_string(inc.line) + ": ";
    if (!table.contains(from)) {
      faults.push_back(place + "folder " + from + " has no place in the layer table");
    } else if (!table.contains(to)) {
      faults.push_back(place + "includes " + inc.header + " from " + to +
                       ", which has no place in the layer table");
    } else if (!reach(table, from).contains(to)) {
      faults.push_back(place + from + " may not include " + inc.header + ": " + to +
                       " does not lie below " + from);
    }
  }
  return faults;
}

// The header of a line `#include "folder/name.h"`, or empty for any other line: the project's
// own includes are the quoted ones that name a folder.
std::string included_header(const std::string& line) {
  // Blanks may stand before the '#', after it and before the quote. In `  #  include
  // "game/game_rules.h"` the '#' is at 2, the word at 5 and the opening quote at 13.
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  // The next character that is not blank must be the quote, which turns away both `<...>` and a
  // longer word such as `#included`, where it is the 'd'.
  const std::size_t open = line.find_first_not_of(" \t", at + 7);
  if (open == std::string::npos || line[open] != '"') return {};
  // Text after the closing quote is ignored, so a comment may follow; a quote left open makes the
  // line no include.
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return {};
  std::string header = line.substr(open + 1, close - open - 1);
  return header.find('/') == std::string::npos ? std::string{} : header;
}

// Reads the .h and .cpp files at any depth below `root`, with paths relative to it so that the
// first folder is the layer.
std::vector<Include> includes_under(const std::filesystem::path& root) {
  std::vector<Include> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    // Counts all lines from 1, not only the includes, so that a fault points at the real line.
    for (int line = 1; std::getline(in, text); ++line) {
      std::string header = included_header(text);
      if (!header.empty())
        found.push_back({std::filesystem::relative(entry.path(), root).generic_string(), line,
                         std::move(header)});
    }
  }
  // The directory walk has no fixed order; sorting by file and line keeps the report the same from
  // run to run.
  std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return found;
}

// The faults are joined into one string, so a single failure shows them all.
TEST(Layering, EveryIncludeOfTheSourceRunsDownwards) {
  const auto includes = includes_under(RITMO_SOURCE_DIR);
  // A wrong root or a broken scan would find nothing, and an empty report would then pass; this
  // floor prevents that.
  ASSERT_GT(includes.size(), 100u) << "no includes found under " << RITMO_SOURCE_DIR;
  std::string report;
  for (const std::string& f : layering_faults(kLayers, includes)) report += f + "\n";
  EXPECT_EQ(report, "");
}

// The include check sees a folder only through an include from it or to it. This one finds a
// folder that has neither, looking just at the direct children of src/.
TEST(Layering, EveryFolderOfTheSourceHasAPlace) {
  for (const auto& entry : std::filesystem::directory_iterator(RITMO_SOURCE_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kLayers.contains(entry.path().filename().string())) << entry.path();
  }
}

// The check itself, on a small table: a floor, a wall above it and a roof above the wall.
TEST(Layering, FaultsNameTheFileTheLineAndTheEdge) {
  // "side" is in the table but below no other layer, so including it from "wall" breaks the edge
  // rule. "attic" and "cellar" are left out of the table on purpose, for the two faults about
  // unknown folders.
  const LayerTable table = {{"floor", {}}, {"wall", {"floor"}}, {"roof", {"wall"}}, {"side", {}}};
  struct Case {
    Include include;
    std::string fault;  // empty when allowed
  };
  const std::vector<Case> cases = {
      {{"roof/a.cpp", 3, "roof/a.h"}, ""},
      {{"roof/a.cpp", 4, "wall/b.h"}, ""},
      {{"roof/a.cpp", 5, "floor/c.h"}, ""},  // through the wall
      {{"floor/c.cpp", 7, "roof/a.h"},
       "src/floor/c.cpp:7: floor may not include roof/a.h: roof "
       "does not lie below floor"},
      {{"wall/b.h", 2, "side/d.h"},
       "src/wall/b.h:2: wall may not include side/d.h: side does "
       "not lie below wall"},
      {{"attic/e.cpp", 1, "floor/c.h"},
       "src/attic/e.cpp:1: folder attic has no place in the "
       "layer table"},
      {{"wall/b.cpp", 9, "cellar/f.h"},
       "src/wall/b.cpp:9: includes cellar/f.h from cellar, "
       "which has no place in the layer table"},
  };
  for (const Case& c : cases) {
    // One include at a time gives at most one fault, so the first is the whole answer.
    const auto faults = layering_faults(table, {c.include});
    EXPECT_EQ(faults.empty() ? "" : faults.front(), c.fault) << c.include.file;
  }
}

// The empty results cover a header without a folder, angle brackets, a commented line, a longer
// directive and an unclosed quote.
TEST(Layering, OnlyQuotedIncludesThatNameAFolderCount) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"#include \"runtime/world.h\"", "runtime/world.h"},
      {"  #  include \"game/game_rules.h\"  // why", "game/game_rules.h"},
      {"#include \"level_rig.h\"", ""},
      {"#include <nlohmann/json.hpp>", ""},
      {"// #include \"game/game_rules.h\"", ""},
      {"#included \"x/y.h\"", ""},
      {"#include \"open/ended.h", ""},
  };
  for (const auto& [line, header] : cases) EXPECT_EQ(included_header(line), header) << line;
}

}  // namespace
