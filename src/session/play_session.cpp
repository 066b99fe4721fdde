/*
 * Steps one world with the player's or a script's input and keeps the last two drawn lists for
 * blending. After a step without a fault, follow_run reads the world's events and the avatar's
 * state to start, end or carry on a run, and in practice places checkpoints or puts the world back
 * to one. A run begins at a RoomStart event and, once over, is not followed until the next, so
 * restart_level only ends the run and asks the world for the restart.
 */
#include "session/play_session.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/game_rules.h"
#include "game/level_rooms.h"
#include "look/backgrounds.h"
#include "look/interpolation.h"

namespace ritmo {
namespace {

bool is_level(const RoomLibrary& rooms, const std::string& room) {
  std::string error;
  const RoomLayout* layout = rooms.find(room, &error);
  return is_level_room(room, layout && layout->marked_as_level);
}

bool pressed_the_button(const FrameInput& input) {
  return input[Button::Up].pressed || input[Button::Mouse].pressed;
}

}  // namespace

Box drawn_view() {
  // A few pixels more than the glide, for the rounding of the front ends' floats.
  constexpr double margin = kLongestGlide + 8;
  return {-margin, -margin, kViewWidth + margin, kViewHeight + margin};
}

PlaySession::PlaySession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed,
                         const RoomLayout& first)
    : world_(rules, &rooms, seed), clock_(1.0 / kFramesPerSecond, kMaxCatchUp), rooms_(&rooms) {
  world_.begin(first);
  world_.set_view(drawn_view());
  clock_.prime();
}

void PlaySession::play_script(InputScript script) {
  script_ = std::move(script);
  next_event_ = 0;
}

void PlaySession::step(bool draw) {
  ++steps_;
  news_ = {};
  // steps_ has already been raised, so a script's frame 1 meets the first step.
  apply_frame_events(script_, steps_, next_event_, input_);
  world_.step(input_.take_frame(), draw);
  if (!world_.fault().empty()) return;
  follow_run();
  if (draw) keep_drawing();
}

void PlaySession::keep_drawing() {
  previous_ = std::move(current_);
  current_ = world_.draw_list();
  // A new room has nothing to glide from.
  const std::vector<Event>& events = world_.events();
  const auto room_start = [](const Event& e) { return e.type == EventType::RoomStart; };
  if (std::any_of(events.begin(), events.end(), room_start)) previous_ = current_;
}

void PlaySession::shown(double blend, DrawList& out) const {
  interpolate(previous_, current_, blend, out);
}

// ---------------------------------------------------------------- runs

std::uint64_t PlaySession::run_frame() const {
  // The start frame counts as 1: a run begun in world frame 200 is at 11 in world frame 210.
  return run_.level.empty() ? 0 : world_.frame() - run_.start_frame + 1;
}

double PlaySession::run_percent_now() const {
  // run_frame() is 0 outside the levels and the subtraction would wrap, so callers check for a
  // level first.
  return run_percent(static_cast<double>(run_frame() - 1), run_.look.frames_to_go);
}

double PlaySession::run_share() const {
  return run_.level.empty() ? 0 : run_percent_now() / 100;
}

void PlaySession::follow_run() {
  bool won = false;
  for (const Event& e : world_.events()) {
    if (e.type == EventType::RoomStart) start_run(e.room);
    if (e.type == EventType::LevelComplete) won = true;
  }
  if (run_.level.empty() || run_.over) return;
  if (won) {
    news_.level_complete = true;
    end_run(100);
    return;
  }
  const RunLook look = look_at_run(world_);
  if (look.alive) {
    // Only a live avatar updates the look, so at death scrolled() and the percentage still use the
    // look of its last live frame.
    run_.look = look;
    if (pressed_the_button(world_.input())) run_.last_press = run_frame();
    if (practice_) place_checkpoint_if_due();
    return;
  }
  if (!look.dead) return;  // a rhythm section has taken the avatar away
  if (practice_) {
    return_to_checkpoint();
    return;
  }
  end_run(run_percent_now());
}

void PlaySession::start_run(const std::string& room) {
  // In practice the level restarting by itself is a death like any other.
  if (practice_ && !run_.over && room == run_.level && return_to_checkpoint()) return;
  checkpoints_.clear();
  practice_start_.reset();
  run_ = {};
  if (!is_level(*rooms_, room)) return;
  run_.level = room;
  run_.start_frame = world_.frame();
  run_.practised = practice_;
  run_.look = look_at_run(world_);
  // Set before mark_here() reads scrolled(), which then starts at 0.
  run_.start_end_x = run_.look.level_end_x;
  if (practice_)
    practice_start_ = Checkpoint{world_, mark_here()};
  else
    ++progress_[room].attempts;
}

void PlaySession::end_run(double percent) {
  run_.over = true;
  if (run_.practised) return;
  LevelProgress& p = progress_[run_.level];
  if (percent > p.best_percent) {
    p.best_percent = percent;
    news_.new_best = true;
  }
  if (percent == 100 && p.completed_in == 0) {
    p.completed_in = p.attempts;
    p.winning_frames = run_frame();
  }
}

bool PlaySession::restart_level() {
  if (run_.level.empty()) return false;
  // start_run does not take a run marked over back to a checkpoint, so the key gives a fresh run
  // even in practice.
  run_.over = true;
  world_.restart_room();
  return true;
}

// ---------------------------------------------------------------- practice

void PlaySession::set_practice(bool on) {
  if (on == practice_) return;
  practice_ = on;
  checkpoints_.clear();
  practice_start_.reset();
  if (!on || run_.level.empty() || run_.over) return;
  // Stays set if practice is turned off again, so this run can no longer set a best or count as a
  // win.
  run_.practised = true;
  if (run_.look.alive) practice_start_ = Checkpoint{world_, mark_here()};
}

bool PlaySession::place_checkpoint() {
  if (!practice_ || run_.level.empty() || run_.over || !look_at_run(world_).alive) return false;
  checkpoints_.place(world_, mark_here());
  run_.last_checkpoint = run_frame();
  news_.checkpoint_placed = true;
  return true;
}

bool PlaySession::remove_checkpoint() {
  return checkpoints_.remove_last();
}

void PlaySession::place_checkpoint_if_due() {
  const std::uint64_t now = run_frame();
  // last_checkpoint begins at 1, so with the avatar alive and no press after frame 51 the first
  // checkpoint comes at frame 61.
  if (now - run_.last_checkpoint < kAutoCheckpointFrames || now - run_.last_press < kQuietFrames)
    return;
  place_checkpoint();
}

// False when there is nowhere to go back to (practice began with the avatar dead): the level then
// restarts as it would.
bool PlaySession::return_to_checkpoint() {
  const Checkpoint* back =
      checkpoints_.empty() ? (practice_start_ ? &*practice_start_ : nullptr) : &checkpoints_.last();
  if (!back) return false;
  world_ = back->world;
  world_.forget_events();
  run_.look = look_at_run(world_);
  // The run frame goes back as well: an old press at frame 95 would lie ahead of frame 62, and the
  // unsigned difference would wrap.
  run_.last_press = 0;
  run_.last_checkpoint = back->mark.run_frame;
  news_.returned = true;
  // A mark at run frame 61 has 60 frames behind it, which is two seconds of music.
  news_.resume_frame = back->mark.run_frame - 1;
  news_.resume_seconds = static_cast<double>(news_.resume_frame) / kFramesPerSecond;
  // The same list twice, so that nothing glides from the place of death to the checkpoint.
  current_ = previous_ = world_.draw_list();
  return true;
}

}  // namespace ritmo
