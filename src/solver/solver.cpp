#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "solver/explorer.h"
#include "solver/node_key.h"
#include "solver/rhythm_keys.h"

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

unsigned worker_count(unsigned asked, std::size_t tasks) {
  unsigned n = asked;
  if (n == 0) n = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(n, std::max<std::size_t>(tasks, 1)));
}

}  // namespace

SolveResult solve(const World& start, const SolveOptions& options) {
  SearchShared shared(options.frame_limit, options.frame_budget);
  const FirstPath path = follow_first_path(start, shared);

  std::vector<HeldKeys> answer;
  bool solved = path.verdict == Verdict::Beaten;
  if (solved) {
    answer = path.keys;
  } else {
    // Task n + 1 changes the control first at depth tasks[n]: deepest first, as one
    // depth-first search would backtrack.
    std::vector<std::size_t> tasks;
    for (std::size_t d = path.keys.size(); d-- > 0;)
      if (path.avatar[d]) tasks.push_back(d);
    std::atomic<std::size_t> next_task{0};
    const auto work = [&] {
      while (true) {
        const std::size_t n = next_task.fetch_add(1);
        const auto task = static_cast<std::uint32_t>(n + 1);
        if (n >= tasks.size() || shared.should_stop(task)) return;
        const std::size_t depth = tasks[n];
        const World root = first_path_world(path, depth, shared);
        const HeldKeys root_keys = depth == 0 ? HeldKeys{} : path.keys[depth - 1];
        Explorer explorer(shared, task);
        std::optional<std::vector<HeldKeys>> rest =
            explorer.run(root, root_keys, !path.keys[depth].held(Button::Up));
        if (!rest) continue;
        std::vector<HeldKeys> keys(path.keys.begin(), path.keys.begin() + depth);
        keys.insert(keys.end(), rest->begin(), rest->end());
        shared.offer(task, std::move(keys));
      }
    };
    const unsigned workers = worker_count(options.threads, tasks.size());
    if (workers <= 1) {
      work();
    } else {
      std::vector<std::thread> threads;
      for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
      for (std::thread& t : threads) t.join();
    }
    solved = shared.best_task() != kNoTask;
    if (solved) answer = shared.best_keys();
  }

  SolveResult result;
  result.solved = solved;
  result.frames_simulated = shared.frames();
  result.nodes = shared.visited().size();
  if (solved) {
    result.script = script_of(answer, start.frame() + 1);
    result.beaten_frame = start.frame() + answer.size();
    return result;
  }
  result.budget_spent = shared.budget_spent();
  const Furthest furthest = shared.furthest();
  result.furthest_frame = furthest.frame;
  result.furthest_verdict = furthest.verdict;
  return result;
}

}  // namespace ritmo
