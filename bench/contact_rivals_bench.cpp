// The synthetic scene's contact finding done by the structures a developer would reach for
// instead, to put the engine's frame in proportion. Each frame does what the engine's frame does
// for contacts: the avatar's ground test, the scroll, then the avatar's contacts.
//
// The fair rivals take the engine's own idea: the scenery stays put in level coordinates, built
// once when the level starts, and the avatar's box is shifted by how far the level has
// scrolled. One is Box2D's dynamic AABB tree, the other a plain grid of 64-pixel cells; what
// building them costs is measured apart. For reference, the tree as a physics engine would use
// it: every box that the avatar's tests look for moved each frame, its proxy moved with it.
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "counters.h"
#include "synthetic_scene.h"

namespace ritmo::bench {
namespace {

// Box2D is tuned for bodies of about a metre; one box of the scene is one metre.
constexpr float kPixelsPerMeter = static_cast<float>(kBoxSize);
constexpr double kCell = 64;

// What the avatar's tests look for, where the room places it: the solid kinds (the ground test)
// and the kinds it has contacts with, as the engine's index holds them. Plain scenery is left out,
// as the engine leaves it out of its index.
struct Scenery {
  std::vector<Box> boxes;
  std::vector<bool> solid, contact;
  Box avatar;

  explicit Scenery(const SyntheticScene& scene) {
    const Ruleset& rules = scene.rules;
    for (const Placement& p : scene.room.placements) {
      const Box box = rules.kind(p.kind).shape.moved(p.x, p.y);
      if (p.kind == scene.avatar_kind) {
        avatar = box;
        continue;
      }
      const bool is_solid = rules.solid_kinds().test(p.kind);
      const bool is_contact = rules.contact(scene.avatar_kind, p.kind) != nullptr;
      if (!is_solid && !is_contact) continue;
      boxes.push_back(box);
      solid.push_back(is_solid);
      contact.push_back(is_contact);
    }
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

// Asks the tree for the boxes that meet `probe`, the exact test its own: the tree reports every
// proxy whose enlarged box does.
struct TreeProbe {
  const b2DynamicTree* tree;
  const std::vector<Box>* boxes;
  const std::vector<bool>* wanted;
  Box box;
  bool first_only;
  double hits = 0;

  bool QueryCallback(std::int32_t proxy) {
    const auto i = reinterpret_cast<std::uintptr_t>(tree->GetUserData(proxy));
    if (!(*wanted)[i] || !(*boxes)[i].overlaps(box)) return true;
    hits += 1;
    return !first_only;
  }
};

double query(const b2DynamicTree& tree, const std::vector<Box>& boxes,
             const std::vector<bool>& wanted, const Box& box, bool first_only) {
  TreeProbe probe{&tree, &boxes, &wanted, box, first_only};
  tree.Query(&probe, aabb_of(box));
  return probe.hits;
}

class StaticTree {
 public:
  explicit StaticTree(const Scenery& scenery) : scenery_(&scenery) {
    for (std::size_t i = 0; i < scenery.boxes.size(); ++i)
      tree_.CreateProxy(aabb_of(scenery.boxes[i]), reinterpret_cast<void*>(i));
  }
  void reset() { scrolled_ = 0; }
  double frame() {
    const Box avatar = scenery_->avatar.moved(scrolled_, 0);
    benchmark::DoNotOptimize(
        query(tree_, scenery_->boxes, scenery_->solid, avatar.moved(0, 1), true));
    scrolled_ += kScrollSpeed;
    return query(tree_, scenery_->boxes, scenery_->contact, avatar.moved(kScrollSpeed, 0), false);
  }

 private:
  const Scenery* scenery_;
  b2DynamicTree tree_;
  double scrolled_ = 0;
};

// Each cell lists the boxes that meet it, all cells' lists in one array.
class StaticGrid {
 public:
  explicit StaticGrid(const Scenery& scenery) : scenery_(&scenery) {
    if (scenery.boxes.empty()) return;
    left_ = top_ = INFINITY;
    double right = -INFINITY, bottom = -INFINITY;
    for (const Box& b : scenery.boxes) {
      left_ = std::min(left_, b.left), top_ = std::min(top_, b.top);
      right = std::max(right, b.right), bottom = std::max(bottom, b.bottom);
    }
    columns_ = static_cast<int>(std::floor((right - left_) / kCell)) + 1;
    rows_ = static_cast<int>(std::floor((bottom - top_) / kCell)) + 1;
    first_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    for_each_cell_of_each_box([&](std::size_t cell, std::uint32_t) { ++first_[cell + 1]; });
    for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
    items_.resize(first_.back());
    std::vector<std::uint32_t> filled(first_.begin(), first_.end() - 1);
    for_each_cell_of_each_box(
        [&](std::size_t cell, std::uint32_t box) { items_[filled[cell]++] = box; });
  }
  void reset() { scrolled_ = 0; }
  double frame() {
    const Box avatar = scenery_->avatar.moved(scrolled_, 0);
    benchmark::DoNotOptimize(query(avatar.moved(0, 1), scenery_->solid, true));
    scrolled_ += kScrollSpeed;
    return query(avatar.moved(kScrollSpeed, 0), scenery_->contact, false);
  }

 private:
  struct Span {
    int first_column, last_column, first_row, last_row;
  };
  int column(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - left_) / kCell)), 0, columns_ - 1);
  }
  int row(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - top_) / kCell)), 0, rows_ - 1);
  }
  // Boxes end before their right and bottom edges, as Box::overlaps has it.
  Span span(const Box& b) const {
    return {column(b.left), column(std::nextafter(b.right, b.left)), row(b.top),
            row(std::nextafter(b.bottom, b.top))};
  }
  template <class Visit>
  void for_each_cell_of_each_box(Visit visit) const {
    for (std::uint32_t i = 0; i < scenery_->boxes.size(); ++i) {
      const Span s = span(scenery_->boxes[i]);
      for (int r = s.first_row; r <= s.last_row; ++r)
        for (int c = s.first_column; c <= s.last_column; ++c)
          visit(static_cast<std::size_t>(r) * columns_ + c, i);
    }
  }
  double query(const Box& box, const std::vector<bool>& wanted, bool first_only) const {
    if (items_.empty()) return 0;
    const Span q = span(box);
    double hits = 0;
    for (int r = q.first_row; r <= q.last_row; ++r)
      for (int c = q.first_column; c <= q.last_column; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
        for (std::uint32_t k = first_[cell]; k < first_[cell + 1]; ++k) {
          const std::uint32_t i = items_[k];
          const Box& b = scenery_->boxes[i];
          if (!wanted[i] || !b.overlaps(box)) continue;
          // A box in several cells the query meets counts once: in the first of them.
          const Span s = span(b);
          if (c != std::max(s.first_column, q.first_column) ||
              r != std::max(s.first_row, q.first_row))
            continue;
          hits += 1;
          if (first_only) return hits;
        }
      }
    return hits;
  }

  const Scenery* scenery_;
  double left_ = 0, top_ = 0, scrolled_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> first_, items_;
};

// Every box the avatar's tests look for slides each frame, and its proxy is moved with it.
class MovingTree {
 public:
  explicit MovingTree(const Scenery& scenery) : start_(&scenery) { reset(); }
  void reset() {
    boxes_ = start_->boxes;
    tree_ = std::make_unique<b2DynamicTree>();
    proxies_.clear();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
      proxies_.push_back(tree_->CreateProxy(aabb_of(boxes_[i]), reinterpret_cast<void*>(i)));
  }
  double frame() {
    const Box& avatar = start_->avatar;
    benchmark::DoNotOptimize(query(*tree_, boxes_, start_->solid, avatar.moved(0, 1), true));
    const b2Vec2 displacement(-kScrollSpeed / kPixelsPerMeter, 0);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      boxes_[i] = boxes_[i].moved(-kScrollSpeed, 0);
      tree_->MoveProxy(proxies_[i], aabb_of(boxes_[i]), displacement);
    }
    return query(*tree_, boxes_, start_->contact, avatar, false);
  }

 private:
  const Scenery* start_;
  std::vector<Box> boxes_;
  std::unique_ptr<b2DynamicTree> tree_;
  std::vector<std::int32_t> proxies_;
};

template <class Rival>
void run_rival(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  const Scenery scenery(scene);
  Rival rival(scenery);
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
  state.counters["fps"] = per_second(1);
  state.counters["indexed"] = static_cast<double>(scenery.boxes.size());
  state.counters["contacts_per_frame"] = contacts / static_cast<double>(state.iterations());
}

template <class Rival>
void build_rival(benchmark::State& state) {
  const SyntheticScene scene(static_cast<int>(state.range(0)));
  const Scenery scenery(scene);
  for (auto _ : state) {
    Rival rival(scenery);
    benchmark::DoNotOptimize(&rival);
  }
  state.counters["indexed"] = static_cast<double>(scenery.boxes.size());
}

void BM_ContactsStaticTree(benchmark::State& state) {
  run_rival<StaticTree>(state);
}
void BM_ContactsStaticGrid(benchmark::State& state) {
  run_rival<StaticGrid>(state);
}
void BM_ContactsMovingTree(benchmark::State& state) {
  run_rival<MovingTree>(state);
}
void BM_ContactsBuildStaticTree(benchmark::State& state) {
  build_rival<StaticTree>(state);
}
void BM_ContactsBuildStaticGrid(benchmark::State& state) {
  build_rival<StaticGrid>(state);
}

void scene_sizes(benchmark::internal::Benchmark* b) {
  for (const int boxes : kSceneSizes) b->Arg(boxes);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ContactsStaticTree)->Apply(scene_sizes);
BENCHMARK(BM_ContactsStaticGrid)->Apply(scene_sizes);
BENCHMARK(BM_ContactsMovingTree)->Apply(scene_sizes);
BENCHMARK(BM_ContactsBuildStaticTree)->Apply(scene_sizes);
BENCHMARK(BM_ContactsBuildStaticGrid)->Apply(scene_sizes);

}  // namespace
}  // namespace ritmo::bench
