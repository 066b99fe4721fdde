#include "runtime/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "text/quoted_text.h"

namespace ritmo {
namespace {
// Instances compared at once where two worlds are stored alike.
constexpr std::size_t kCompareBlock = 64;

// Every start of a room draws the same random numbers, so that each attempt at a level is the
// same level and a restart brings back exactly the room's first frame.
std::uint64_t room_seed(std::uint64_t seed, const std::string& room) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
  for (unsigned char c : room) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}
}  // namespace

World::World(const Ruleset& rules, const RoomLibrary* rooms, std::uint64_t seed)
    : rules_(&rules), rooms_(rooms), seed_(seed), random_(seed) {
  slot_of_.assign(1, kNoSlot);
  read_traits();
}

void World::read_traits() {
  traits_.fill(0);
  for (std::size_t k = 0; k < rules_->kind_count(); ++k) {
    const KindDef& def = rules_->kind(static_cast<KindId>(k));
    traits_[k] = static_cast<std::uint8_t>(
        (def.on_step ? kSteps : 0) | (def.on_end_step ? kEndSteps : 0) |
        (def.inputs.empty() ? 0 : kTakesInput) |
        (rules_->has_contacts(static_cast<KindId>(k)) ? kHasContacts : 0));
  }
}

// ---------------------------------------------------------------- rooms

void World::request(Pending what, const std::string& room, const RoomLayout* layout) {
  if (pending_ != Pending::None) return;
  pending_ = what;
  pending_room_ = room;
  pending_layout_ = layout;
}

void World::begin(const RoomLayout& first_room) {
  pending_ = Pending::None;
  request(Pending::Layout, first_room.name, &first_room);
}
void World::go_to(const std::string& room) {
  request(Pending::Room, room, nullptr);
}
void World::restart_room() {
  request(Pending::Restart, {}, nullptr);
}
void World::complete_level() {
  if (pending_ == Pending::None)
    events_.push_back({EventType::LevelComplete, 0, false, room_name()});
  restart_room();
}
void World::restart_game() {
  request(Pending::GameRestart, rules_->first_room, nullptr);
}
void World::quit() {
  quit_ = true;
}

void World::apply_pending() {
  const Pending what = pending_;
  pending_ = Pending::None;
  const RoomLayout* layout = nullptr;
  switch (what) {
    case Pending::None:
      return;
    case Pending::Layout:
      layout = pending_layout_;
      break;
    case Pending::Restart:
      layout = room_;
      break;
    case Pending::Room:
    case Pending::GameRestart: {
      std::string error = "no room library";
      layout = rooms_ ? rooms_->find(pending_room_, &error) : nullptr;
      if (!layout) {
        fault_ = "cannot go to room " + quoted_text(pending_room_) + ": " + error;
        return;
      }
      break;
    }
  }
  if (layout) start_layout(*layout);
}

void World::start_layout(const RoomLayout& layout) {
  room_ = &layout;
  read_traits();
  random_.restart(room_seed(seed_, layout.name));
  instances_.clear();
  kinds_.clear();
  slot_of_.assign(1, kNoSlot);
  roster_.start_room(rules_->kind_count());
  next_id_ = 1;
  puffs_.clear();
  look_ = layout.look;
  // Room enough from the start that a frame does not allocate once the level is under way.
  const std::size_t n = layout.placements.size() + 64;
  riders_.start_room(n);
  places_.start_room(n);
  seen_.start_room();
  candidates_.reserve(n);
  dead_.reserve(n);
  events_.push_back({EventType::RoomStart, 0, false, layout.name});
  for (const Placement& p : layout.placements) create(p.kind, p.x, p.y);
  run_handlers(&KindDef::on_room_start, kAnyKind);
}

// ---------------------------------------------------------------- instances

InstanceId World::create(KindId kind, double x, double y) {
  Instance in;
  in.id = next_id_++;
  in.kind = kind;
  in.x_ = in.xprev_ = x;
  in.y_ = in.yprev_ = y;
  in.look.image = rules_->kind(kind).image;
  slot_of_.push_back(static_cast<std::uint32_t>(instances_.size()));
  instances_.push_back(in);
  roster_.add(in.id, kind);
  kinds_.push_back(kind);
  riders_.add_mover(static_cast<std::uint32_t>(instances_.size() - 1));
  note_changed(instances_.back());
  if (Handler h = rules_->kind(kind).on_create) h(*this, in.id);
  return in.id;
}

bool World::exists(InstanceId id) const {
  return id < slot_of_.size() && slot_of_[id] != kNoSlot && instances_[slot_of_[id]].alive;
}

void World::destroy(InstanceId id) {
  if (!exists(id)) return;
  at(id).alive = false;
}

// ---------------------------------------------------------------- the scroll groups

void World::join_group(Instance& in, std::size_t g) {
  riders_.join(in, g);
  places_.rider_joined(in, g, *rules_);
  if (has_view_) seen_.rider_joined(in.id, g);
}

void World::leave_group(Instance& in) {
  places_.rider_left(in.lag_.group);
  riders_.leave(in, static_cast<std::uint32_t>(&in - instances_.data()), *rules_);
}

void World::catch_up(Instance& in) const {
  riders_.catch_up(in, *rules_);
}

bool World::same_instances(const World& o, const KindSet& unread) const {
  if (instances_.size() != o.instances_.size()) return false;
  const auto same_at = [&](std::size_t i) {
    const Instance &a = instances_[i], &b = o.instances_[i];
    if (unread.test(a.kind)) return a.id == b.id && unread.test(b.kind) && a.alive == b.alive;
    return riders_.same_read(a, o.riders_, b, *rules_);
  };
  // Worlds that part differ almost always in what moves on its own, or in what it left behind
  // lately, which has the newest ids: looking there first, a comparison that fails seldom walks
  // the scenery of the whole room.
  for (std::uint32_t s : riders_.movers())
    if (s < instances_.size() && !same_at(s)) return false;
  // Most of a room is scenery that neither world has touched since they parted: where whole runs
  // of instances are stored alike, a block compare settles them, and only the runs that differ
  // are compared instance by instance.
  const std::size_t block = riders_.stored_alike_reads_alike(o.riders_) ? kCompareBlock : 1;
  for (std::size_t end = instances_.size(); end > 0;) {
    const std::size_t begin = end > block ? end - block : 0;
    if (block == 1 ||
        !ScrollRiders::same_bytes(&instances_[begin], &o.instances_[begin], end - begin))
      for (std::size_t i = end; i-- > begin;)
        if (!same_at(i)) return false;
    end = begin;
  }
  return true;
}

// Visits, in slot order (which is id order), every live mover that was there when the pass began,
// including riders that leave the group during the pass while the pass has not reached them yet:
// exactly the instances that a visit of every instance would find something to do for. The kind
// column picks them, so that a pass for a few kinds does not read the other movers themselves.
template <class F>
void World::for_movers(std::uint8_t traits, F&& visit) {
  const std::size_t n = instances_.size();
  std::uint32_t s = 0;
  for (ScrollRiders::Walk walk = riders_.start_walk(); riders_.walk_on(walk, s);) {
    if (s >= n || (traits != kAnyKind && !(traits_[kinds_[s]] & traits))) continue;
    if (instances_[s].alive) visit(s);
  }
}

void World::turn_into(InstanceId id, KindId kind) {
  Instance& in = at(id);
  if (in.kind == kind) return;
  roster_.turned(id, in.kind, kind);
  in.kind = kind;
  kinds_[slot(id)] = kind;
  in.look.image = rules_->kind(kind).image;
  note_changed(in);
}

void World::set_position(InstanceId id, double x, double y) {
  Instance& in = at(id);
  in.x_ = x;
  in.y_ = y;
  note_changed(in);
}

void World::note_changed(const Instance& in) {
  if (in.id == contact_owner_) owner_changed_ = true;
  places_.note_changed(in, *rules_);
}

std::size_t World::live_count() const {
  return static_cast<std::size_t>(std::count_if(instances_.begin(), instances_.end(),
                                                [](const Instance& i) { return i.alive; }));
}

std::size_t World::count(KindId kind) const {
  return static_cast<std::size_t>(
      std::count_if(instances_.begin(), instances_.end(),
                    [kind](const Instance& i) { return i.alive && i.kind == kind; }));
}

// ---------------------------------------------------------------- place tests

bool World::place_free(InstanceId id, double dx, double dy) const {
  return !places_.any_overlap(parts(), box_of(at(id)).moved(dx, dy), rules_->solid_kinds(), id);
}

bool World::place_meeting(InstanceId id, double dx, double dy, KindId other) const {
  KindSet one;
  one.set(other);
  return places_.any_overlap(parts(), box_of(at(id)).moved(dx, dy), one, id);
}

void World::move_to_contact(InstanceId id, double direction, double max_distance) {
  if (!place_free(id, 0, 0)) return;
  const Heading u = heading(direction);
  double moved = 0;
  for (int step = 1; step <= max_distance; ++step) {
    if (!place_free(id, u.dx * step, u.dy * step)) break;
    moved = step;
  }
  if (moved > 0) {
    const Instance& in = at(id);
    set_position(id, in.x() + u.dx * moved, in.y() + u.dy * moved);
  }
}

// ---------------------------------------------------------------- runtime services

void World::play_sound(SoundId sound, bool loop) {
  sounds_.push_back({sound, frame_, loop});
  events_.push_back({EventType::SoundPlay, sound, loop, {}});
}

void World::stop_sound(SoundId sound) {
  std::erase_if(sounds_, [sound](const PlayingSound& p) { return p.sound == sound; });
  events_.push_back({EventType::SoundStop, sound, false, {}});
}

bool World::sound_playing(SoundId sound) const {
  const auto length = static_cast<std::uint64_t>(rules_->sound(sound).length_frames);
  return std::any_of(sounds_.begin(), sounds_.end(), [&](const PlayingSound& p) {
    return p.sound == sound && (p.loop || frame_ - p.started < length);
  });
}

void World::request_advert() {
  ++adverts_;
  events_.push_back({EventType::Advert, 0, false, {}});
}

void World::puff(double x, double y, PuffSize size, Color color) {
  puffs_.push_back({x, y, size, color, 0});
}

// ---------------------------------------------------------------- the frame

void World::step(const FrameInput& input, bool draw_frame) {
  events_.clear();
  if (quit_ || !fault_.empty()) return;
  apply_pending();
  if (!fault_.empty() || !room_) return;
  ++frame_;
  input_ = input;
  run_timers_and_gather_input();
  run_input(input);
  run_handlers(&KindDef::on_step, kSteps);
  run_motion();
  run_contacts();
  run_handlers(&KindDef::on_end_step, kEndSteps);
  if (draw_frame) draw();
  end_frame();
}

// Who takes input is read after every timer has run. A timer's handler can change that for movers
// the pass has gone by, so only a pass in which none ran keeps what it gathered on the way.
void World::run_timers_and_gather_input() {
  const auto gather = [this](std::uint32_t s) {
    input_slots_.push_back(s);
    kinds_at_input_.push_back(kinds_[s]);
  };
  input_slots_.clear();
  kinds_at_input_.clear();
  bool ran = false;
  for_movers(kAnyKind, [&](std::uint32_t s) {
    Instance& in = instances_[s];
    if (in.timer > 0 && --in.timer == 0) {
      in.timer = -1;
      if (Handler h = rules_->kind(in.kind).on_timer) {
        h(*this, in.id);
        ran = true;
      }
    }
    if (traits_[kinds_[s]] & kTakesInput) gather(s);
  });
  if (!ran) return;
  input_slots_.clear();
  kinds_at_input_.clear();
  for_movers(kTakesInput, gather);
}

void World::run_input(const FrameInput& input) {
  // Only instances whose kind has input handlers take part; an instance that turns into another
  // kind during this step runs no more input handlers until the next frame.
  if (input_slots_.empty()) return;
  for (Edge edge : {Edge::Held, Edge::Pressed, Edge::Released})
    for (std::size_t b = 0; b + 1 < kButtonCount; ++b)
      run_input_phase(input, static_cast<Button>(b), edge);
  for (Edge edge : {Edge::Held, Edge::Pressed, Edge::Released})
    run_input_phase(input, Button::Mouse, edge);
}

void World::run_input_phase(const FrameInput& input, Button button, Edge edge) {
  if (!input[button].at(edge)) return;
  for (std::size_t k = 0; k < input_slots_.size(); ++k) {
    const std::uint32_t s = input_slots_[k];
    const KindId kind = kinds_at_input_[k];
    for (const InputBinding& b : rules_->kind(kind).inputs) {
      const Instance& in = instances_[s];
      if (!in.alive || in.kind != kind) break;
      if (b.button != button || b.edge != edge) continue;
      if (b.over_instance && !box_of(in).contains(input.mouse_x, input.mouse_y)) continue;
      b.handler(*this, in.id);
    }
  }
}

void World::run_handlers(Handler KindDef::*which, std::uint8_t trait) {
  for_movers(trait, [this, which](std::uint32_t s) {
    if (Handler h = rules_->kind(instances_[s].kind).*which) h(*this, instances_[s].id);
  });
}

void World::run_motion() {
  riders_.count_move();
  for (std::size_t g = 0; g < kScrollGroups; ++g) {
    if (!riders_.too_old(g)) continue;
    for (Instance& in : instances_)
      if (in.alive && in.lag_.riding && in.lag_.group == g) leave_group(in);
  }
  // The contact index of movers is built in the same pass, as motion leaves each of them.
  places_.begin_movers();
  const auto stays = [this](const Instance& in) {
    places_.mover(in, *rules_);
    return true;
  };
  riders_.sift_movers([&](std::uint32_t s) {
    Instance& in = instances_[s];
    if (!in.alive) return true;
    in.xprev_ = in.x_;
    in.yprev_ = in.y_;
    if (in.gravity != 0) {
      const Heading g = heading(in.gravity_direction);
      in.hspeed += g.dx * in.gravity;
      in.vspeed += g.dy * in.gravity;
      in.remember_direction();
    }
    in.x_ += in.hspeed;
    in.y_ += in.vspeed;
    if (traits_[in.kind] & kEveryFrame) return stays(in);
    const std::size_t g = riders_.group_for(in, *rules_);
    if (g == kScrollGroups) return stays(in);
    join_group(in, g);
    return false;
  });
  places_.finish_movers(parts());
}

void World::run_contacts() {
  const std::size_t n = instances_.size();  // instances made in this step take part from the next
  std::vector<InstanceId>& candidates = candidates_;
  for_movers(kHasContacts, [&](std::uint32_t s) {
    const InstanceId self = instances_[s].id;
    contact_owner_ = self;
    owner_changed_ = true;
    InstanceId after = 0;  // pairs run in id order, one at a time
    KindId kind = 0;
    std::size_t c = 0;
    while (exists(self)) {
      Instance& me = at(self);
      if (owner_changed_) {
        // First look, or an earlier pair moved or turned it: find candidates where it is now,
        // as the kind it is now.
        owner_changed_ = false;
        kind = me.kind;
        candidates.clear();
        c = 0;
        if (rules_->has_contacts(kind))
          places_.find_candidates(parts(), box_of(me), rules_->contact_targets(kind), candidates);
      }
      if (c == candidates.size()) break;
      const InstanceId other = candidates[c++];
      if (other <= after || other == self || !exists(other) || slot(other) >= n) continue;
      const Instance& them = std::as_const(*this).at(other);
      const ContactHandler h = rules_->contact(kind, them.kind);
      if (!h || !box_of(me).overlaps(box_of(them))) continue;
      after = other;
      if (rules_->kind(them.kind).solid) set_position(self, me.xprev_, me.yprev_);
      h(*this, self, other);
    }
  });
  contact_owner_ = kNoInstance;
}

void World::end_frame() {
  // Animation advances after drawing, so that an image set in this frame was drawn at frame 0.
  // The same pass finds the dead, which are movers all (destroying goes through a write, which
  // takes an instance out of its group).
  riders_.count_tick();
  dead_.clear();
  std::uint32_t first_dead = kNoSlot;
  KindSet dead_kinds;
  for (std::uint32_t s : riders_.movers()) {
    Instance& in = instances_[s];
    if (!in.alive) {
      dead_.push_back(in.id);
      dead_kinds.set(in.kind);
      first_dead = std::min(first_dead, s);
      continue;
    }
    if (in.look.image == kNoImage) continue;
    const int frames = rules_->image(in.look.image).frames;
    if (frames <= 1) {
      in.look.index = 0;
      continue;
    }
    in.look.index = next_frame_index(in.look.index, in.look.speed, frames);
  }
  for (SmokePuff& p : puffs_) ++p.age;
  std::erase_if(puffs_, [](const SmokePuff& p) { return p.age >= kSmokePuffLifetime; });

  remove_dead(first_dead, dead_kinds);
  if (quit_)
    events_.push_back({EventType::Quit, 0, false, {}});
  else if (pending_ == Pending::GameRestart)
    events_.push_back({EventType::GameRestart, 0, false, {}});
}

// The dead are dead_, the first of them at slot `first`, of `dead_kinds`.
void World::remove_dead(std::uint32_t first, const KindSet& dead_kinds) {
  if (dead_.empty()) return;
  for (std::size_t k = 0; k < rules_->kind_count(); ++k)
    if (dead_kinds.test(k))
      roster_.drop(static_cast<KindId>(k), [this](InstanceId id) { return !held(id).alive; });
  // The movers' slots move with the instances: held as ids across the compaction.
  riders_.sift_movers([this](std::uint32_t s) { return instances_[s].alive; });
  riders_.renumber_movers([this](std::uint32_t s) { return instances_[s].id; });
  instances_.erase(std::remove_if(instances_.begin() + first, instances_.end(),
                                  [](const Instance& i) { return !i.alive; }),
                   instances_.end());
  kinds_.resize(instances_.size());
  for (InstanceId id : dead_) slot_of_[id] = kNoSlot;
  for (std::uint32_t s = first; s < instances_.size(); ++s) {
    slot_of_[instances_[s].id] = s;
    kinds_[s] = instances_[s].kind;
  }
  riders_.renumber_movers([this](std::uint32_t id) { return slot_of_[id]; });
}

// The instances come last: the other parts cost little to compare and tell most worlds apart.
bool World::same_room(const World& o) const {
  return rules_ == o.rules_ && room_ == o.room_ && next_id_ == o.next_id_ && look_ == o.look_ &&
         random_ == o.random_ && puffs_ == o.puffs_ && reloj == o.reloj &&
         same_instances(o, KindSet{});
}

bool World::same_globals(const World& o) const {
  return rules_ == o.rules_ && room_ == o.room_ && next_id_ == o.next_id_ && frame_ == o.frame_ &&
         look_ == o.look_ && random_ == o.random_ && sounds_ == o.sounds_ && puffs_ == o.puffs_ &&
         adverts_ == o.adverts_ && reloj == o.reloj && pending_ == o.pending_ &&
         pending_room_ == o.pending_room_ && quit_ == o.quit_ && fault_ == o.fault_;
}

bool World::same_state(const World& o) const {
  return same_globals(o) && same_instances(o, KindSet{});
}

bool World::same_state_apart_from(const World& o, const KindSet& unread) const {
  return same_globals(o) && same_instances(o, unread);
}

}  // namespace ritmo
