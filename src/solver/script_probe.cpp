#include "solver/script_probe.h"

#include <algorithm>
#include <cassert>

#include "solver/unread_kinds.h"

namespace ritmo {

ScriptProbe::ScriptProbe(const World& start, const KeyScript& script, std::uint64_t frame_limit)
    : script_(script), frame_limit_(frame_limit), first_frame_(start.frame()) {
  kept_.push_back(std::make_shared<const World>(start));
  run_from(start, nullptr, 0);
}

ScriptProbe::ScriptProbe(const ScriptProbe& earlier, const KeyScript& script, std::uint64_t first,
                         std::uint64_t last)
    : ScriptProbe(earlier) {
  script_ = script;
  frames_ = 0;
  // A run over before the scripts part is the earlier run itself.
  if (first > earlier.end_frame_) return;
  kept_.resize(kept_before(first) + 1);
  verdict_ = Verdict::Running;
  run_from(*kept_.back(), &earlier, last);
}

void ScriptProbe::run_from(World world, const ScriptProbe* earlier, std::uint64_t last) {
  ScriptCursor cursor(script_, world.frame(), keys_down_after(script_, world.frame()));
  while (verdict_ == Verdict::Running) {
    world.step(cursor.next(world.frame() + 1), /*draw=*/false);
    ++frames_;
    verdict_ = judge_frame(world, scan_world(world), frame_limit_);
    if ((world.frame() - first_frame_) % kKeepEvery != 0) continue;
    const std::size_t index = kept_.size();
    // Past the last difference the keys agree, so once the runs meet again they stay together:
    // the rest is the earlier run's, though not its last frame, which it judged on its own. They
    // meet apart from what nothing reads, so the copies shared may hold other trails than this
    // run would: nothing that plays on from them can tell.
    if (verdict_ == Verdict::Running && earlier && world.frame() >= last &&
        index + 1 < earlier->kept_.size() &&
        world.same_state_apart_from(*earlier->kept_[index], unread_kinds())) {
      kept_.insert(kept_.end(), earlier->kept_.begin() + static_cast<std::ptrdiff_t>(index),
                   earlier->kept_.end());
      verdict_ = earlier->verdict_;
      end_frame_ = earlier->end_frame_;
      return;
    }
    kept_.push_back(std::make_shared<const World>(world));
  }
  end_frame_ = world.frame();
}

std::size_t ScriptProbe::kept_before(std::uint64_t frame) const {
  const std::uint64_t depth = frame > first_frame_ + 1 ? frame - 1 - first_frame_ : 0;
  return std::min<std::size_t>(depth / kKeepEvery, kept_.size() - 1);
}

void ScriptProbe::world_after(std::uint64_t frame, World& out, std::uint64_t& frames) const {
  const std::uint64_t depth = frame - first_frame_;
  out = *kept_[std::min<std::size_t>(depth / kKeepEvery, kept_.size() - 1)];
  ScriptCursor cursor(script_, out.frame(), keys_down_after(script_, out.frame()));
  for (; out.frame() < frame; ++frames) out.step(cursor.next(out.frame() + 1), /*draw=*/false);
}

void VariantRun::push(std::size_t index, const World& w) {
  if (count_ == kMostKept) return;
  if (count_ == 0) first_ = index;
  assert(index == first_ + count_);
  if (count_ < worlds_.size())
    worlds_[count_] = w;
  else
    worlds_.push_back(w);
  ++count_;
}

bool ScriptProbe::variant_beats(const KeyScript& variant, std::uint64_t first, std::uint64_t last,
                                World& scratch, std::uint64_t& frames, const VariantRun* beside,
                                VariantRun* record) const {
  const std::size_t from = kept_before(first);
  scratch = *kept_[from];
  if (record) record->clear();
  ScriptCursor cursor(variant, scratch.frame(), keys_down_after(variant, scratch.frame()));
  while (true) {
    scratch.step(cursor.next(scratch.frame() + 1), /*draw=*/false);
    ++frames;
    const Verdict verdict = judge_frame(scratch, scan_world(scratch), frame_limit_);
    if (verdict != Verdict::Running) return verdict == Verdict::Beaten;
    const std::uint64_t depth = scratch.frame() - first_frame_;
    if (depth % kKeepEvery != 0) continue;
    const std::size_t index = depth / kKeepEvery;
    // Past the last difference the keys agree, so the same state, apart from what nothing reads,
    // means the same ending.
    if (scratch.frame() < last) continue;
    if (index < kept_.size() && scratch.same_state_apart_from(*kept_[index], unread_kinds()))
      return beats();
    // A later variant that meets this run here would have met the script's run: what is kept
    // for it begins where the two runs still differ.
    if (record) record->push(index, scratch);
    const World* other = beside ? beside->at(index) : nullptr;
    if (other && scratch.same_state_apart_from(*other, unread_kinds())) {
      // The rest of this run is the other's: keep it too, for the next variant.
      if (record)
        for (std::size_t i = index + 1; const World* next = beside->at(i); ++i)
          record->push(i, *next);
      return true;
    }
  }
}

}  // namespace ritmo
