#include "desktop/play_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "desktop/calibration.h"
#include "desktop/key_map.h"
#include "desktop/music_timeline.h"
#include "desktop/overlays.h"
#include "desktop/pause_menu.h"
#include "desktop/room_captions.h"
#include "desktop/scene_renderer.h"
#include "desktop/text_painter.h"
#include "desktop/track_tempos.h"
#include "files/progress_file.h"
#include "game/game_rules.h"
#include "kinds/kinds.h"
#include "look/menu_focus.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

constexpr double kStepSeconds = 1.0 / kFramesPerSecond;
constexpr std::string_view kInfoRoom = "MENU_INFO";
// Without vertical sync, frames are paced to about this rate rather than spinning a core.
constexpr double kUnsyncedFrameSeconds = 1.0 / 144;
// A window nobody can see waits for events this long at a time, so that a signal to quit is
// still heard promptly.
constexpr int kHiddenWaitMs = 250;

// The avatar's column, from which a checkpoint's marker is placed back along the level.
constexpr double kAvatarX = 320;
// How long a finish and a new best stay over the level.
constexpr std::uint64_t kFinishShownSteps = 75, kNewBestShownSteps = 45;
// The pause screen turns a volume by this many percent at a time.
constexpr int kVolumeTurn = 10;
// The music's offset turns by this many milliseconds at a time, as far as the limit either way.
constexpr int kOffsetTurnMs = 5, kOffsetLimitMs = 250;
// The music's drift is told this long after the music was put back in step, once the mixer has
// had time to play on from where it was put.
constexpr std::uint64_t kDriftToldAfterSteps = 15;
// The music is put back once it has drifted this far from the world, well inside a frame; with
// a large buffer, once it is this much past the buffer's own jitter.
constexpr double kDriftLimitSeconds = 0.6 * kStepSeconds, kDriftJitterSeconds = 0.005;

class PlayLoop {
 public:
  PlayLoop(const Ruleset& rules, const RoomLibrary& rooms, const RoomLayout& first, PlayDevices& d)
      : rules_(rules),
        rooms_(rooms),
        session_(rules, rooms, std::random_device{}(), first),
        d_(d),
        text_(d.renderer, d.fonts),
        scene_(d.renderer, d.art) {
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(d.renderer, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (!d.progress_file.empty()) {
      session_.keep_progress(load_progress(d.progress_file, std::cerr));
      saved_ = session_.progress();
      offset_ms_ = std::clamp(load_audio_offset(d.progress_file).value_or(0), -kOffsetLimitMs,
                              kOffsetLimitMs);
      saved_offset_ms_ = offset_ms_;
    }
    if (d.script) session_.play_script(*d.script);
    if (d.start) start_part_way(first, *d.start);
    apply_volumes();
    if (d.sound.is_open())
      say("audio buffer " + std::to_string(d.sound.buffer_frames()) + " frames at " +
          std::to_string(kSampleRate) + " Hz, output latency about " +
          std::to_string(std::lround(d.sound.output_latency_seconds() * 1000)) + " ms (" +
          SDL_GetCurrentAudioDriver() + ")");
  }

  int run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    double fps_window = 0;
    int fps_frames = 0;
    bool was_stopped = false;
    while (running_) {
      if (hidden_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, kHiddenWaitMs)) handle(e);
        // The time spent away is no time of the game's, nor of the frame rate's.
        last = SDL_GetPerformanceCounter();
        continue;
      }
      read_devices();
      const Uint64 now = SDL_GetPerformanceCounter();
      const double elapsed = static_cast<double>(now - last) / ticks;
      last = now;
      // The time before a pause was taken up again, spent waiting on the pause screen, is no
      // time of the game's: the music, paused with it, did not play through it either.
      const bool stopped = paused_ || !fault_.empty();
      if (!stopped) run_steps(was_stopped ? 0 : elapsed);
      if (calibrating_) run_calibration(elapsed);
      was_stopped = stopped;
      // A level that waited for its track begins with it: the wait is no time of the game's.
      last += static_cast<Uint64>(d_.sound.take_seconds_waited() * ticks);
      if (!render()) {
        wait_for_change();
        continue;
      }
      fps_window += elapsed, ++fps_frames;
      if (fps_window >= 0.5) fps_ = fps_frames / fps_window, fps_window = 0, fps_frames = 0;
      if (!vsync_) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (spent < kUnsyncedFrameSeconds)
          SDL_Delay(static_cast<Uint32>((kUnsyncedFrameSeconds - spent) * 1000));
      }
    }
    if (d_.reports.held_at_exit) report_held();
    return fault_.empty() ? 0 : 2;
  }

 private:
  // The steps due after `elapsed` seconds. When more were due than the game catches up at once,
  // the world lets that time go, which the music did not: the music is put back where the world
  // is, as it is after a return to a checkpoint.
  void run_steps(double elapsed) {
    const double before = session_.blend();
    const int due = session_.advance(elapsed);
    const double lost = (before - session_.blend() + elapsed / kStepSeconds - due) * kStepSeconds;
    for (int left = due; left > 0 && running_ && fault_.empty(); --left) step();
    if (lost > kStepSeconds / 100) {
      say("stall: " + fixed(lost, 2) + " s let go");
      music_moved_ = "a stall";
    }
    start_waiting_tracks();
    if (!music_moved_.empty())
      put_music_in_step();
    else if (due > 0)
      keep_music_locked();
    if (drift_due_ != 0 && session_.steps() >= drift_due_) {
      tell_drift("after " + drift_after_);
      drift_due_ = 0;
    }
  }

  // Every track the world plays, from where the moment shown lies in it.
  void put_music_in_step() {
    if (d_.verbose) tell_drift("before " + music_moved_ + " is made up for");
    drift_ = {};
    seek_music();
    // Returns that come one after another (a death just after a checkpoint) do not put the
    // report off for ever.
    if (drift_due_ == 0)
      drift_after_ = music_moved_, drift_due_ = session_.steps() + kDriftToldAfterSteps;
    music_moved_.clear();
  }

  // How far the mixer has played the world's tracks ahead of the world (behind: negative); the
  // largest such gap, in seconds. None while no track can be told.
  std::optional<double> drift() const {
    std::optional<double> worst;
    for (const TrackPlace& p : track_places()) {
      const std::optional<double> mixed = d_.sound.mixed_seconds(p.sound);
      if (!mixed) continue;
      const double gap = *mixed - p.seconds;
      if (!worst || std::fabs(gap) > std::fabs(*worst)) worst = gap;
    }
    return worst;
  }

  void tell_drift(const std::string& when) const {
    if (const std::optional<double> gap = d_.verbose ? drift() : std::nullopt)
      say("music " + std::to_string(std::lround(*gap * 1000)) + " ms from the world " + when);
  }

  // Where the world's tracks should be heard now: where the moment shown lies in them, moved by
  // the player's offset.
  std::vector<TrackPlace> track_places() const {
    return music_.places(session_.world().frame(),
                         session_.blend() * kStepSeconds + offset_ms_ / 1000.0);
  }

  void seek_music() {
    for (const TrackPlace& p : track_places()) place_track(p);
  }

  // A track the offset holds back waits, silent, until its place comes.
  void place_track(const TrackPlace& p) {
    std::erase(waiting_, p.sound);
    if (p.seconds >= 0) return d_.sound.play_from(p.sound, p.seconds, p.loop);
    d_.sound.stop(p.sound);
    waiting_.push_back(p.sound);
  }

  void start_waiting_tracks() {
    if (waiting_.empty()) return;
    for (const TrackPlace& p : track_places())
      if (p.seconds >= 0 && std::find(waiting_.begin(), waiting_.end(), p.sound) != waiting_.end())
        place_track(p);
  }

  void forget_track(SoundId sound) {
    d_.sound.stop(sound);
    std::erase(waiting_, sound);
  }

  // The sound device's clock and the machine's do not run quite together, so the music drifts
  // from the world little by little; once it has gone further than the mixer's own jitter (a
  // buffer) allows, and before a player could hear it off the beat, it is put back. The figures
  // since the music was last put in step are told at a finish; a track that has ended by then
  // leaves its last one.
  void keep_music_locked() {
    const std::optional<double> gap = drift();
    if (!gap) return;
    drift_.last = gap;
    drift_.worst = std::max(drift_.worst, std::fabs(*gap));
    const double limit =
        std::max(kDriftLimitSeconds, d_.sound.output_latency_seconds() + kDriftJitterSeconds);
    if (std::fabs(*gap) <= limit) return;
    seek_music();
    ++drift_.put_back;
  }

  void say(const std::string& line) const {
    if (d_.verbose) std::cout << "ritmo: " << line << std::endl;
  }

  static std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
  }

  void read_devices() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        running_ = false;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) key_down(e.key.keysym.sym, keys_);
        break;
      case SDL_KEYUP:
        // Releases always reach the game, so that no button stays held across a pause.
        key_up(e.key.keysym.sym, keys_);
        break;
      case SDL_MOUSEMOTION:
        pointer(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.button.x, e.button.y);
        const SDL_Point at{e.button.x, e.button.y};
        if (!fault_.empty()) {
          if (SDL_PointInRect(&at, &kBackButton)) back_to_menu();
        } else if (calibrating_) {
          calibration_.tap();
        } else if (paused_) {
          if (const auto action = pause_.click(at.x, at.y, in_level())) choose(*action);
        } else if (finish_shown()) {
          // The click that leaves the finish is not a jump in the run begun again.
          leave_finish();
        } else if (info_button_shown() && SDL_PointInRect(&at, &kInfoCalibrateButton)) {
          open_calibration();
        } else {
          session_.input().press(Button::Mouse);
          if (on_menu_button(shown_, scene_.art(), at.x, at.y))
            d_.sound.play_effect(Effect::MenuClick);
        }
        break;
      }
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.button.x, e.button.y);
        session_.input().release(Button::Mouse);
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window.event);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        controller_plugged(e.cdevice);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        pad_button(e.cbutton);
        break;
      default:
        break;
    }
  }

  void window_event(Uint8 event) {
    // A window shown again, resized or uncovered may have lost what was drawn in it.
    redraw_ = true;
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys released while another window has the focus never reach us: let go of them
        // all, so that the avatar does not hold a jump the player has long released.
        keys_.forget();
        release_all();
        // The player is elsewhere: a level waits on the pause screen; a menu has nothing to
        // lose.
        if (!on_menu()) set_paused(true);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED: {
        // The window's state now, not the event's: SDL may hide and show a window while making
        // its renderer, and those events arrive when they no longer hold.
        const bool unseen =
            (SDL_GetWindowFlags(d_.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
        // A level cannot be played unseen: the game stops with its music, and comes back on
        // the pause screen so that the player picks it up when ready, not mid-jump.
        if (unseen && !hidden_) set_paused(true);
        hidden_ = unseen;
        break;
      }
      default:
        break;
    }
  }

  // The calibration's click track follows the level's track, or the menus' tempo.
  double tempo_heard() const {
    for (const TrackPlace& p : track_places())
      if (p.sound < d_.tempos.size() && d_.tempos[p.sound] > 0) return d_.tempos[p.sound];
    return kMenuTempo;
  }

  void open_calibration() {
    calibration_.open(in_level() ? tempo_heard() : kMenuTempo, d_.script);
    calibrating_ = true;
    say("calibrating at " + fixed(calibration_.tempo(), 0) + " beats a minute");
  }

  void run_calibration(double elapsed) {
    const bool was_done = calibration_.done();
    for (int clicks = calibration_.advance(elapsed); clicks > 0; --clicks)
      d_.sound.play_effect(Effect::MenuClick);
    if (was_done || !calibration_.done()) return;
    if (const std::optional<OffsetProposal> p = calibration_.proposal())
      say("calibration proposes " + signed_ms(p->offset_ms) + ", spread " + fixed(p->spread_ms, 0) +
          " ms, from " + std::to_string(p->taps) + " taps");
    else
      say("calibration: too few taps");
  }

  static std::string signed_ms(double ms) {
    return (std::lround(ms) > 0 ? "+" : "") + std::to_string(std::lround(ms)) + " ms";
  }

  // Keys on the calibration screen: taps while the clicks play; then accept, adjust or try
  // again. Esc leaves it for the pause screen, the offset as it was.
  void calibration_key(SDL_Keycode key) {
    const bool done = calibration_.done();
    const std::optional<OffsetProposal> p = calibration_.proposal();
    switch (key) {
      case SDLK_ESCAPE:
        calibrating_ = false;
        return;
      case SDLK_UP:
      case SDLK_SPACE:
        return calibration_.tap();
      case SDLK_LEFT:
      case SDLK_RIGHT:
        if (p) calibration_.adjust(key == SDLK_LEFT ? -kOffsetTurnMs : kOffsetTurnMs);
        return;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (!done) return;
        if (!p) return open_calibration();
        offset_ms_ = std::clamp(static_cast<int>(std::lround(p->offset_ms)), -kOffsetLimitMs,
                                kOffsetLimitMs);
        music_moved_ = "a new offset";
        keep_progress();
        calibrating_ = false;
        say("offset " + signed_ms(offset_ms_));
        return;
      default:
        return;
    }
  }

  void release_all() {
    for (std::size_t b = 0; b < kButtonCount; ++b) session_.input().release(static_cast<Button>(b));
  }

  void controller_plugged(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      if (const std::string name = d_.pads.added(e.which); !name.empty())
        say("controller connected: " + name);
      return;
    }
    if (const std::string name = d_.pads.removed(e.which); !name.empty()) {
      say("controller gone: " + name);
      controller_gone();
    }
  }

  // A controller pulled out mid-level is a player who cannot play on: as when the window loses
  // the focus, nothing stays held and the level waits on the pause screen.
  void controller_gone() {
    pad_buttons_.forget();
    pad_keys_.forget();
    release_all();
    if (!on_menu()) set_paused(true);
  }

  void pad_button(const SDL_ControllerButtonEvent& e) {
    const bool down = e.state == SDL_PRESSED;
    if (down) d_.pads.used(e.which);
    const auto change = pad_buttons_.on(e.button, down);
    if (!change) return;
    if (!change->down) return key_up(change->to, pad_keys_);
    // A face button is the left mouse button too: it leaves a finish, takes the fault screen's
    // way back, and clicks the menu's focused button.
    if (change->to == SDLK_SPACE && !paused_) {
      if (!fault_.empty()) return back_to_menu();
      if (finish_shown()) return leave_finish();
      if (on_menu() && focus_.target(shown_, scene_.art())) return click_focused();
    }
    key_down(change->to, pad_keys_);
  }

  void key_up(SDL_Keycode key, KeyMap& map) {
    if (const auto change = map.on(key, false)) session_.input().release(change->to);
  }

  void set_paused(bool paused) {
    if (paused && !paused_) pause_.open();
    paused_ = paused;
    if (!paused_) calibrating_ = false;
    d_.sound.set_paused(paused_);
  }

  bool in_level() const { return !session_.level().empty(); }
  bool finish_shown() const { return finish_.until > session_.steps(); }
  void leave_finish() {
    finish_.until = 0;
    say("finish left");
  }

  // A choice on the pause screen, heard as a menu's click or, for a volume, as the effects' own
  // sound at their new volume.
  void choose(const PauseAction& action) {
    act(action);
    d_.sound.play_effect(action.turn == 0 ? Effect::MenuClick : Effect::MenuMove);
  }

  // What the pause screen's buttons and keys ask for.
  void act(const PauseAction& action) {
    switch (action.control) {
      case PauseControl::Resume:
        set_paused(false);
        break;
      case PauseControl::Restart:
        session_.restart_level();
        set_paused(false);
        break;
      case PauseControl::Practice:
        toggle_practice();
        break;
      case PauseControl::Menu:
        back_to_menu();
        break;
      case PauseControl::Music:
        turn_volume(&music_percent_, action.turn);
        break;
      case PauseControl::Offset:
        offset_ms_ =
            std::clamp(offset_ms_ + action.turn * kOffsetTurnMs, -kOffsetLimitMs, kOffsetLimitMs);
        music_moved_ = "a new offset";
        keep_progress();
        break;
      case PauseControl::Motion:
        reduce_motion_ = !reduce_motion_;
        break;
      case PauseControl::Calibrate:
        open_calibration();
        break;
      case PauseControl::Effects:
        turn_volume(&effects_percent_, action.turn);
        break;
    }
  }

  void turn_volume(int* percent, int turn) {
    *percent = std::clamp(*percent + turn * kVolumeTurn, 0, 100);
    apply_volumes();
  }
  void apply_volumes() { d_.sound.set_volumes(music_percent_ / 100.0, effects_percent_ / 100.0); }

  void toggle_practice() {
    if (!in_level()) return;
    session_.set_practice(!session_.practice());
    say(session_.practice() ? "practice on" : "practice off");
  }

  // The keys that work the pause screen's buttons; false for the others.
  bool pause_key(SDL_Keycode key) {
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    const int focus = pause_.focused();
    const std::optional<PauseAction> action = pause_.key(key, shift, in_level());
    if (action) {
      choose(*action);
      return true;
    }
    if (pause_.focused() == focus) return false;
    d_.sound.play_effect(Effect::MenuMove);
    return true;
  }

  // A key going down, on the keyboard or as a controller's button standing for it; `map` tells
  // which game button it holds.
  void key_down(SDL_Keycode key, KeyMap& map) {
    if (calibrating_) return calibration_key(key);
    if (paused_ && fault_.empty() && pause_key(key)) return;
    switch (key) {
      case SDLK_ESCAPE:
        // A menu has nothing to pause; Esc there only leaves a pause the window brought.
        if (paused_ || !on_menu()) set_paused(!paused_);
        return;
      case SDLK_m:
        muted_ = !muted_;
        d_.sound.set_muted(muted_);
        return;
      case SDLK_F11: {
        const bool full = (SDL_GetWindowFlags(d_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(d_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      }
      case SDLK_F3:
        debug_ = !debug_;
        return;
      case SDLK_r:
        // Another attempt at the level; the session counts it. Outside a level it does nothing.
        // On the pause screen it is the Restart button.
        if (fault_.empty() && in_level()) act({PauseControl::Restart});
        return;
      case SDLK_p:
        toggle_practice();
        return;
      case SDLK_c:
        if (session_.place_checkpoint()) {
          d_.sound.play_effect(Effect::Checkpoint);
          tell_checkpoint();
        }
        return;
      case SDLK_x:
        if (session_.remove_checkpoint()) say("checkpoint removed");
        return;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        // Enter leaves the finish for the run that has already begun again.
        if (finish_shown()) return leave_finish();
        break;
      default:
        break;
    }
    if (key == SDLK_BACKSPACE && !fault_.empty()) return back_to_menu();
    if (!paused_ && fault_.empty() && on_menu()) menu_key(key);
    const auto change = map.on(key, true);
    if (!change) return;
    // A key pressed while paused is not an action in the game; its release is harmless.
    if (!paused_) session_.input().press(change->to);
  }

  bool on_menu() const { return shows_menu(shown_); }

  std::uint64_t attempt_now() const {
    const auto p = session_.progress().find(session_.level());
    return session_.level().empty() || p == session_.progress().end() ? 0 : p->second.attempts;
  }

  HudFacts hud() const {
    HudFacts h;
    h.attempt = attempt_now();
    if (h.attempt == 0) return h;
    h.share = session_.run_share();
    h.practice = session_.practice();
    for (const CheckpointMark& m : session_.checkpoints()) {
      const double x = kAvatarX + m.scrolled - session_.scrolled();
      if (x >= 0 && x < kViewWidth) h.checkpoint_x.push_back(static_cast<int>(x));
    }
    if (finish_shown()) {
      h.finished = true;
      h.finish_attempts = finish_.attempts, h.finish_seconds = finish_.seconds;
    }
    if (best_shown_until_ > session_.steps())
      h.new_best = session_.progress().find(session_.level())->second.best_percent;
    return h;
  }

  // Written after every change, whole: what a crash leaves is the last change or the one before.
  void keep_progress() {
    if (d_.progress_file.empty()) return;
    if (session_.progress() == saved_ && offset_ms_ == saved_offset_ms_) return;
    // An offset never set is not written: the file stays as an older game wrote it.
    const std::optional<int> offset =
        offset_ms_ == 0 && saved_offset_ms_ == 0 ? std::nullopt : std::optional<int>(offset_ms_);
    save_progress(d_.progress_file, session_.progress(), std::cerr, offset);
    saved_ = session_.progress(), saved_offset_ms_ = offset_ms_;
  }

  // The keyboard's way through a menu. The arrow keys still reach the game as its buttons: the
  // rules hear what they always heard.
  void menu_key(SDL_Keycode key) {
    const bool back = (SDL_GetModState() & KMOD_SHIFT) != 0;
    switch (key) {
      case SDLK_UP:
      case SDLK_LEFT:
        return move_focus(-1);
      case SDLK_DOWN:
      case SDLK_RIGHT:
        return move_focus(1);
      case SDLK_TAB:
        return move_focus(back ? -1 : 1);
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        click_focused();
        return;
      default:
        return;
    }
  }

  // In the info room the calibration's button is one more stop after the room's own buttons.
  void move_focus(int by) {
    if (info_button_shown() && focus_passes_info_button(by)) {
      info_focused_ = !info_focused_;
      focus_.clear();
      if (!info_focused_) focus_.move(shown_, scene_.art(), by);
      return d_.sound.play_effect(Effect::MenuMove);
    }
    if (focus_.move(shown_, scene_.art(), by)) d_.sound.play_effect(Effect::MenuMove);
  }

  // Whether a move of the focus by `by` goes onto or off the info room's own button: past the
  // ends of the room's buttons, or back from none.
  bool focus_passes_info_button(int by) const {
    if (info_focused_) return true;
    const std::vector<ButtonBox> boxes = menu_buttons(shown_, scene_.art());
    if (boxes.empty()) return true;
    const InstanceId end = by > 0 ? boxes.back().instance : boxes.front().instance;
    return focus_.focused() == end || (by < 0 && focus_.focused() == kNoInstance);
  }

  bool info_button_shown() const {
    return !paused_ && !calibrating_ && fault_.empty() && session_.world().room_name() == kInfoRoom;
  }

  // Enter on a button is the mouse's click on it, as the rules see one: the pointer on the
  // button, its left button pressed and let go before the next step.
  void click_focused() {
    if (info_focused_ && info_button_shown()) return open_calibration();
    const std::optional<Point> at = focus_.target(shown_, scene_.art());
    if (!at) return;
    session_.input().move_mouse(at->x, at->y);
    session_.input().press(Button::Mouse);
    session_.input().release(Button::Mouse);
    d_.sound.play_effect(Effect::MenuClick);
  }

  // The renderer's logical size makes SDL report the pointer in room coordinates already.
  void pointer(int x, int y) {
    mouse_x_ = x, mouse_y_ = y;
    session_.input().move_mouse(x, y);
  }

  // The world stops at a fault, so the way back is a new game begun in the menu, as at launch,
  // in the same window and with the same sound; the player's progress goes on with it.
  void back_to_menu() {
    std::string error;
    const RoomLayout* menu = rooms_.find(rules_.first_room, &error);
    if (!menu) {
      fault_ = "cannot go to room " + quoted_text(rules_.first_room) + ": " + error;
      std::cerr << "ritmo: " << fault_ << '\n';
      return;
    }
    d_.sound.stop_all();
    music_.clear();
    waiting_.clear();
    Progress progress = session_.progress();
    session_ = PlaySession(rules_, rooms_, std::random_device{}(), *menu);
    session_.keep_progress(std::move(progress));
    fault_.clear();
    finish_ = {};
    set_paused(false);
  }

  // The level brought to the start point with its tracks followed on the way, so that the music
  // starts where the world is.
  void start_part_way(const RoomLayout& first, const StartPoint& start) {
    session_ = PlaySession(rules_, rooms_, kStartPointSeed, first);
    if (!d_.progress_file.empty()) session_.keep_progress(saved_);
    bring_to_frame(session_, start, [this](const World& world) {
      for (const Event& e : world.events()) {
        if (e.type == EventType::SoundPlay) music_.started(e.sound, world.frame(), e.loop);
        if (e.type == EventType::SoundStop) music_.stopped(e.sound);
      }
    });
    say("started at frame " + std::to_string(session_.run_frame()) + " (" +
        fixed(static_cast<double>(session_.run_frame()) * kStepSeconds, 1) + " s), in practice");
    music_moved_ = "the start part-way";
  }

  void tell_checkpoint() {
    const std::vector<CheckpointMark> marks = session_.checkpoints();
    if (!marks.empty()) say("checkpoint at frame " + std::to_string(marks.back().run_frame));
  }

  void step() {
    const std::uint64_t attempt = attempt_now(), run_frames = session_.run_frame();
    if (d_.virtual_pad) d_.virtual_pad->play_to(session_.steps() + 1);
    session_.step();
    const SessionNews& news = session_.news();
    const World& world = session_.world();
    if (news.level_complete) {
      d_.sound.play_effect(Effect::LevelComplete);
      finish_ = {attempt, run_frames * kStepSeconds, session_.steps() + kFinishShownSteps};
      say("level complete: " + session_.level() + " in " + std::to_string(attempt) +
          (attempt == 1 ? " attempt, " : " attempts, ") + fixed(finish_.seconds, 1) + " s");
      if (drift_.last)
        say("music " + std::to_string(std::lround(*drift_.last * 1000)) +
            " ms from the world at the end, " + std::to_string(std::lround(drift_.worst * 1000)) +
            " ms at most, put back " + std::to_string(drift_.put_back) + " times");
    }
    if (news.new_best) {
      best_shown_until_ = session_.steps() + kNewBestShownSteps;
      say("new best: " + session_.level() + " " +
          fixed(session_.progress().find(session_.level())->second.best_percent, 1) + "%");
    }
    if (news.checkpoint_placed) {
      d_.sound.play_effect(Effect::Checkpoint);
      tell_checkpoint();
    }
    if (news.returned) {
      say("back to the checkpoint at frame " + std::to_string(news.resume_frame + 1) + " (" +
          fixed(news.resume_seconds, 1) + " s)");
      // The world is back where it was at the checkpoint: what it started since is not playing.
      for (SoundId gone : music_.back_to(world.frame())) forget_track(gone);
      music_moved_ = "a return to a checkpoint";
    }
    if (const std::uint64_t now = attempt_now(); now != attempt && now != 0)
      say("attempt " + std::to_string(now) + " at " + session_.level());
    keep_progress();
    for (const Event& e : world.events()) {
      switch (e.type) {
        case EventType::RoomStart:
          focus_.clear();
          info_focused_ = false;
          break;
        case EventType::SoundPlay:
          music_.started(e.sound, world.frame(), e.loop);
          if (offset_ms_ == 0)
            d_.sound.play(e.sound, e.loop);
          else
            place_track({e.sound, offset_ms_ / 1000.0, e.loop});
          break;
        case EventType::SoundStop:
          forget_track(e.sound);
          music_.stopped(e.sound);
          break;
        case EventType::Advert:
          adverts_.request();
          break;
        default:
          break;
      }
    }
    // The rules tell a death by the dead avatar they put in the world: its first step there is
    // the moment of the death.
    const bool dead = world.count(id(Kind::O_MUERTE_01)) > 0;
    if (dead && !dead_) d_.sound.play_effect(Effect::Death);
    dead_ = dead;
    if (!world.fault().empty()) {
      fault_ = world.fault();
      std::cerr << "ritmo: " << fault_ << '\n';
      return;
    }
    if (world.quitting()) running_ = false;
  }

  // Nothing on screen would change until an event comes or the next step is due: the loop
  // sleeps until then rather than draw the same frame again.
  void wait_for_change() {
    const bool stopped = (paused_ && !calibrating_) || !fault_.empty();
    const double until_step = (1 - session_.blend()) * kStepSeconds;
    const int ms = stopped ? kHiddenWaitMs : std::max(1, static_cast<int>(until_step * 1000));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) handle(e);
  }

  // The info room's calibration button as drawn.
  struct InfoButtonView {
    bool focused = false, lit = false;
    friend bool operator==(const InfoButtonView&, const InfoButtonView&) = default;
  };

  // What is written over the scene, which changes the frame as much as the scene does.
  struct Overlays {
    std::string room, fault;
    bool muted = false, paused = false;
    HudFacts hud;
    std::vector<MenuBestLine> bests;
    PauseView pause;
    double pulse = 0;  // the beat's, over the scene
    CalibrationView calibration;
    std::optional<InfoButtonView> info_button;
    friend bool operator==(const Overlays&, const Overlays&) = default;
  };

  InfoButtonView info_button_view() const {
    const SDL_Point at{static_cast<int>(mouse_x_), static_cast<int>(mouse_y_)};
    return {info_focused_, SDL_PointInRect(&at, &kInfoCalibrateButton) == SDL_TRUE};
  }

  PauseView pause_view() const {
    PauseView v;
    v.in_level = in_level();
    v.practice = session_.practice();
    v.music_percent = music_percent_, v.effects_percent = effects_percent_;
    v.offset_ms = offset_ms_, v.reduce_motion = reduce_motion_;
    v.focus = pause_.focused();
    v.controller = d_.pads.in_use();
    if (const auto at = pause_control_at(static_cast<int>(mouse_x_), static_cast<int>(mouse_y_),
                                         v.in_level, &v.hover))
      v.hover_turn = at->turn;
    return v;
  }

  // The beat's pulse over a level, from the first of its tracks with a tempo, where it is heard:
  // none while paused, nor when the player reduces motion.
  double pulse() const {
    if (!in_level() || paused_ || !fault_.empty() || reduce_motion_) return 0;
    return track_pulse(track_places(), d_.tempos);
  }

  // Draws the frame of this moment: false, without drawing, when it would be the frame drawn
  // last. The debug overlay's figures change all the time, so it is always drawn.
  bool render() {
    SDL_Renderer* r = d_.renderer;
    const double blend = paused_ || !fault_.empty() ? 1.0 : session_.blend();
    session_.shown(blend, shown_);
    SceneMoment moment;
    moment.seconds = (static_cast<double>(session_.steps()) + blend) * kStepSeconds;
    moment.mouse_x = mouse_x_, moment.mouse_y = mouse_y_;
    moment.focus = focus_.focused();
    Overlays overlays{
        session_.world().room_name(), fault_, muted_, paused_, hud(), {}, {}, 0, {}, {}};
    if (on_menu())
      overlays.bests = menu_best_lines(button_bests(session_.world(), session_.progress()));
    if (paused_) overlays.pause = pause_view();
    overlays.pulse = pulse();
    if (calibrating_) overlays.calibration = calibration_view(calibration_);
    if (info_button_shown()) overlays.info_button = info_button_view();
    const bool changed = scene_.prepare(shown_, moment) || overlays != overlays_;
    // The calibration's clicks are timed by the frames: it never waits for a change.
    if (!changed && !redraw_ && !debug_ && !calibrating_) return false;
    overlays_ = overlays, redraw_ = false;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    scene_.draw();
    draw_beat_pulse(r, overlays.pulse);
    draw_room_caption(session_.world().room_name(), r, text_, d_.art);
    draw_hud(r, text_, overlays.hud);
    draw_menu_bests(text_, overlays.bests);
    if (muted_) draw_mute_mark(text_);
    if (debug_) draw_debug_overlay(r, text_, facts());
    if (overlays.info_button)
      draw_button(r, text_, kInfoCalibrateButton, "CALIBRATE THE OFFSET",
                  {true, overlays.info_button->focused, overlays.info_button->lit});
    if (paused_ && !calibrating_) draw_pause_screen(r, text_, overlays.pause);
    if (calibrating_) draw_calibration_screen(r, text_, overlays.calibration);
    if (!fault_.empty()) draw_fault_screen(r, text_, fault_);
    text_.end_frame();
    SDL_RenderPresent(r);
    if (d_.reports.first_frame && !first_frame_shown_) {
      first_frame_shown_ = true;
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                d_.reports.launched);
      std::cerr << "ritmo: first frame shown after " << std::lround(ms.count()) << " ms\n";
    }
    return true;
  }

  void report_held() const {
    std::string held;
    for (std::size_t b = 0; b < kButtonCount; ++b)
      if (session_.input().is_down(static_cast<Button>(b)))
        held += (held.empty() ? "" : " ") + std::string(button_name(static_cast<Button>(b)));
    std::cerr << "ritmo: held at exit: " << (held.empty() ? "none" : held) << '\n';
  }

  DebugFacts facts() const {
    const World& world = session_.world();
    DebugFacts f;
    f.room = world.room_name();
    f.frame = world.frame();
    f.live_instances = world.live_count();
    f.sprites = world.draw_list().sprites.size();
    f.adverts_requested = adverts_.requested();
    f.display_fps = fps_;
    f.art_seconds = d_.art.seconds_spent();
    f.music_seconds = d_.music.seconds_spent();
    f.music_short_of_memory = d_.music.short_of_memory();
    f.sound = d_.sound.is_open();
    f.audio_buffer_frames = d_.sound.buffer_frames();
    f.audio_latency_ms = d_.sound.output_latency_seconds() * 1000;
    if (const std::optional<double> gap = drift()) f.music_drift_ms = *gap * 1000;
    return f;
  }

  const Ruleset& rules_;
  const RoomLibrary& rooms_;
  PlaySession session_;
  PlayDevices& d_;
  TextPainter text_;
  SceneRenderer scene_;
  KeyMap keys_{kKeyBindings};
  // The controllers' buttons as keys, and those keys as the game's buttons, held apart from the
  // keyboard's so that a key let go does not let go of a button still held on a controller.
  PadMap pad_buttons_{kPadBindings};
  KeyMap pad_keys_{kKeyBindings};
  DesktopAdverts adverts_;
  MenuFocus focus_;
  PauseMenu pause_;
  MusicTimeline music_;
  // Why the music must be put back in step with the world after this step; empty: it need not.
  std::string music_moved_;
  // When, and after what, the music's drift is told next; 0: not due.
  std::uint64_t drift_due_ = 0;
  std::string drift_after_;
  struct FollowedDrift {
    std::optional<double> last;
    double worst = 0;
    int put_back = 0;
  } drift_;
  int music_percent_ = 100, effects_percent_ = 80;
  // The music's offset against the game, ahead when positive; the tracks it holds back.
  int offset_ms_ = 0;
  std::vector<SoundId> waiting_;
  bool reduce_motion_ = false;
  Calibration calibration_;
  bool calibrating_ = false;
  bool info_focused_ = false;  // the info room's calibration button holds the keys' focus
  DrawList shown_;
  Overlays overlays_;
  std::string fault_;
  double mouse_x_ = -1, mouse_y_ = -1;
  double fps_ = 0;
  bool running_ = true, paused_ = false, muted_ = false, debug_ = false, vsync_ = false;
  bool hidden_ = false, first_frame_shown_ = false, redraw_ = true;
  bool dead_ = false;
  // The finish shown over the restarted level, and until which step.
  struct Finish {
    std::uint64_t attempts = 0;
    double seconds = 0;
    std::uint64_t until = 0;
  } finish_;
  std::uint64_t best_shown_until_ = 0;
  Progress saved_;  // what the progress file holds
  int saved_offset_ms_ = 0;
};

}  // namespace

int play(const Ruleset& rules, const RoomLibrary& rooms, const RoomLayout& first,
         PlayDevices& devices) {
  return PlayLoop(rules, rooms, first, devices).run();
}

}  // namespace ritmo
