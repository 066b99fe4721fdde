// The game as a front end plays it, the desktop's window or the browser's page: one world
// stepped at the game's fixed rate, the player's input collected between steps, and the last two
// drawn steps' draw lists to show the moments between them. An input script, when given, is
// applied before each step exactly as the simulator applies it.
//
// The session also follows how the player is doing at the levels: attempts, best runs, wins,
// and practice, in which a death goes back at once to the last checkpoint instead of running
// its course.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "look/step_clock.h"
#include "runtime/world.h"
#include "session/checkpoints.h"
#include "session/level_progress.h"
#include "session/run_look.h"
#include "sim/input_script.h"

namespace ritmo {

// After a stall (a window dragged, a tab in the background) the game runs at most this many
// steps at once and lets the rest of the lost time go.
inline constexpr int kMaxCatchUp = 5;

// In practice a checkpoint is placed by itself after this many frames (two seconds) without
// one, once the avatar has been alive and left the button alone for kQuietFrames.
inline constexpr std::uint64_t kAutoCheckpointFrames = 60;
inline constexpr std::uint64_t kQuietFrames = 10;

// What the session's world draws: the view, and as far around it as a picture can glide into it
// between two steps.
Box drawn_view();

// What the last step brought that the front ends show or play.
struct SessionNews {
  bool level_complete = false;  // the level end was reached (in practice too)
  bool new_best = false;        // a run beat the level's best percentage
  bool checkpoint_placed = false;
  // A death in practice went back to a checkpoint: the music resumes this far into the run.
  bool returned = false;
  std::uint64_t resume_frame = 0;  // frames since the run's room started
  double resume_seconds = 0;
};

class PlaySession {
 public:
  // A new game that starts in `first`, with one step due at once. `rooms` must outlive it.
  PlaySession(const Ruleset& rules, const RoomLibrary& rooms, std::uint64_t seed,
              const RoomLayout& first);

  InputCollector& input() { return input_; }
  const InputCollector& input() const { return input_; }
  // Plays `script` from the next step on; its frames count the session's steps, from 1.
  void play_script(InputScript script);

  // Adds elapsed wall-clock time; returns how many steps are due now.
  int advance(double seconds) { return clock_.advance(seconds); }
  // How far the present moment lies past the last step, from 0 to 1.
  double blend() const { return clock_.blend(); }

  // Runs one step, drawn unless `draw` is false (nothing in the rules depends on it). A step
  // that is not drawn leaves the scene to show as it was.
  void step(bool draw = true);
  // The steps run, the one that found a fault included.
  std::uint64_t steps() const { return steps_; }
  const World& world() const { return world_; }

  // The scene `blend` of the way from the previous drawn step to the last one.
  void shown(double blend, DrawList& out) const;

  // --- How the player is doing.
  const Progress& progress() const { return progress_; }
  // Progress kept from an earlier game; the session counts on from it.
  void keep_progress(Progress kept) { progress_ = std::move(kept); }
  const SessionNews& news() const { return news_; }
  // The level room being played, or "" outside the levels.
  const std::string& level() const { return run_.level; }
  // The frame of the run the world is in, from 1 at the room's start.
  std::uint64_t run_frame() const;
  // How much of the run lies behind the avatar, from 0 to 1, measured as the best runs are.
  double run_share() const;
  // How far the level has scrolled since the run began, in pixels.
  double scrolled() const { return run_.start_end_x - run_.look.level_end_x; }
  // The restart key: starts the level room again, an attempt. False outside the levels.
  bool restart_level();

  // --- Practice.
  void set_practice(bool on);
  bool practice() const { return practice_; }
  // A checkpoint where the avatar is now; false unless practising a level with it alive.
  bool place_checkpoint();
  bool remove_checkpoint();  // the newest one
  std::vector<CheckpointMark> checkpoints() const { return checkpoints_.marks(); }

 private:
  struct Run {
    std::string level;              // "" outside the levels
    std::uint64_t start_frame = 0;  // the world's frame in which its room started
    bool over = false;              // won, died (outside practice) or restarted by the key
    bool practised = false;         // practice was on at some time: it sets no best
    RunLook look;                   // of the last frame
    double start_end_x = 0;
    std::uint64_t last_press = 0;  // the run frame of the last press of the avatar's button
    // The run frame of the last checkpoint placed or gone back to: removing one does not bring
    // the next one sooner.
    std::uint64_t last_checkpoint = 1;
  };

  void keep_drawing();
  void follow_run();
  void start_run(const std::string& room);
  void end_run(double percent);
  // The share of the run so far, in percent, as a run that ended now would count it.
  double run_percent_now() const;
  bool return_to_checkpoint();
  void place_checkpoint_if_due();
  CheckpointMark mark_here() const { return {run_frame(), scrolled()}; }

  World world_;
  InputCollector input_;
  StepClock clock_;
  InputScript script_;
  std::size_t next_event_ = 0;
  std::uint64_t steps_ = 0;
  DrawList previous_, current_;

  const RoomLibrary* rooms_;
  Progress progress_;
  SessionNews news_;
  Run run_;
  bool practice_ = false;
  Checkpoints checkpoints_;
  // A practice run goes back here when it dies before its first checkpoint.
  std::optional<Checkpoint> practice_start_;
};

}  // namespace ritmo
