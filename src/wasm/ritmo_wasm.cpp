// The game's WebAssembly interface for the page: a narrow C surface over the headless core and
// the desktop's art and music. Text goes in as (pointer, size) pairs in memory from ritmo_alloc;
// text comes out through ritmo_text(), valid until the next call, with ritmo_text_size() bytes.
// Numbers come out as flat rows (see draw_buffer.h for a frame's layout).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/game_rules.h"
#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/backgrounds.h"
#include "look/beat_pulse.h"
#include "look/effect_pictures.h"
#include "look/menu_focus.h"
#include "look/menu_labels.h"
#include "look/scene_layout.h"
#include "menus/buttons.h"
#include "menus/music.h"
#include "music/score.h"
#include "rooms/memory_room_source.h"
#include "rooms/room_cache.h"
#include "session/menu_bests.h"
#include "session/play_session.h"
#include "session/tap_calibration.h"
#include "sim/frame_report.h"
#include "sim/json_lines.h"
#include "sim/traced_kinds.h"
#include "text/quoted_text.h"
#include "wasm/draw_buffer.h"
#include "wasm/music.h"
#include "wasm/pictures.h"
#include "wasm/run_facts.h"
#include "wasm/start_at.h"

#define RITMO_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace ritmo {
namespace {

struct Page {
  // The page hands over the room files of the game's folder "rooms", and messages name them so.
  MemoryRoomSource room_texts{"rooms"};
  RoomCache rooms{room_texts, game_rules()};
  std::unique_ptr<PlaySession> session;
  std::vector<StartedSound> start_sounds;
  std::string text;
  JsonLine line;
  std::vector<double> numbers;
  Picture picture;
  Track track;
  SceneArt scene_art;
  SceneLayout scene;
  MenuFocus focus;
};

Page& page() {
  static Page p;
  return p;
}

// The sizes of the page's pictures. Every image counts as visible until painting it finds it
// invisible by design: the page paints them all before it draws a frame.
SceneArt& scene_art() {
  SceneArt& art = page().scene_art;
  if (!art.images.empty()) return art;
  const auto count = static_cast<std::size_t>(Image::Count);
  art.images.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ImageArt image = image_art(static_cast<Image>(i));
    art.images[i] = {image.width, image.height, image.frames, true};
  }
  const Canvas highlight = highlight_picture();
  art.highlight_width = highlight.width(), art.highlight_height = highlight.height();
  return art;
}

std::string_view view(const char* data, int size) {
  return size > 0 ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

const char* give_text(std::string text) {
  page().text = std::move(text);
  return page().text.c_str();
}

bool valid_button(int button) {
  return button >= 0 && button < static_cast<int>(kButtonCount);
}

// The marks' text in JSON for the page: [{"text","x","y","size","bold","colour":[r,g,b,a],
// "align":"left"|"centre"|"right"}, ...]
std::string marks_json(const std::vector<TextMark>& marks) {
  JsonLine& line = page().line;
  line.clear();
  line.begin_array();
  for (const TextMark& m : marks) {
    line.begin_object();
    line.key("text").string(m.text);
    line.key("x").number(m.x).key("y").number(m.y);
    line.key("size").integer(static_cast<std::uint64_t>(m.style.size));
    line.key("bold").boolean(m.style.bold);
    line.key("colour").begin_array();
    const Rgba c = m.style.colour;
    line.number(c.r).number(c.g).number(c.b).number(c.a).end_array();
    line.key("align").string(m.style.align == Align::Left     ? "left"
                             : m.style.align == Align::Centre ? "centre"
                                                              : "right");
    line.end_object();
  }
  line.end_array();
  return std::string(line.text());
}

const std::uint8_t* give_picture(Picture picture) {
  Picture& kept = page().picture;
  kept = std::move(picture);
  return kept.visible ? kept.rgba.data() : nullptr;
}

}  // namespace
}  // namespace ritmo

using namespace ritmo;

// --- Memory and text.
RITMO_EXPORT(ritmo_alloc) void* ritmo_alloc(int size) {
  return std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
}
RITMO_EXPORT(ritmo_free) void ritmo_free(void* block) {
  std::free(block);
}
RITMO_EXPORT(ritmo_text) const char* ritmo_text() {
  return page().text.c_str();
}
RITMO_EXPORT(ritmo_text_size) int ritmo_text_size() {
  return static_cast<int>(page().text.size());
}

// --- Rooms and the running game.
RITMO_EXPORT(ritmo_add_room)
void ritmo_add_room(const char* name, int name_size, const char* text, int text_size) {
  const std::string room(view(name, name_size));
  page().room_texts.set_text(room, std::string(view(text, text_size)));
  // Whatever was read of the room's earlier text goes with it.
  page().rooms.forget(room);
}

// The room a game starts in unless told otherwise, and the way back from a room that cannot be
// played: the menu.
RITMO_EXPORT(ritmo_first_room) const char* ritmo_first_room() {
  return give_text(game_rules().first_room);
}

// A new game from `room`: 0, or 1 with the fault in ritmo_text(). The tab keeps the player's
// progress and practice from one game to the next.
RITMO_EXPORT(ritmo_start) int ritmo_start(const char* room, int size, double seed) {
  Page& p = page();
  std::string error;
  const RoomLayout* first = p.rooms.find(std::string(view(room, size)), &error);
  if (!first) {
    give_text("cannot start room " + quoted_text(view(room, size)) + ": " + error);
    return 1;
  }
  auto next = std::make_unique<PlaySession>(
      game_rules(), p.rooms, seed > 0 ? static_cast<std::uint64_t>(seed) : 0, *first);
  if (p.session) {
    next->keep_progress(p.session->progress());
    next->set_practice(p.session->practice());
  }
  p.session = std::move(next);
  return 0;
}

// The sound of the track that `room` starts, or -1: the page fetches its score for a start
// part-way, whose bars are the track's.
RITMO_EXPORT(ritmo_level_track) int ritmo_level_track(const char* room, int size) {
  const std::optional<SoundId> track = level_track(page().rooms, std::string(view(room, size)));
  return track ? static_cast<int>(*track) : -1;
}

// A new game in level `room` begun at `at` (seconds or "bar:N"), in practice with a checkpoint
// there: 0, or 1 with the one line why not in ritmo_text(), the game that was running kept.
// A size below 0 stands for a text the page has not got: the track's score (`score`), the
// level's stored solution (`replay`).
RITMO_EXPORT(ritmo_start_at)
int ritmo_start_at(const char* room, int room_size, const char* at, int at_size, const char* score,
                   int score_size, const char* replay, int replay_size) {
  Page& p = page();
  const auto given = [](const char* data, int size) {
    return size < 0 ? std::nullopt : std::optional<std::string_view>(view(data, size));
  };
  StartAt made =
      start_at(p.rooms, std::string(view(room, room_size)), std::string(view(at, at_size)),
               given(score, score_size), given(replay, replay_size),
               p.session ? p.session->progress() : Progress{});
  if (!made.session) return give_text(std::move(made.error)), 1;
  p.session = std::move(made.session);
  p.start_sounds = std::move(made.sounds);
  p.focus.clear();
  return 0;
}

// The sounds playing where the last ritmo_start_at began: count, then sound, loop and the step
// after which it began for each.
RITMO_EXPORT(ritmo_start_sounds) const double* ritmo_start_sounds() {
  Page& p = page();
  p.numbers.assign(1, static_cast<double>(p.start_sounds.size()));
  for (const StartedSound& s : p.start_sounds)
    p.numbers.insert(p.numbers.end(), {static_cast<double>(s.sound), s.loop ? 1.0 : 0.0,
                                       static_cast<double>(s.step)});
  return p.numbers.data();
}

// Plays an input script (the simulator's format) into the game from the next step on: 0, or 1
// with "FILE:LINE: fault" in ritmo_text().
RITMO_EXPORT(ritmo_play_script)
int ritmo_play_script(const char* text, int size, const char* file, int file_size) {
  Page& p = page();
  if (!p.session) return give_text("no game is running"), 1;
  InputScript script = parse_input_script(view(text, size), std::string(view(file, file_size)));
  if (!script.error.empty()) return give_text(script.error), 1;
  p.session->play_script(std::move(script));
  return 0;
}

RITMO_EXPORT(ritmo_button_count) int ritmo_button_count() {
  return static_cast<int>(kButtonCount);
}
RITMO_EXPORT(ritmo_button_name) const char* ritmo_button_name(int button) {
  if (!valid_button(button)) return give_text("");
  return give_text(std::string(button_name(static_cast<Button>(button))));
}
RITMO_EXPORT(ritmo_press) void ritmo_press(int button) {
  if (page().session && valid_button(button))
    page().session->input().press(static_cast<Button>(button));
}
RITMO_EXPORT(ritmo_release) void ritmo_release(int button) {
  if (page().session && valid_button(button))
    page().session->input().release(static_cast<Button>(button));
}
RITMO_EXPORT(ritmo_move_mouse) void ritmo_move_mouse(double x, double y) {
  if (page().session) page().session->input().move_mouse(x, y);
}

// The sound of the track that the level opened by the menu button under (x, y) starts, or -1:
// the page makes it ready while the pointer rests there, so the music starts with the level.
RITMO_EXPORT(ritmo_track_under) int ritmo_track_under(double x, double y) {
  if (!page().session) return -1;
  static const KindSet buttons = [] {
    KindSet k;
    for (const MenuButton& b : kMenuButtons) k.set(id(b.kind));
    return k;
  }();
  const World& world = page().session->world();
  int track = -1;
  world.visit(buttons, [&](const Instance& in) {
    const std::optional<std::string_view> room = room_opened_by(in.kind);
    if (!room || !world.box_of(in).contains(x, y)) return;
    std::string error;
    if (const RoomLayout* layout = page().rooms.find(std::string(*room), &error))
      if (const std::optional<SoundId> sound = track_started_by(*layout))
        track = static_cast<int>(*sound);
  });
  return track;
}

RITMO_EXPORT(ritmo_advance) int ritmo_advance(double seconds) {
  return page().session ? page().session->advance(seconds) : 0;
}
// The most steps one advance makes due: time lost beyond them is let go.
RITMO_EXPORT(ritmo_max_catch_up) int ritmo_max_catch_up() {
  return kMaxCatchUp;
}
RITMO_EXPORT(ritmo_blend) double ritmo_blend() {
  return page().session ? page().session->blend() : 1;
}

// One step: 0 while the game goes on, 1 when it quits, 2 when a room cannot be played (the fault
// in ritmo_text()).
RITMO_EXPORT(ritmo_step) int ritmo_step(int draw) {
  Page& p = page();
  if (!p.session) return give_text("no game is running"), 2;
  p.session->step(draw != 0);
  const World& world = p.session->world();
  for (const Event& e : world.events())
    if (e.type == EventType::RoomStart) p.focus.clear();
  if (!world.fault().empty()) return give_text(world.fault()), 2;
  return world.quitting() ? 1 : 0;
}

RITMO_EXPORT(ritmo_steps) double ritmo_steps() {
  return page().session ? static_cast<double>(page().session->steps()) : 0;
}
RITMO_EXPORT(ritmo_room_name) const char* ritmo_room_name() {
  return give_text(page().session ? page().session->world().room_name() : std::string());
}

// The last step's events: count, then type, sound, loop for each, types in EventType's order
// (room start, advert, sound play, sound stop, game restart, quit, level complete).
RITMO_EXPORT(ritmo_events) const double* ritmo_events() {
  Page& p = page();
  p.numbers.clear();
  p.numbers.push_back(0);
  if (!p.session) return p.numbers.data();
  const std::vector<Event>& events = p.session->world().events();
  for (const Event& e : events)
    p.numbers.insert(p.numbers.end(), {static_cast<double>(e.type), static_cast<double>(e.sound),
                                       e.loop ? 1.0 : 0.0});
  p.numbers[0] = static_cast<double>(events.size());
  return p.numbers.data();
}

// The scene to draw now, `blend` of the way from the previous step to the last.
RITMO_EXPORT(ritmo_shown) const double* ritmo_shown(double blend) {
  Page& p = page();
  DrawList shown;
  if (p.session) p.session->shown(blend, shown);
  flatten(shown, p.numbers);
  return p.numbers.data();
}

// What the page draws now, `blend` of the way from the previous step to the last, with the
// pointer at (mouse_x, mouse_y) in room coordinates (see draw_buffer.h for the layout).
RITMO_EXPORT(ritmo_scene)
const double* ritmo_scene(double blend, double mouse_x, double mouse_y) {
  Page& p = page();
  DrawList shown;
  SceneMoment moment;
  if (p.session) {
    p.session->shown(blend, shown);
    moment.seconds = (static_cast<double>(p.session->steps()) + blend) / kFramesPerSecond;
  }
  moment.mouse_x = mouse_x, moment.mouse_y = mouse_y;
  moment.focus = p.focus.focused();
  lay_out_scene(shown, moment, scene_art(), p.scene);
  flatten(p.scene, p.numbers);
  return p.numbers.data();
}

// --- The keyboard in a menu.
namespace ritmo {
namespace {

DrawList shown_now() {
  DrawList shown;
  if (page().session) page().session->shown(1, shown);
  return shown;
}

}  // namespace
}  // namespace ritmo

// Whether the screen is a menu: it has no level to pause, and the keyboard moves about it.
RITMO_EXPORT(ritmo_on_menu) int ritmo_on_menu() {
  return shows_menu(shown_now());
}
// Whether the point (room coordinates) lies on a menu button: a click there is the menu's.
RITMO_EXPORT(ritmo_on_button) int ritmo_on_button(double x, double y) {
  return on_menu_button(shown_now(), scene_art(), x, y);
}
// Passes the menu's focus `by` buttons on: 1 when it moved, 0 on a screen without buttons.
RITMO_EXPORT(ritmo_move_focus) int ritmo_move_focus(int by) {
  return page().focus.move(shown_now(), scene_art(), by);
}
// Clicks the focused button as the mouse would, before the next step: 1, or 0 with no focus.
RITMO_EXPORT(ritmo_click_focus) int ritmo_click_focus() {
  Page& p = page();
  const std::optional<Point> at = p.focus.target(shown_now(), scene_art());
  if (!p.session || !at) return 0;
  InputCollector& input = p.session->input();
  input.move_mouse(at->x, at->y);
  input.press(Button::Mouse);
  input.release(Button::Mouse);
  return 1;
}

// --- How the player is doing (see run_facts.h for the layouts).
RITMO_EXPORT(ritmo_run) const double* ritmo_run() {
  Page& p = page();
  if (p.session)
    flatten_run(*p.session, p.numbers);
  else
    p.numbers.assign(kRunFields, 0);
  return p.numbers.data();
}
RITMO_EXPORT(ritmo_news) const double* ritmo_news() {
  Page& p = page();
  flatten_news(p.session ? p.session->news() : SessionNews{}, p.numbers);
  return p.numbers.data();
}
// The level being played, "" outside the levels.
RITMO_EXPORT(ritmo_level) const char* ritmo_level() {
  return give_text(page().session ? page().session->level() : std::string());
}
// The menu's line under each tried level's button.
RITMO_EXPORT(ritmo_menu_bests) const char* ritmo_menu_bests() {
  Page& p = page();
  if (!p.session) return give_text("[]");
  return give_text(bests_json(button_bests(p.session->world(), p.session->progress()), p.line));
}
// Another attempt at the level: 1, or 0 outside the levels.
RITMO_EXPORT(ritmo_restart_level) int ritmo_restart_level() {
  return page().session && page().session->restart_level();
}
RITMO_EXPORT(ritmo_set_practice) void ritmo_set_practice(int on) {
  if (page().session) page().session->set_practice(on != 0);
}
// 1 when a checkpoint was placed where the avatar is now.
RITMO_EXPORT(ritmo_place_checkpoint) int ritmo_place_checkpoint() {
  return page().session && page().session->place_checkpoint();
}
// 1 when there was a checkpoint to take away.
RITMO_EXPORT(ritmo_remove_checkpoint) int ritmo_remove_checkpoint() {
  return page().session && page().session->remove_checkpoint();
}

// The simulator's line for the step that has just ended, listing the `traced` kinds; null, with
// the fault in ritmo_text(), for an unknown kind name.
RITMO_EXPORT(ritmo_report) const char* ritmo_report(const char* traced, int size) {
  Page& p = page();
  if (!p.session) return give_text("no game is running"), nullptr;
  std::string fault;
  const std::optional<KindSet> kinds = parse_traced_kinds(view(traced, size), game_rules(), &fault);
  if (!kinds) return give_text(fault), nullptr;
  write_frame_report(p.session->world(), *kinds, p.line);
  return give_text(std::string(p.line.text()));
}

// --- Music.
RITMO_EXPORT(ritmo_sound_count) int ritmo_sound_count() {
  return static_cast<int>(Sound::Count);
}
RITMO_EXPORT(ritmo_sound_name) const char* ritmo_sound_name(int sound) {
  if (sound < 0 || sound >= ritmo_sound_count()) return give_text("");
  return give_text(std::string(sound_name(static_cast<Sound>(sound))));
}
// A score synthesised: its left samples then its right ones (ritmo_track_frames() each); null,
// with "FILE:LINE: fault" in ritmo_text(), for a bad score.
RITMO_EXPORT(ritmo_synthesize)
const float* ritmo_synthesize(const char* score, int size, const char* file, int file_size) {
  Track& track = page().track;
  track = synthesize_track(view(score, size), std::string(view(file, file_size)));
  if (!track.error.empty()) return give_text(track.error), nullptr;
  return track.samples.data();
}
// A score's tempo in beats a minute, or 0 for a bad score.
RITMO_EXPORT(ritmo_score_tempo) double ritmo_score_tempo(const char* score, int size) {
  const ScoreRead read = parse_score(view(score, size), "score");
  return read.score ? read.score->tempo : 0;
}
RITMO_EXPORT(ritmo_track_frames) int ritmo_track_frames() {
  return static_cast<int>(page().track.frames);
}
RITMO_EXPORT(ritmo_effect_count) int ritmo_effect_count() {
  return static_cast<int>(kEffectCount);
}
RITMO_EXPORT(ritmo_effect_name) const char* ritmo_effect_name(int effect) {
  if (effect < 0 || effect >= ritmo_effect_count()) return give_text("");
  return give_text(std::string(effect_name(static_cast<Effect>(effect))));
}
// A sound effect synthesised, laid out as a track (ritmo_track_frames() frames); null for no
// such effect.
RITMO_EXPORT(ritmo_synthesize_effect) const float* ritmo_synthesize_effect(int effect) {
  if (effect < 0 || effect >= ritmo_effect_count()) return nullptr;
  Track& track = page().track;
  track = effect_track(static_cast<Effect>(effect));
  return track.samples.data();
}

// --- Pictures: each paint call keeps one picture, read with the calls after it. Null for an
// image that is invisible by design.
RITMO_EXPORT(ritmo_image_count) int ritmo_image_count() {
  return static_cast<int>(Image::Count);
}
RITMO_EXPORT(ritmo_image_name) const char* ritmo_image_name(int image) {
  if (image < 0 || image >= ritmo_image_count()) return give_text("");
  return give_text(std::string(image_name(static_cast<Image>(image))));
}
// Whether the image is a menu button's, which lights up under the pointer.
RITMO_EXPORT(ritmo_image_is_button) int ritmo_image_is_button(int image) {
  return image >= 0 && image < static_cast<int>(kKindCount) &&
         button_label(static_cast<Kind>(image)).has_value();
}
RITMO_EXPORT(ritmo_paint_image) const std::uint8_t* ritmo_paint_image(int image) {
  if (image < 0 || image >= ritmo_image_count()) return give_picture({});
  Picture picture = paint_image(static_cast<ImageId>(image));
  scene_art().images[static_cast<std::size_t>(image)].visible = picture.visible;
  return give_picture(std::move(picture));
}
RITMO_EXPORT(ritmo_paint_outline) const std::uint8_t* ritmo_paint_outline(int image) {
  if (image < 0 || image >= ritmo_image_count()) return give_picture({});
  return give_picture(paint_outline(static_cast<ImageId>(image)));
}
RITMO_EXPORT(ritmo_background_count) int ritmo_background_count() {
  return kBackgroundCount;
}
RITMO_EXPORT(ritmo_background_drifts) int ritmo_background_drifts(int index) {
  return index >= 0 && index < kBackgroundCount && background_drifts(index);
}
RITMO_EXPORT(ritmo_paint_background) const std::uint8_t* ritmo_paint_background(int index) {
  return give_picture(paint_background(index));
}
// 0 the smoke puff, 1 the highlight of a button under the pointer.
RITMO_EXPORT(ritmo_paint_front_picture) const std::uint8_t* ritmo_paint_front_picture(int which) {
  if (which < 0 || which >= static_cast<int>(FrontPicture::Count)) return give_picture({});
  return give_picture(paint_front_picture(static_cast<FrontPicture>(which)));
}
RITMO_EXPORT(ritmo_picture_width) int ritmo_picture_width() {
  return page().picture.width;
}
RITMO_EXPORT(ritmo_picture_height) int ritmo_picture_height() {
  return page().picture.height;
}
RITMO_EXPORT(ritmo_picture_frames) int ritmo_picture_frames() {
  return page().picture.frames;
}
// The text to write over the picture, as JSON (see marks_json).
RITMO_EXPORT(ritmo_picture_text) const char* ritmo_picture_text() {
  return give_text(marks_json(page().picture.text));
}

// --- The beat made visible, and the audio offset calibrated (the same numbers as the desktop).
RITMO_EXPORT(ritmo_beat_pulse)
double ritmo_beat_pulse(double tempo, double seconds, int reduce_motion) {
  return beat_pulse(tempo, seconds, reduce_motion != 0);
}
// The clicks of `bars` bars at `tempo`: count, then each moment in seconds.
RITMO_EXPORT(ritmo_click_beats) const double* ritmo_click_beats(double tempo, int bars) {
  std::vector<double>& n = page().numbers;
  const std::vector<double> beats = click_beats(tempo, bars);
  n.assign(1, static_cast<double>(beats.size()));
  n.insert(n.end(), beats.begin(), beats.end());
  return n.data();
}
// The offset proposed by `tap_count` taps (seconds, from ritmo_alloc) against the clicks of
// `bars` bars at `tempo`: counted taps, offset and spread in ms; 0 taps when there is none.
RITMO_EXPORT(ritmo_propose_offset)
const double* ritmo_propose_offset(double tempo, int bars, const double* taps, int tap_count) {
  std::vector<double>& n = page().numbers;
  const std::vector<double> tapped(taps, taps + (tap_count > 0 ? tap_count : 0));
  const std::optional<OffsetProposal> p = propose_offset(click_beats(tempo, bars), tapped);
  n.assign({0, 0, 0});
  if (p) n = {static_cast<double>(p->taps), p->offset_ms, p->spread_ms};
  return n.data();
}
