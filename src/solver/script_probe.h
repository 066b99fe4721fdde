// A script's own run through a level, kept every few frames, to try variants of the script
// quickly: a variant replays from the copy just before its first difference, and stops early
// once its run is the script's run again, apart from the kinds that nothing reads
// (unread_kinds.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/world.h"
#include "solver/key_script.h"
#include "solver/level_watch.h"

namespace ritmo {

// A variant's run that beat the level, kept like the script's own run, so that a later variant
// can stop once it meets it. Its storage is reused from one variant to the next. Only what a
// later variant compares with is kept: the worlds past the last difference that are not the
// script's own run again, and only the first of them: runs that meet do so soon after they
// part, and a whole run of a long level for every thread is more memory than a machine has.
class VariantRun {
 private:
  friend class ScriptProbe;
  static constexpr std::size_t kMostKept = 32;
  std::size_t first_ = 0;  // the index, in kept depths, of worlds_[0]
  std::size_t count_ = 0;  // how many of worlds_ belong to the run
  std::vector<World> worlds_;
  void clear() { count_ = 0; }
  // The world at kept depth `index`, the one after the last pushed.
  void push(std::size_t index, const World& w);
  const World* at(std::size_t index) const {
    return index >= first_ && index - first_ < count_ ? &worlds_[index - first_] : nullptr;
  }
};

class ScriptProbe {
 public:
  ScriptProbe(const World& start, const KeyScript& script, std::uint64_t frame_limit);
  // The run of `script`, which plays like `earlier`'s script before frame `first` and holds the
  // same keys once the events of frame `last` are applied: it simulates only from the copy kept
  // before `first` until the runs meet again, and shares the earlier run's copies beyond.
  ScriptProbe(const ScriptProbe& earlier, const KeyScript& script, std::uint64_t first,
              std::uint64_t last);

  const KeyScript& script() const { return script_; }
  // How the script's own run ended, and in which frame.
  Verdict verdict() const { return verdict_; }
  std::uint64_t end_frame() const { return end_frame_; }
  bool beats() const { return verdict_ == Verdict::Beaten; }
  // Frames simulated to make this probe (not those of the copies it shares).
  std::uint64_t frames() const { return frames_; }

  // Makes `out` the script's world once frame `frame` has run (from the level's start up to its
  // end frame), replayed from the copy kept just before; `frames` counts the frames simulated.
  // A world to reuse keeps its storage.
  void world_after(std::uint64_t frame, World& out, std::uint64_t& frames) const;

  // Whether `variant` beats the level. It must play like the script before frame `first` and
  // hold the same keys as the script once the events of frame `last` are applied. `scratch`
  // is a world to reuse; `frames` counts the frames simulated. `beside`, when given, is the run
  // of another variant that beat the level and holds the same keys as this one from frame
  // `last` on; `record`, when given, receives this variant's run if it beats the level.
  bool variant_beats(const KeyScript& variant, std::uint64_t first, std::uint64_t last,
                     World& scratch, std::uint64_t& frames, const VariantRun* beside = nullptr,
                     VariantRun* record = nullptr) const;

 private:
  // About every half second: a copy of a large level costs several frames, and fewer copies keep
  // the runs of many variants in less memory than they would take every few frames.
  static constexpr std::uint64_t kKeepEvery = 16;
  // The index of the deepest kept world before frame `frame`.
  std::size_t kept_before(std::uint64_t frame) const;
  // Runs the script on from `world`, the last kept copy, to the run's end or until it meets
  // `earlier`'s run (when given) after frame `last`.
  void run_from(World world, const ScriptProbe* earlier, std::uint64_t last);

  KeyScript script_;
  std::uint64_t frame_limit_, first_frame_;
  // The script's world at depths 0, kKeepEvery, 2 kKeepEvery...; never changed once kept, so
  // the probes of scripts that start alike share them.
  std::vector<std::shared_ptr<const World>> kept_;
  Verdict verdict_ = Verdict::Running;
  std::uint64_t end_frame_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace ritmo
