// The synthetic scene's contact finding done two other ways, to put the engine's figure in
// proportion: by Box2D's dynamic AABB tree, the broad phase a physics engine would bring, and by
// a plain scan of every pair of instances whose kinds have a contact handler. Each frame does
// what the engine's frame does for contacts: the avatar's ground test, every box's motion, then
// the avatar's contacts. Both keep boxes in a flat array, so their motion is as cheap as it gets.
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "counters.h"
#include "synthetic_scene.h"

namespace ritmo::bench {
namespace {

// Box2D is tuned for bodies of about a metre; one box of the scene is one metre.
constexpr float kPixelsPerMeter = static_cast<float>(kBoxSize);

struct Boxes {
  std::vector<Box> boxes;
  std::vector<KindId> kinds;
  std::size_t avatar = 0;

  explicit Boxes(const SyntheticScene& scene) {
    for (const Placement& p : scene.room.placements) {
      if (p.kind == scene.avatar_kind) avatar = boxes.size();
      boxes.push_back(scene.rules.kind(p.kind).shape.moved(p.x, p.y));
      kinds.push_back(p.kind);
    }
  }
  void slide(std::size_t i) {
    if (i != avatar) boxes[i] = boxes[i].moved(-kScrollSpeed, 0);
  }
};

b2AABB aabb_of(const Box& b) {
  b2AABB a;
  a.lowerBound.Set(static_cast<float>(b.left) / kPixelsPerMeter,
                   static_cast<float>(b.top) / kPixelsPerMeter);
  a.upperBound.Set(static_cast<float>(b.right) / kPixelsPerMeter,
                   static_cast<float>(b.bottom) / kPixelsPerMeter);
  return a;
}

// The tree holds the kinds that the avatar's ground test and contacts look for, as the engine's
// index does; the scenery only moves.
class TreeScene {
 public:
  explicit TreeScene(const SyntheticScene& scene)
      : rules_(&scene.rules), start_(scene), boxes_(scene) {
    reset();
  }

  void reset() {
    boxes_ = start_;
    tree_ = std::make_unique<b2DynamicTree>();
    proxies_.assign(boxes_.boxes.size(), -1);
    for (std::size_t i = 0; i < boxes_.boxes.size(); ++i)
      if (rules_->indexed_kinds().test(boxes_.kinds[i]) ||
          rules_->solid_kinds().test(boxes_.kinds[i]))
        proxies_[i] = tree_->CreateProxy(aabb_of(boxes_.boxes[i]), reinterpret_cast<void*>(i));
  }

  double frame() {
    const Box& avatar = boxes_.boxes[boxes_.avatar];
    Probe ground{this, avatar.moved(0, 1), true, 0};
    tree_->Query(&ground, aabb_of(ground.box));
    benchmark::DoNotOptimize(ground.hits);

    const b2Vec2 displacement(-kScrollSpeed / kPixelsPerMeter, 0);
    for (std::size_t i = 0; i < boxes_.boxes.size(); ++i) {
      boxes_.slide(i);
      if (proxies_[i] >= 0) tree_->MoveProxy(proxies_[i], aabb_of(boxes_.boxes[i]), displacement);
    }

    Probe touching{this, boxes_.boxes[boxes_.avatar], false, 0};
    tree_->Query(&touching, aabb_of(touching.box));
    return touching.hits;
  }

  std::size_t size() const { return boxes_.boxes.size(); }

 private:
  struct Probe {
    const TreeScene* scene;
    Box box;
    bool first_only;
    double hits;
    // The tree reports every proxy whose enlarged box meets the probe; the exact test is ours.
    bool QueryCallback(std::int32_t proxy) {
      const auto i = reinterpret_cast<std::uintptr_t>(scene->tree_->GetUserData(proxy));
      if (!scene->boxes_.boxes[i].overlaps(box)) return true;
      hits += 1;
      return !first_only;
    }
  };

  const Ruleset* rules_;
  Boxes start_, boxes_;
  std::unique_ptr<b2DynamicTree> tree_;
  std::vector<std::int32_t> proxies_;
};

class ScanScene {
 public:
  explicit ScanScene(const SyntheticScene& scene)
      : rules_(&scene.rules), start_(scene), boxes_(scene) {}

  void reset() { boxes_ = start_; }

  double frame() {
    const std::vector<Box>& boxes = boxes_.boxes;
    const std::vector<KindId>& kinds = boxes_.kinds;
    const Box ground = boxes[boxes_.avatar].moved(0, 1);
    bool standing = false;
    for (std::size_t j = 0; j < boxes.size() && !standing; ++j)
      standing =
          j != boxes_.avatar && rules_->solid_kinds().test(kinds[j]) && boxes[j].overlaps(ground);
    benchmark::DoNotOptimize(standing);

    for (std::size_t i = 0; i < boxes.size(); ++i) boxes_.slide(i);

    double hits = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (!rules_->has_contacts(kinds[i])) continue;
      for (std::size_t j = 0; j < boxes.size(); ++j)
        if (j != i && rules_->contact(kinds[i], kinds[j]) && boxes[i].overlaps(boxes[j])) hits += 1;
    }
    return hits;
  }

  std::size_t size() const { return boxes_.boxes.size(); }

 private:
  const Ruleset* rules_;
  Boxes start_, boxes_;
};

template <class Rival>
void run_rival(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  Rival rival(scene);
  // The engine's world has run the room's first frame before its measured frames start.
  rival.frame();
  std::uint64_t since_start = 0;
  double contacts = 0;
  for (auto _ : state) {
    if (since_start == scene.frames_to_pass) {
      state.PauseTiming();
      rival.reset();
      rival.frame();
      since_start = 0;
      state.ResumeTiming();
    }
    contacts += rival.frame();
    ++since_start;
  }
  const auto instances = static_cast<double>(rival.size());
  state.counters["fps"] = per_second(1);
  state.counters["ns_per_instance"] = ns_per(instances);
  state.counters["instances"] = instances;
  state.counters["contacts_per_frame"] = contacts / static_cast<double>(state.iterations());
}

void BM_ContactsBox2DTree(benchmark::State& state) {
  run_rival<TreeScene>(state);
}
void BM_ContactsPlainScan(benchmark::State& state) {
  run_rival<ScanScene>(state);
}

BENCHMARK(BM_ContactsBox2DTree)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsPlainScan)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ritmo::bench
