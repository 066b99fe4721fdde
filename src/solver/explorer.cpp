#include "solver/explorer.h"

#include "solver/node_key.h"
#include "solver/rhythm_keys.h"

namespace ritmo {
namespace {
// Frames counted locally before they are added to the shared count and the stop is checked.
constexpr std::uint64_t kFlushEvery = 512;

// The control's state in the frame after `keys`, unless the search decides otherwise.
bool control_by_default(const std::vector<HeldKeys>& keys) {
  std::size_t held = 0;
  for (std::size_t i = keys.size(); i-- > 0 && keys[i].held(Button::Up) && held <= kTapFrames;)
    ++held;
  return held > 0 && held != kTapFrames;
}

}  // namespace

void SearchShared::add_frames(std::uint64_t n) {
  if (frames_.fetch_add(n) + n >= frame_budget_) budget_spent_.store(true);
}

void SearchShared::offer(std::uint32_t task, std::vector<HeldKeys> keys) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (task >= best_task_.load()) return;
  best_keys_ = std::move(keys);
  best_task_.store(task);
}

void SearchShared::note_failure(const Furthest& f) {
  const std::lock_guard<std::mutex> lock(mutex_);
  furthest_.note(f.frame, f.verdict);
}

Furthest SearchShared::furthest() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return furthest_;
}

void Explorer::count_frame() {
  if (++unflushed_frames_ < kFlushEvery) return;
  shared_->add_frames(unflushed_frames_);
  unflushed_frames_ = 0;
  stopped_ = shared_->should_stop(task_);
}

std::optional<std::vector<HeldKeys>> Explorer::run(const World& root, HeldKeys root_keys,
                                                   bool first_up) {
  SnapshotTrail& trail = *trail_;
  trail.start(root);
  World world = root;
  // keys[i] are held in the frame that takes the world from depth i to depth i + 1.
  std::vector<HeldKeys> keys;
  // Depths whose other choice of the control is still to be tried, deepest last.
  std::vector<std::size_t> untried;
  Furthest furthest;
  const auto keys_before = [&](std::size_t depth) {
    return depth == 0 ? root_keys : keys[depth - 1];
  };

  std::size_t depth = 0;
  HeldKeys now = rhythm_keys(world, root_keys);
  now.set(Button::Up, first_up);
  keys.push_back(now);
  std::optional<std::vector<HeldKeys>> answer;
  while (!stopped_) {
    world.step(frame_input(keys_before(depth), now), /*draw=*/false);
    count_frame();
    const WorldScan scan = scan_world(world);
    const Verdict verdict = judge_frame(world, scan, shared_->frame_limit());
    if (verdict == Verdict::Beaten) {
      answer = keys;
      break;
    }
    const bool going =
        verdict == Verdict::Running && !shared_->visited().skip(node_key(world, scan, now), task_);
    if (going) {
      ++depth;
      trail.keep(depth, world);
      // Changing the control means nothing while there is no avatar.
      if (scan.avatar) untried.push_back(depth);
      now = rhythm_keys(world, now);
      now.set(Button::Up, control_by_default(keys));
      keys.push_back(now);
      continue;
    }
    if (verdict != Verdict::Running) furthest.note(world.frame(), verdict);
    if (untried.empty()) break;
    // Back to the deepest frame with a choice left, and take it.
    depth = untried.back();
    untried.pop_back();
    trail.forget_after(depth);
    for (std::size_t d = trail.restore(depth, world); d < depth; ++d) {
      world.step(frame_input(keys_before(d), keys[d]), /*draw=*/false);
      count_frame();
    }
    keys.resize(depth + 1);
    keys[depth].set(Button::Up, !keys[depth].held(Button::Up));
    now = keys[depth];
  }
  shared_->add_frames(unflushed_frames_);
  unflushed_frames_ = 0;
  shared_->note_failure(furthest);
  return answer;
}

}  // namespace ritmo
