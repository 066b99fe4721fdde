// The benchmark tables' verdicts: each figure held to its target on the right side of it, totals
// only over every level, and "not run" for what no run holds, so that a table never claims a
// target it did not measure.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace ritmo {
namespace {

// The macro must expand to a string literal, since the compiler joins it to the rest of the path.
const std::string kTable = RITMO_SOURCE_DIR "/../bench/table.py";

// One benchmark row as Google Benchmark writes it.
Json row(const std::string& name, double time, const std::string& unit, Json counters = {}) {
  Json b = {{"name", name},
            {"run_name", name},
            {"run_type", "iteration"},
            {"real_time", time},
            {"time_unit", unit}};
  // Counters become fields beside the timings, not a nested object, and one with the same name as
  // a field above would replace it.
  for (auto& [key, value] : counters.items()) b[key] = value;
  return b;
}

// The time covers 1,000 frames, so a figure in ms reads as the same number of µs per frame: 19 ms
// gives 19 µs, or 52,632 fps.
Json level(const std::string& family, const std::string& name, double ms) {
  return row(family + "/" + name, ms, "ms", {{"frames", 1000}});
}

// The name is appended as it is, so `dir` must end in a separator. The temporary stream closes at
// the end of its statement, so the file is complete before its path is handed on.
std::string written(const std::string& dir, const std::string& name, const Json& content) {
  const std::string path = dir + name;
  std::ofstream(path) << content.dump();
  return path;
}

// What the table script prints for these runs (and page figures, when given).
std::string table_of(const std::vector<Json>& rows, const Json* page = nullptr) {
  const std::string dir = fresh_dir("bench_table_");
  // Without page figures the script still gets a `--page` path, to a file that is not written
  // here, and must exit cleanly all the same.
  std::string command = "python3 " + kTable + " " +
                        written(dir, "run.json", Json{{"benchmarks", rows}}) + " --page " +
                        (page ? written(dir, "page.json", *page) : dir + "absent.json");
  std::string out;
  // Errors join the output, so a Python traceback shows up in the failure message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  // EXPECT_NE does not stop the function, and reading from a null pipe would crash.
  if (!pipe) return out;
  char buffer[4096];
  // Read to the end before closing, or the script could be cut off while still writing. The buffer
  // has no terminator, so only the `n` bytes read are appended.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << out;
  return out;
}

// Multiples are taken against the same level's BM_Level: 37 / 19 = 1.95 and 43 / 21 = 2.05, so the
// two levels bracket each target closely. SLOW has no BM_LevelSimReport, which leaves one cell
// without a figure.
std::vector<Json> levels_either_side_of_their_targets() {
  return {
      level("BM_Level", "FAST", 19),                                               // 52,632 fps
      level("BM_LevelSimReport", "FAST", 25), level("BM_LevelDrawn", "FAST", 37),  // 1.95×
      level("BM_LevelOffGrid", "FAST", 28),                                        // 1.47×
      level("BM_Level", "SLOW", 21),                                               // 47,619 fps
      level("BM_LevelDrawn", "SLOW", 43),                                          // 2.05×
      level("BM_LevelOffGrid", "SLOW", 32),                                        // 1.52×
  };
}

TEST(BenchTable, HoldsEachLevelFigureToItsTarget) {
  const std::string table = table_of(levels_either_side_of_their_targets());
  EXPECT_NE(table.find("| FAST | 1,000 | 19 µs (52,632 fps) | yes | 25 µs (1.32×) | 37 µs (1.95×) "
                       "| yes | 28 µs (1.47×) | yes |"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("| SLOW | 1,000 | 21 µs (47,619 fps) | **no** | not run | 43 µs (2.05×) | "
                       "**no** | 32 µs (1.52×) | **no** |"),
            std::string::npos)
      << table;
}

// These runs hold only level figures. The target is still printed, but the verdict is a dash,
// neither yes nor no.
TEST(BenchTable, SaysNotRunForWhatNoRunHolds) {
  const std::string table = table_of(levels_either_side_of_their_targets());
  for (const char* line :
       {"| `ritmo solve`, all levels (`scripts/bench solver`) | not run |",
        "| launch to the first menu frame, 2 cores | not run | < 0.5 s | — |",
        "| page transferred | not run | < 900 KiB | — |", "Synthetic scene: not run."})
    EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
}

// At 1 ms this row would easily meet the frame target, so the error has to take the place of the
// figure.
TEST(BenchTable, ShowsAFailedRunAsItsError) {
  Json broken = level("BM_Level", "BROKEN", 1);
  broken["error_occurred"] = true;
  broken["error_message"] = "does not beat BROKEN";
  const std::string table = table_of({broken});
  EXPECT_NE(table.find("| BROKEN | error: does not beat BROKEN |"), std::string::npos) << table;
}

// Repetitions of one benchmark: the fastest that ran is the figure, whatever order they come in,
// and a failed one neither wins nor hides the others.
TEST(BenchTable, TakesTheFastestRepetitionThatRan) {
  // The failed run has the lowest time, so it would win if errors were ignored. The 19 ms run is
  // neither first nor last, so picking by position fails too.
  Json failed_fast = level("BM_Level", "FAST", 1);
  failed_fast["error_occurred"] = true;
  failed_fast["error_message"] = "interrupted";
  const std::string table =
      table_of({level("BM_Level", "FAST", 30), failed_fast, level("BM_Level", "FAST", 19),
                level("BM_Level", "FAST", 25)});
  EXPECT_NE(table.find("| FAST | 1,000 | 19 µs (52,632 fps) | yes |"), std::string::npos) << table;
}

// Solver rows are added to the level rows, so solved({"FAST"}) leaves SLOW with level figures but
// no solver times.
std::vector<Json> solved(const std::vector<std::string>& levels) {
  std::vector<Json> rows = levels_either_side_of_their_targets();
  for (const std::string& name : levels) {
    const double one = name == "FAST" ? 20 : 40, two = name == "FAST" ? 10 : 30;
    rows.push_back(row("BM_Solve/" + name + "/threads:1/iterations:1/manual_time", one, "s"));
    rows.push_back(row("BM_Solve/" + name + "/threads:2/iterations:1/manual_time", two, "s"));
  }
  return rows;
}

TEST(BenchTable, TotalsTheSolverOverEveryLevelOnly) {
  const std::string all = table_of(solved({"FAST", "SLOW"}));
  EXPECT_NE(all.find("| `ritmo solve`, all levels, 2 threads on 2 cores | 40.0 s | < 60 s | yes |"),
            std::string::npos)
      << all;
  // The ratio is of the sums, (20 + 40) / (10 + 30) = 1.50; averaging the levels' own ratios, 2.00
  // and 1.33, would give 1.67.
  EXPECT_NE(
      all.find("| `ritmo solve`, all levels, 1 thread ÷ 2 threads | 1.50× | ≥ 1.8× | **no** |"),
      std::string::npos)
      << all;
  EXPECT_NE(all.find("| FAST | 20.00 | 10.00 | 2.00× |"), std::string::npos) << all;

  const std::string some = table_of(solved({"FAST"}));
  // Only the label is searched for, so a partial total is caught whatever its figure.
  EXPECT_EQ(some.find("all levels, 2 threads"), std::string::npos) << some;
  EXPECT_EQ(some.find("**all levels**"), std::string::npos) << some;
}

TEST(BenchTable, HoldsLaunchAndPageToTheirTargets) {
  // 800 × 1024 bytes is 800 KiB, within its target, while 1,200 ms misses the one-second limit, so
  // one table shows both verdicts.
  const Json page = {{"bytes", 800 * 1024}, {"first_frame_ms_10mbit", 1200}};
  const std::string table = table_of({row("BM_FrontLaunch/cores:2/iterations:3/manual_time", 450,
                                          "ms", {{"ms_to_first_frame", 450}})},
                                     &page);
  for (const char* line : {"| launch to the first menu frame, 2 cores | 0.45 s | < 0.5 s | yes |",
                           "| page transferred | 800 KiB | < 900 KiB | yes |",
                           "| page's first frame at 10 Mbit/s | 1.20 s | < 1 s | **no** |"})
    EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
}

}  // namespace
}  // namespace ritmo
