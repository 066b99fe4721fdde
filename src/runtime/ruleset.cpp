/*
 * Fills the tables that describe a game and finds their entries by name. Ids are positions in the
 * vectors, so entries are only appended. Registering solids and contacts also marks the kinds that
 * the contact index must hold.
 */
#include "runtime/ruleset.h"

#include <cassert>

namespace ritmo {

KindId Ruleset::add_kind(KindDef def) {
  assert(kinds_.size() < kMaxKinds);
  const auto id = static_cast<KindId>(kinds_.size());
  const bool solid = def.solid;
  kinds_.push_back(std::move(def));
  // Runs after the push, since it writes to the kind through its id.
  set_solid(id, solid);
  return id;
}

ImageId Ruleset::add_image(ImageDef def) {
  images_.push_back(std::move(def));
  return static_cast<ImageId>(images_.size() - 1);
}

SoundId Ruleset::add_sound(SoundDef def) {
  sounds_.push_back(std::move(def));
  return static_cast<SoundId>(sounds_.size() - 1);
}

void Ruleset::set_solid(KindId k, bool solid) {
  kinds_[k].solid = solid;
  solid_.set(k, solid);
  // Clearing solid leaves the mark, because a contact handler or index_kind() may need it too.
  if (solid) indexed_.set(k);
}

const KindDef* Ruleset::find_kind(std::string_view name, KindId* id) const {
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].name == name) {
      if (id) *id = static_cast<KindId>(i);
      return &kinds_[i];
    }
  }
  return nullptr;
}

std::optional<ImageId> Ruleset::find_image(std::string_view name) const {
  for (std::size_t i = 0; i < images_.size(); ++i)
    if (images_[i].name == name) return static_cast<ImageId>(i);
  return std::nullopt;
}

std::optional<SoundId> Ruleset::find_sound(std::string_view name) const {
  for (std::size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].name == name) return static_cast<SoundId>(i);
  return std::nullopt;
}

void Ruleset::on_contact(KindId self, KindId other, ContactHandler h) {
  contacts_[static_cast<std::size_t>(self) * kMaxKinds + other] = h;
  // A null handler takes the pair out of the targets, while the kind stays indexed.
  targets_[self].set(other, h != nullptr);
  if (h) indexed_.set(other);
}

}  // namespace ritmo
