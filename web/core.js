// The game's WebAssembly core, for the page and for Node alike: loading it, and thin wrappers
// that carry text and numbers across (the C side is src/wasm/ritmo_wasm.cpp).

export const EventType = Object.freeze({
  RoomStart: 0,
  Advert: 1,
  SoundPlay: 2,
  SoundStop: 3,
  GameRestart: 4,
  Quit: 5,
  LevelComplete: 6,
});
export const StepResult = Object.freeze({ Going: 0, Quitting: 1, Fault: 2 });
// The layout of a frame's numbers (src/wasm/draw_buffer.h).
export const LOOK_FIELDS = 6;
export const PUFF_FIELDS = 7;
export const SPRITE_FIELDS = 13;
// The layout of a scene's numbers, the same file.
export const SCENE_HEAD_FIELDS = 4;
export const BLIT_FIELDS = 18;
// The layout of the run's and the news' numbers (src/wasm/run_facts.h).
export const RUN_FIELDS = 7;
export const CHECKPOINT_FIELDS = 2;
export const NEWS_FIELDS = 5;
export const BlitPicture = Object.freeze({ Image: 0, Background: 1, Puff: 2, Highlight: 3, Outline: 4 });

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const ESPIPE = 70;

// The few system calls the C library asks for: writes to the standard streams (an assert's
// message), seeking (refused: there are no files) and random bytes.
function systemCalls(memory, log) {
  let pending = "";
  return {
    fd_write(fd, iovs, count, writtenAt) {
      const view = new DataView(memory().buffer);
      let written = 0;
      for (let i = 0; i < count; i++) {
        const at = view.getUint32(iovs + 8 * i, true);
        const size = view.getUint32(iovs + 8 * i + 4, true);
        pending += decoder.decode(new Uint8Array(memory().buffer, at, size));
        written += size;
      }
      for (let nl = pending.indexOf("\n"); nl >= 0; nl = pending.indexOf("\n")) {
        log(`ritmo.wasm (fd ${fd}): ${pending.slice(0, nl)}`);
        pending = pending.slice(nl + 1);
      }
      view.setUint32(writtenAt, written, true);
      return 0;
    },
    fd_close: () => 0,
    fd_seek: () => ESPIPE,
    random_get(at, size) {
      for (let done = 0; done < size; done += 65536)
        crypto.getRandomValues(new Uint8Array(memory().buffer, at + done, Math.min(65536, size - done)));
      return 0;
    },
  };
}

// `source`: the module's bytes, or a fetch() response of it (or a promise of either). `textWidth(text, pixels, bold)`
// measures a line of DejaVu Sans for the pictures' labels; without it labels take no room.
export async function loadCore(source, { textWidth = () => 0, log = console.error } = {}) {
  source = await source;
  let exports = null;
  const memory = () => exports.memory;
  const imports = {
    wasi_snapshot_preview1: systemCalls(memory, log),
    ritmo: {
      text_width(at, size, pixels, bold) {
        const text = decoder.decode(new Uint8Array(memory().buffer, at, size));
        return Math.round(textWidth(text, pixels, bold !== 0));
      },
    },
  };
  const { instance } =
    typeof Response !== "undefined" && source instanceof Response
      ? await WebAssembly.instantiateStreaming(source, imports)
      : await WebAssembly.instantiate(source, imports);
  exports = instance.exports;
  exports._initialize();
  return new Core(exports);
}

export class Core {
  constructor(exports) {
    this.x = exports;
    this.buttons = new Map();
    for (let b = 0; b < exports.ritmo_button_count(); b++)
      this.buttons.set(this.text(exports.ritmo_button_name(b)), b);
  }

  // --- Text across the boundary.
  text(at = this.x.ritmo_text()) {
    if (!at) return null;
    return decoder.decode(new Uint8Array(this.x.memory.buffer, at, this.x.ritmo_text_size()));
  }
  // Calls `f` with each string as (pointer, size) in the module's memory.
  withText(strings, f) {
    const blocks = strings.map((s) => {
      const bytes = encoder.encode(s);
      const at = this.x.ritmo_alloc(bytes.length);
      new Uint8Array(this.x.memory.buffer, at, bytes.length).set(bytes);
      return [at, bytes.length];
    });
    try {
      return f(...blocks.flat());
    } finally {
      for (const [at] of blocks) this.x.ritmo_free(at);
    }
  }
  numbers(at, count) {
    return new Float64Array(this.x.memory.buffer, at, count).slice();
  }

  // --- Rooms and the running game.
  addRoom(name, text) {
    this.withText([name, text], this.x.ritmo_add_room);
  }
  // The room a game starts in unless told otherwise: the menu.
  firstRoom() {
    return this.text(this.x.ritmo_first_room());
  }
  // A new game from `room`; the fault as text when it cannot start, else null.
  start(room, seed = 0) {
    return this.withText([room], (at, size) => this.x.ritmo_start(at, size, seed)) === 0
      ? null
      : this.text();
  }
  // The sound of the track that `room` starts, or -1.
  levelTrack(room) {
    return this.withText([room], this.x.ritmo_level_track);
  }
  // A new game in the level `room` begun at `at` (seconds or "bar:N") by its stored solution
  // `replay`, in practice with a checkpoint there; `score` is the text of its track's score. Either
  // is null when the page has none. Null, or the one line why not (the game running goes on).
  startAt(room, at, { score = null, replay = null } = {}) {
    const given = (text, size) => (text === null ? -1 : size);
    return this.withText([room, at, score ?? "", replay ?? ""], (r, rs, a, as, s, ss, p, ps) =>
      this.x.ritmo_start_at(r, rs, a, as, s, given(score, ss), p, given(replay, ps))) === 0
      ? null
      : this.text();
  }
  // The sounds playing where the last startAt() began: [{ sound, loop, step }], `step` the one
  // after which the sound began.
  startSounds() {
    const at = this.x.ritmo_start_sounds();
    const count = new Float64Array(this.x.memory.buffer, at, 1)[0];
    const n = this.numbers(at, 1 + 3 * count);
    const sounds = [];
    for (let i = 0; i < count; i++) sounds.push({ sound: n[1 + 3 * i], loop: n[2 + 3 * i] !== 0, step: n[3 + 3 * i] });
    return sounds;
  }
  // An input script in the simulator's format, from the next step on; null or the fault.
  playScript(text, file) {
    return this.withText([text, file], this.x.ritmo_play_script) === 0 ? null : this.text();
  }
  button(name) {
    return this.buttons.get(name);
  }
  press(button) {
    this.x.ritmo_press(button);
  }
  release(button) {
    this.x.ritmo_release(button);
  }
  moveMouse(x, y) {
    this.x.ritmo_move_mouse(x, y);
  }
  // Whether the screen is a menu, where the keyboard moves a focus about the buttons.
  onMenu() {
    return this.x.ritmo_on_menu() !== 0;
  }
  // Whether (x, y) in room coordinates lies on a menu button.
  onButton(x, y) {
    return this.x.ritmo_on_button(x, y) !== 0;
  }
  // Passes the focus `by` buttons on; false on a screen without buttons.
  moveFocus(by) {
    return this.x.ritmo_move_focus(by) !== 0;
  }
  // Clicks the focused button as the mouse would; false when no button has the focus.
  clickFocus() {
    return this.x.ritmo_click_focus() !== 0;
  }
  // The track of the level the menu button at (x, y) opens, or -1.
  trackUnder(x, y) {
    return this.x.ritmo_track_under(x, y);
  }
  advance(seconds) {
    return this.x.ritmo_advance(seconds);
  }
  blend() {
    return this.x.ritmo_blend();
  }
  // The most steps one advance() makes due; time lost beyond them is let go.
  maxCatchUp() {
    return this.x.ritmo_max_catch_up();
  }
  // One step: StepResult.Going, Quitting or Fault (then fault() tells why).
  step(draw = true) {
    const result = this.x.ritmo_step(draw ? 1 : 0);
    this.lastFault = result === StepResult.Fault ? this.text() : null;
    return result;
  }
  fault() {
    return this.lastFault;
  }
  steps() {
    return this.x.ritmo_steps();
  }
  roomName() {
    return this.text(this.x.ritmo_room_name());
  }
  events() {
    const at = this.x.ritmo_events();
    const count = new Float64Array(this.x.memory.buffer, at, 1)[0];
    const n = this.numbers(at, 1 + 3 * count);
    const events = [];
    for (let i = 0; i < count; i++)
      events.push({ type: n[1 + 3 * i], sound: n[2 + 3 * i], loop: n[3 + 3 * i] !== 0 });
    return events;
  }
  // The scene `blend` of the way from the previous step to the last, as flat numbers.
  shown(blend) {
    const at = this.x.ritmo_shown(blend);
    const head = new Float64Array(this.x.memory.buffer, at, LOOK_FIELDS);
    return this.numbers(at, LOOK_FIELDS + PUFF_FIELDS * head[4] + SPRITE_FIELDS * head[5]);
  }
  // What to draw now, `blend` of the way from the previous step to the last, with the pointer at
  // (mouseX, mouseY) in room coordinates: the fill colour, then the blits back to front.
  scene(blend, mouseX, mouseY) {
    const at = this.x.ritmo_scene(blend, mouseX, mouseY);
    const head = new Float64Array(this.x.memory.buffer, at, SCENE_HEAD_FIELDS);
    return this.numbers(at, SCENE_HEAD_FIELDS + BLIT_FIELDS * head[3]);
  }
  // --- How the player is doing.
  // The run being played: { level, attempt (0 outside the levels), share (0 to 1), practice,
  // runFrame, dead, best, checkpoints: [{ runFrame, x }] oldest first, x across the view }.
  run() {
    const at = this.x.ritmo_run();
    const head = new Float64Array(this.x.memory.buffer, at, RUN_FIELDS);
    const n = this.numbers(at, RUN_FIELDS + CHECKPOINT_FIELDS * head[6]);
    const checkpoints = [];
    for (let i = RUN_FIELDS; i < n.length; i += CHECKPOINT_FIELDS)
      checkpoints.push({ runFrame: n[i], x: n[i + 1] });
    return { level: this.text(this.x.ritmo_level()), attempt: n[0], share: n[1], practice: n[2] !== 0,
      runFrame: n[3], dead: n[4] !== 0, best: n[5], checkpoints };
  }
  // What the last step brought: { levelComplete, newBest, checkpointPlaced, returned,
  // resumeSeconds } (a return to a checkpoint resumes the music that far into the run).
  news() {
    const n = this.numbers(this.x.ritmo_news(), NEWS_FIELDS);
    return { levelComplete: n[0] !== 0, newBest: n[1] !== 0, checkpointPlaced: n[2] !== 0,
      returned: n[3] !== 0, resumeSeconds: n[4] };
  }
  // The line under each tried level's menu button: [{ left, top, right, bottom, text, won }].
  menuBests() {
    return JSON.parse(this.text(this.x.ritmo_menu_bests()));
  }
  // Another attempt at the level; false outside the levels.
  restartLevel() {
    return this.x.ritmo_restart_level() !== 0;
  }
  setPractice(on) {
    this.x.ritmo_set_practice(on ? 1 : 0);
  }
  // A checkpoint where the avatar is now; false unless practising a level with it alive.
  placeCheckpoint() {
    return this.x.ritmo_place_checkpoint() !== 0;
  }
  removeCheckpoint() {
    return this.x.ritmo_remove_checkpoint() !== 0;
  }

  // The simulator's JSON line for the last step; throws for an unknown kind name.
  report(traced) {
    const line = this.text(this.withText([traced], this.x.ritmo_report));
    if (line === null) throw new Error(`report: ${this.text()}`);
    return line;
  }

  // --- Music.
  soundNames() {
    const names = [];
    for (let s = 0; s < this.x.ritmo_sound_count(); s++) names.push(this.text(this.x.ritmo_sound_name(s)));
    return names;
  }
  // A score's text synthesised: { left, right } Float32Arrays at 44.1 kHz; throws for a bad score.
  synthesize(score, file) {
    const at = this.withText([score, file], this.x.ritmo_synthesize);
    if (!at) throw new Error(this.text());
    return this.track(at);
  }

  // The sound effects' names, in the order synthesizeEffect() takes them.
  effectNames() {
    const names = [];
    for (let e = 0; e < this.x.ritmo_effect_count(); e++) names.push(this.text(this.x.ritmo_effect_name(e)));
    return names;
  }
  // An effect synthesised: { left, right } as synthesize() gives a track.
  synthesizeEffect(effect) {
    const at = this.x.ritmo_synthesize_effect(effect);
    if (!at) throw new Error(`no sound effect ${effect}`);
    return this.track(at);
  }
  // A score's tempo in beats a minute, or 0 for a bad score.
  scoreTempo(score) {
    return this.withText([score], this.x.ritmo_score_tempo);
  }
  track(at) {
    const frames = this.x.ritmo_track_frames();
    const all = new Float32Array(this.x.memory.buffer, at, 2 * frames);
    return { left: all.slice(0, frames), right: all.slice(frames) };
  }

  // --- Pictures: { width, height, frames, rgba, text } (width of one frame, rgba of the strip of
  // frames, text to write over it), or null for an image that is invisible by design.
  imageCount() {
    return this.x.ritmo_image_count();
  }
  imageName(image) {
    return this.text(this.x.ritmo_image_name(image));
  }
  isButton(image) {
    return this.x.ritmo_image_is_button(image) !== 0;
  }
  paintImage(image) {
    return this.picture(this.x.ritmo_paint_image(image));
  }
  // The image's contrast ring, its frames each larger by the margin on every side; null for an
  // image that has none.
  paintOutline(image) {
    return this.picture(this.x.ritmo_paint_outline(image));
  }
  backgroundCount() {
    return this.x.ritmo_background_count();
  }
  backgroundDrifts(index) {
    return this.x.ritmo_background_drifts(index) !== 0;
  }
  paintBackground(index) {
    return this.picture(this.x.ritmo_paint_background(index));
  }
  paintPuff() {
    return this.picture(this.x.ritmo_paint_front_picture(0));
  }
  paintButtonHighlight() {
    return this.picture(this.x.ritmo_paint_front_picture(1));
  }
  picture(at) {
    if (!at) return null;
    const width = this.x.ritmo_picture_width();
    const height = this.x.ritmo_picture_height();
    const frames = this.x.ritmo_picture_frames();
    const rgba = new Uint8ClampedArray(this.x.memory.buffer, at, width * frames * height * 4).slice();
    const text = JSON.parse(this.text(this.x.ritmo_picture_text()));
    return { width, height, frames, rgba, text };
  }

  // --- The beat made visible, and the audio offset (src/look/beat_pulse.h,
  // src/session/tap_calibration.h).
  // The share of white laid over the scene `seconds` into a track of `tempo` beats a minute.
  beatPulse(tempo, seconds, reduceMotion) {
    return this.x.ritmo_beat_pulse(tempo, seconds, reduceMotion ? 1 : 0);
  }
  // The moments in seconds of the clicks of `bars` bars at `tempo`.
  clickBeats(tempo, bars) {
    const at = this.x.ritmo_click_beats(tempo, bars);
    const count = new Float64Array(this.x.memory.buffer, at, 1)[0];
    return [...this.numbers(at, 1 + count).subarray(1)];
  }
  // What taps (seconds, on the clicks' clock) propose against those clicks: { taps, offsetMs,
  // spreadMs }, or null with too few taps near a click.
  proposeOffset(tempo, bars, taps) {
    const at = this.x.ritmo_alloc(8 * Math.max(taps.length, 1));
    try {
      new Float64Array(this.x.memory.buffer, at, taps.length).set(taps);
      const [counted, offsetMs, spreadMs] = this.numbers(this.x.ritmo_propose_offset(tempo, bars, at, taps.length), 3);
      return counted > 0 ? { taps: counted, offsetMs, spreadMs } : null;
    } finally {
      this.x.ritmo_free(at);
    }
  }
}
