// The world of a running game: the instances of the current room, the frame loop that runs
// their handlers, and the shared state that belongs to the runtime (the look of the room, the
// playing sounds, the random generator, the global counter). A world is a value: copy it to
// keep a snapshot, compare two to check that runs agree.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/draw_list.h"
#include "runtime/draw_order.h"
#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/kind_roster.h"
#include "runtime/place_index.h"
#include "runtime/random.h"
#include "runtime/room_layout.h"
#include "runtime/ruleset.h"
#include "runtime/scroll_riders.h"
#include "runtime/view_index.h"

namespace ritmo {

class World {
 public:
  World(const Ruleset& rules, const RoomLibrary* rooms, std::uint64_t seed = 0);

  // --- Rooms. Every request takes effect when the frame ends; the rest of the frame runs.
  // Quitting wins over every other request; otherwise the first request of a frame wins.
  void begin(const RoomLayout& first_room);  // starts at the beginning of the next frame
  void go_to(const std::string& room);
  void restart_room();
  // The level is won: restarts the room as restart_room() does and, when that restart is the
  // one the frame ends with, tells the front ends so, once.
  void complete_level();
  void restart_game();  // from the ruleset's first room, as at launch
  void quit();

  // Runs one frame: timers, input, per-frame handlers, motion, contacts, end-of-frame handlers,
  // drawing (skipped when `draw` is false: nothing in the rules depends on it).
  void step(const FrameInput& input, bool draw = true);

  // Scenery rides its scroll group unless this is turned off, as for a reference run that moves
  // every instance itself each frame: the run is the same either way, only slower without.
  void ride_scroll_groups(bool on) { riders_.allow_groups(on); }

  std::uint64_t frame() const { return frame_; }
  // The input of the frame being run (between frames, of the last one).
  const FrameInput& input() const { return input_; }
  const std::string& room_name() const { return room_ ? room_->name : no_room_; }
  bool quitting() const { return quit_; }
  // A room that could not be found or read; the world stops stepping.
  const std::string& fault() const { return fault_; }

  // --- Instances. Keep ids, not references: a reference from at() or instances() holds until
  // the next create() or step(). Scenery that moves with the scroll group is brought up to date
  // when it is read, so reading a world writes to it: share a world between threads by copying
  // it (copies and the comparisons below only read).
  InstanceId create(KindId kind, double x, double y);
  void destroy(InstanceId id);
  bool exists(InstanceId id) const;
  Instance& at(InstanceId id) {
    Instance& in = held(id);
    if (in.lag_.riding) leave_group(in);
    return in;
  }
  const Instance& at(InstanceId id) const {
    Instance& in = held(id);
    catch_up(in);
    return in;
  }
  // Turns an instance into another kind in place: it keeps position, velocity, gravity, timer,
  // image state and variables and shows the new kind's image; no creation handler runs.
  void turn_into(InstanceId id, KindId kind);
  void set_position(InstanceId id, double x, double y);
  Box box_of(const Instance& in) const { return rules_->box_at(in.kind, in.x(), in.y()); }

  // Every live instance, in id order (destroyed ones are removed when the frame ends).
  const std::vector<Instance>& instances() const {
    riders_.catch_up_all(instances_, *rules_);
    return instances_;
  }
  std::size_t live_count() const;
  // How many instances the world holds, without bringing scenery up to date: between steps every
  // one of them is live (the destroyed ones go when the frame ends).
  std::size_t instance_count() const { return instances_.size(); }
  // Acting on every instance of a kind or a set of kinds that exists at this moment. `f` may
  // change, turn or destroy instances but must not create any.
  template <class F>
  void for_each(const KindSet& kinds, F&& f) {
    const std::size_t n = instances_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Instance& in = instances_[i];
      if (!in.alive || !kinds.test(in.kind)) continue;
      if (in.lag_.riding) leave_group(in);
      f(in);
    }
  }
  template <class F>
  void for_each(KindId kind, F&& f) {
    KindSet one;
    one.set(kind);
    for_each(one, f);
  }
  std::size_t count(KindId kind) const;
  // Reads every live instance of `kinds`, in id order, bringing only those up to date: cheaper
  // than instances() for a few kinds among much scenery, whose instances it does not look at.
  template <class F>
  void visit(const KindSet& kinds, F&& f) const {
    const auto read = [&](Instance& in) {
      if (!in.alive) return;
      catch_up(in);
      f(static_cast<const Instance&>(in));
    };
    if (roster_.for_each(kinds, [&](InstanceId id) { read(held(id)); })) return;
    for (std::size_t s = 0; s < kinds_.size(); ++s)
      if (kinds.test(kinds_[s])) read(instances_[s]);
  }

  // --- Place tests and contact motion.
  // True when the instance's shape moved by (dx, dy) overlaps no instance of a solid kind.
  bool place_free(InstanceId id, double dx, double dy) const;
  // True when the shape moved by (dx, dy) overlaps an instance of `other`.
  bool place_meeting(InstanceId id, double dx, double dy, KindId other) const;
  // Moves pixel by pixel along `direction`, by at most `max_distance`, stopping at the last
  // place before a solid kind; does not move when already touching one.
  void move_to_contact(InstanceId id, double direction, double max_distance);

  // --- Shared state of the runtime.
  double reloj = 0;  // the one global number of the game
  RoomLook& look() { return look_; }
  const RoomLook& look() const { return look_; }
  Random& random() { return random_; }
  const Ruleset& rules() const { return *rules_; }

  void play_sound(SoundId sound, bool loop);
  void stop_sound(SoundId sound);
  bool sound_playing(SoundId sound) const;
  void request_advert();
  std::uint64_t adverts_requested() const { return adverts_; }
  void puff(double x, double y, PuffSize size, Color color);

  const std::vector<Event>& events() const { return events_; }  // of the last frame
  // A snapshot put back in place of a later world has nothing new to tell.
  void forget_events() { events_.clear(); }
  const DrawList& draw_list() const { return draw_list_; }  // of the last drawn frame
  // The part of the room the front ends show, widened by as far as they glide a picture between
  // two steps: from now on drawing lists only the instances whose pictures reach into it, and
  // reads no others. A world without a view lists every instance.
  void set_view(const Box& view);
  // How an instance is drawn without a drawing handler of its own.
  Sprite default_sprite(const Instance& in) const;

  // Two worlds are equal when every part of the game's state is: instances, look, sounds,
  // random state, counters and pending room changes.
  bool same_state(const World& other) const;
  // Equal rooms: the same instances, look, random state and global counter, whatever happened
  // before the room started (frames counted, sounds, adverts).
  bool same_room(const World& other) const;
  // The same state but for what the instances of `unread` kinds hold: each needs only its id in the
  // same slot of the other, as any of those kinds. For kinds that nothing in the rules reads (drawn
  // only, or destroyed when touched), two such worlds go on alike in everything else.
  bool same_state_apart_from(const World& other, const KindSet& unread) const;

 private:
  enum class Pending { None, Layout, Room, Restart, GameRestart };
  struct PlayingSound {
    SoundId sound;
    std::uint64_t started;
    bool loop;
    friend bool operator==(const PlayingSound&, const PlayingSound&) = default;
  };

  void request(Pending what, const std::string& room, const RoomLayout* layout);
  void apply_pending();
  void start_layout(const RoomLayout& layout);
  void run_timers_and_gather_input();
  void run_input(const FrameInput& input);
  void run_input_phase(const FrameInput& input, Button button, Edge edge);
  void run_handlers(Handler KindDef::*which, std::uint8_t trait);
  void run_motion();
  void run_contacts();
  void draw();
  void draw_instance(const Instance& in, DrawList& out) const;
  Box drawn_reach(const Instance& in) const;  // where its pictures can reach
  bool may_reach_view(const Instance& in) const;
  bool reaches_view(const Sprite* first, const Sprite* end) const;
  void end_frame();
  PlaceIndex::Parts parts() const { return {instances_, slot_of_, riders_, *rules_}; }
  void note_changed(const Instance& in);
  std::size_t slot(InstanceId id) const { return slot_of_[id]; }
  // The instance of an id that has not gone, destroyed in this frame or not.
  Instance& held(InstanceId id) const {
    assert(id < slot_of_.size() && slot_of_[id] != kNoSlot);
    return instances_[slot_of_[id]];
  }

  // The scroll groups (see scroll_riders.h).
  void join_group(Instance& in, std::size_t group);
  void leave_group(Instance& in);
  void catch_up(Instance& in) const;
  bool same_instances(const World& other, const KindSet& unread) const;
  bool same_globals(const World& other) const;  // every part but the instances
  template <class F>
  void for_movers(std::uint8_t traits, F&& visit);  // movers of kinds with any of `traits`
  void remove_dead(std::uint32_t first, const KindSet& dead_kinds);

  const Ruleset* rules_;
  const RoomLibrary* rooms_;
  const RoomLayout* room_ = nullptr;
  std::string no_room_;
  std::uint64_t seed_;

  mutable std::vector<Instance> instances_;
  // Each slot's kind, beside the instances: a visit of many kinds reads these, not every
  // instance.
  std::vector<KindId> kinds_;
  std::vector<std::uint32_t> slot_of_;  // by id; kNoSlot when gone
  KindRoster roster_;                   // the ids that have a slot, by kind
  InstanceId next_id_ = 1;

  std::uint64_t frame_ = 0;
  RoomLook look_;
  Random random_;
  std::vector<PlayingSound> sounds_;
  std::vector<SmokePuff> puffs_;
  std::uint64_t adverts_ = 0;
  std::vector<Event> events_;
  FrameInput input_;

  Pending pending_ = Pending::None;
  std::string pending_room_;
  const RoomLayout* pending_layout_ = nullptr;
  bool quit_ = false;
  std::string fault_;

  InstanceId contact_owner_ = kNoInstance;  // whose contacts the contact step is running
  bool owner_changed_ = false;

  // What each kind does each frame, read from the ruleset when a room starts: the frame's passes
  // skip the kinds that have nothing to do in them without looking at their definitions.
  enum Trait : std::uint8_t {
    kSteps = 1,
    kEndSteps = 2,
    kTakesInput = 4,
    kHasContacts = 8,
    kEveryFrame = kSteps | kEndSteps | kTakesInput | kHasContacts,
    kAnyKind = 0xff,
  };
  std::array<std::uint8_t, kMaxKinds> traits_{};
  void read_traits();

  ScrollRiders riders_;

  mutable PlaceIndex places_;  // built by motion, or when a place is first asked for in a room
  std::vector<InstanceId> candidates_;
  std::vector<std::uint32_t> input_slots_;
  std::vector<KindId> kinds_at_input_;
  DrawOrder draw_order_;
  bool has_view_ = false;
  Box view_;
  ViewIndex seen_;  // told who joins a group only while there is a view
  std::vector<std::uint32_t> seen_slots_;
  mutable DrawList reach_scratch_;
  std::vector<InstanceId> dead_;
  DrawList draw_list_;
};

}  // namespace ritmo
