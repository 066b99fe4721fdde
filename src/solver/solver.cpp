#include "solver/solver.h"

#include <optional>
#include <vector>

#include "solver/explorer.h"
#include "solver/node_key.h"
#include "solver/rhythm_keys.h"
#include "solver/worker_pool.h"

namespace ritmo {
namespace {

constexpr std::size_t kSnapshotEvery = 16;

// The search's first path: the control never changes. Each frame on it where the avatar can
// act is where a task starts, changing the control there first.
struct FirstPath {
  std::vector<HeldKeys> keys;    // keys[i] are held in the frame from depth i to depth i + 1
  std::vector<bool> avatar;      // avatar[i]: the avatar is live at depth i
  std::vector<World> snapshots;  // the worlds at depths 0, kSnapshotEvery, 2 kSnapshotEvery...
  Verdict verdict = Verdict::Running;
};

FirstPath follow_first_path(const World& start, SearchShared& shared) {
  FirstPath path;
  World world = start;
  path.snapshots.push_back(world);
  path.avatar.push_back(scan_world(world).avatar != nullptr);
  HeldKeys before;
  while (path.verdict == Verdict::Running) {
    const HeldKeys now = rhythm_keys(world, before);
    path.keys.push_back(now);
    world.step(frame_input(before, now), /*draw=*/false);
    const WorldScan scan = scan_world(world);
    path.verdict = judge_frame(world, scan, shared.frame_limit());
    if (path.verdict != Verdict::Running) break;
    shared.visited().skip(node_key(world, scan, now), 0);
    path.avatar.push_back(scan.avatar != nullptr);
    if (path.keys.size() % kSnapshotEvery == 0) path.snapshots.push_back(world);
    before = now;
  }
  shared.add_frames(path.keys.size());
  if (path.verdict != Verdict::Beaten) {
    Furthest f;
    f.note(world.frame(), path.verdict);
    shared.note_failure(f);
  }
  return path;
}

// The world of the first path at `depth`, from the nearest snapshot before it.
World first_path_world(const FirstPath& path, std::size_t depth, SearchShared& shared) {
  const std::size_t from = depth / kSnapshotEvery * kSnapshotEvery;
  World world = path.snapshots[depth / kSnapshotEvery];
  for (std::size_t d = from; d < depth; ++d)
    world.step(frame_input(d == 0 ? HeldKeys{} : path.keys[d - 1], path.keys[d]), false);
  shared.add_frames(depth - from);
  return world;
}

KeyScript script_of(const std::vector<HeldKeys>& keys, std::uint64_t first_frame) {
  KeyScript script;
  HeldKeys before;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    append_changes(before, keys[i], first_frame + i, script);
    before = keys[i];
  }
  return script;
}

// The depths at which the tasks change the control first: task n + 1 starts at depths[n],
// deepest first, as one depth-first search would backtrack.
std::vector<std::size_t> task_depths(const FirstPath& path) {
  std::vector<std::size_t> depths;
  for (std::size_t d = path.keys.size(); d-- > 0;)
    if (path.avatar[d]) depths.push_back(d);
  return depths;
}

// Searches from the first path's frame at `depth`, offering the whole answer it finds.
void run_task(const FirstPath& path, std::size_t depth, std::uint32_t task, SearchShared& shared,
              SnapshotTrail& trail) {
  const World root = first_path_world(path, depth, shared);
  const HeldKeys root_keys = depth == 0 ? HeldKeys{} : path.keys[depth - 1];
  Explorer explorer(shared, task, trail);
  std::optional<std::vector<HeldKeys>> rest =
      explorer.run(root, root_keys, !path.keys[depth].held(Button::Up));
  if (!rest) return;
  std::vector<HeldKeys> keys(path.keys.begin(), path.keys.begin() + depth);
  keys.insert(keys.end(), rest->begin(), rest->end());
  shared.offer(task, std::move(keys));
}

// The keys of every frame up to the one that beats the level, when some task finds them.
std::optional<std::vector<HeldKeys>> search_branches(const FirstPath& path, SearchShared& shared,
                                                     unsigned threads) {
  const std::vector<std::size_t> depths = task_depths(path);
  std::vector<SnapshotTrail> trails(worker_count(threads, depths.size()));
  run_parallel(depths.size(), threads, [&](std::size_t n, unsigned worker) {
    const auto task = static_cast<std::uint32_t>(n + 1);
    if (!shared.should_stop(task)) run_task(path, depths[n], task, shared, trails[worker]);
  });
  if (shared.best_task() == kNoTask) return std::nullopt;
  return shared.best_keys();
}

SolveResult result_of(const World& start, SearchShared& shared,
                      const std::optional<std::vector<HeldKeys>>& answer) {
  SolveResult result;
  result.solved = answer.has_value();
  result.frames_simulated = shared.frames();
  result.nodes = shared.visited().size();
  if (answer) {
    result.script = script_of(*answer, start.frame() + 1);
    result.beaten_frame = start.frame() + answer->size();
    return result;
  }
  result.budget_spent = shared.budget_spent();
  const Furthest furthest = shared.furthest();
  result.furthest_frame = furthest.frame;
  result.furthest_verdict = furthest.verdict;
  return result;
}

}  // namespace

SolveResult solve(const World& start, const SolveOptions& options) {
  SearchShared shared(options.frame_limit, options.frame_budget);
  const FirstPath path = follow_first_path(start, shared);
  const std::optional<std::vector<HeldKeys>> answer =
      path.verdict == Verdict::Beaten ? std::optional(path.keys)
                                      : search_branches(path, shared, options.threads);
  return result_of(start, shared, answer);
}

}  // namespace ritmo
