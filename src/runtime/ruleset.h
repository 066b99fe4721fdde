// The immutable description of a game: its kinds (data plus a table of handlers), images and
// sounds. A world points to one ruleset; many worlds can share it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ids.h"
#include "runtime/input.h"

namespace ritmo {

class World;
struct DrawList;

using Handler = void (*)(World&, InstanceId self);
using ContactHandler = void (*)(World&, InstanceId self, InstanceId other);
using DrawHandler = void (*)(const World&, InstanceId self, DrawList&);

struct InputBinding {
  Button button;
  Edge edge;
  bool over_instance;  // mouse only: the pointer must be over the instance's shape
  Handler handler;
};

struct KindDef {
  std::string name;
  bool solid = false;
  ImageId image = kNoImage;  // default image
  Box shape{0, 0, 32, 32};   // relative to the instance's position (its image's top-left)
  int depth = 0;             // drawn from high depth to low, like layers stacked towards the viewer
  Handler on_create = nullptr;
  Handler on_step = nullptr;
  Handler on_end_step = nullptr;
  Handler on_timer = nullptr;
  Handler on_room_start = nullptr;
  DrawHandler on_draw = nullptr;
  std::vector<InputBinding> inputs;
};

struct ImageDef {
  std::string name;
  int width = 32, height = 32;
  int frames = 1;
};

struct SoundDef {
  std::string name;
  int length_frames = 0;  // how long one play lasts, so that headless runs know when it ends
};

class Ruleset {
 public:
  KindId add_kind(KindDef def);
  ImageId add_image(ImageDef def);
  SoundId add_sound(SoundDef def);

  KindDef& kind(KindId k) { return kinds_[k]; }
  const KindDef& kind(KindId k) const { return kinds_[k]; }
  const ImageDef& image(ImageId i) const { return images_[i]; }
  const SoundDef& sound(SoundId s) const { return sounds_[s]; }
  // The room an instance of the kind at (x, y) takes up: the kind's shape moved there.
  Box box_at(KindId k, double x, double y) const { return kinds_[k].shape.moved(x, y); }
  std::size_t kind_count() const { return kinds_.size(); }
  std::size_t image_count() const { return images_.size(); }
  std::size_t sound_count() const { return sounds_.size(); }

  const KindDef* find_kind(std::string_view name, KindId* id = nullptr) const;
  std::optional<ImageId> find_image(std::string_view name) const;
  std::optional<SoundId> find_sound(std::string_view name) const;

  // One contact handler for an ordered pair of kinds; registering twice replaces the first.
  void on_contact(KindId self, KindId other, ContactHandler h);
  ContactHandler contact(KindId self, KindId other) const {
    return contacts_[static_cast<std::size_t>(self) * kMaxKinds + other];
  }
  const KindSet& contact_targets(KindId self) const { return targets_[self]; }
  bool has_contacts(KindId self) const { return targets_[self].any(); }
  const KindSet& solid_kinds() const { return solid_; }
  // Kinds that some contact handler, solid test or kind query may look for: the contact index
  // holds instances of these kinds only.
  const KindSet& indexed_kinds() const { return indexed_; }
  void index_kind(KindId k) { indexed_.set(k); }
  void set_solid(KindId k, bool solid);

  std::string first_room = "MENU_01";

 private:
  std::vector<KindDef> kinds_;
  std::vector<ImageDef> images_;
  std::vector<SoundDef> sounds_;
  std::vector<ContactHandler> contacts_ = std::vector<ContactHandler>(kMaxKinds * kMaxKinds);
  std::array<KindSet, kMaxKinds> targets_{};
  KindSet solid_, indexed_;
};

}  // namespace ritmo
