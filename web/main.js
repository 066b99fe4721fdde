// The game in the page: loads the core, the rooms, the art and the music, then steps the world
// 30 times a second and draws every display frame with motion interpolated between the last
// two steps, as the desktop game does. `?start=ROOM` opens a room directly, and `&at=T` begins a
// level part-way, as `ritmo play --at` does (see start_point.js). A room that cannot be played,
// or a start part-way that cannot be made, shows the fault, and Backspace or the BACK button
// there leads to the menu. The session in the core counts attempts and best runs for as long as
// the tab keeps the page, and the tab keeps the audio offset and reduce motion (sessionStorage).
import { ArtBank } from "./art.js";
import { Calibration } from "./calibration.js";
import { drawRoomCaption } from "./captions.js";
import { EventType, StepResult, loadCore } from "./core.js";
import { Effect, Effects } from "./effects.js";
import { loadFonts, textWidth } from "./fonts.js";
import { Gamepads } from "./gamepad.js";
import { listen } from "./input.js";
import { Music } from "./music.js";
import * as overlays from "./overlays.js";
import { OFFSET_LIMIT_MS, PauseMenu } from "./pause_menu.js";
import { RunWatch } from "./run_watch.js";
import { SceneRenderer, VIEW_HEIGHT, VIEW_WIDTH } from "./scene.js";
import { fetchReplay, startPoint } from "./start_point.js";

const base = new URL(".", import.meta.url);
const status = document.getElementById("status");
const canvas = document.getElementById("game");
const kStepSeconds = 1 / 30;
// The tempo of the calibration's clicks where no level's track gives one.
const kCalibrationTempo = 120;

// The player's settings kept for the tab; a browser that keeps nothing (storage turned off) has
// them for the page alone.
const kept = new Map();
function tabStore(key, value) {
  try {
    if (value === undefined) return sessionStorage.getItem(key) ?? kept.get(key) ?? null;
    sessionStorage.setItem(key, value);
  } catch {
    if (value === undefined) return kept.get(key) ?? null;
  }
  kept.set(key, value);
  return value;
}
const settings = {
  get audioOffsetMs() {
    const ms = Number(tabStore("ritmo.audioOffsetMs"));
    return Number.isFinite(ms) ? Math.max(-OFFSET_LIMIT_MS, Math.min(OFFSET_LIMIT_MS, ms)) : 0;
  },
  set audioOffsetMs(ms) {
    tabStore("ritmo.audioOffsetMs", String(ms));
  },
  get reduceMotion() {
    return tabStore("ritmo.reduceMotion") === "on";
  },
  set reduceMotion(on) {
    tabStore("ritmo.reduceMotion", on ? "on" : "off");
  },
};

// What the debug overlay shows and the page's tests read.
// `hud` and `bests`: what the last frame showed of how the player is doing (see overlays.js).
// `pulse`: the beat's brightening in the last frame; `musicResyncs`: how often the music was put
// back in step with the world after a stall; `start`: the run as a start part-way handed it over
// (see Core.run()), null before one.
const stats = { loadMs: null, framesDrawn: 0, steps: 0, room: "", sprites: 0, adverts: 0, fps: 0, hud: null,
  bests: [], pulse: 0, musicResyncs: 0, start: null };

// Every room file, together as { NAME: text of NAME.tmj }.
async function fetchRooms() {
  const response = await fetch(new URL("rooms.json", base));
  if (!response.ok) throw new Error(`rooms.json: cannot be fetched (${response.status})`);
  return response.json();
}

class Game {
  constructor(core, art, music, firstRoom) {
    this.core = core;
    this.art = art;
    this.music = music;
    this.effects = new Effects(core, music);
    this.watch = new RunWatch(core);
    this.pauseMenu = new PauseMenu({
      resume: () => this.setPaused(false),
      restart: () => {
        this.core.restartLevel();
        this.setPaused(false);
      },
      practice: () => this.command("practice"),
      menu: () => this.backToMenu(),
      musicVolume: (v) => this.music.setVolume(v),
      effectsVolume: (v) => this.effects.setVolume(v),
      audioOffset: (ms) => this.setAudioOffset(ms),
      calibrate: () => this.calibrate(),
      reduceMotion: () => {
        this.reduceMotion = settings.reduceMotion = !this.reduceMotion;
        this.pauseMenu.update(this.pauseState());
      },
    });
    this.calibration = new Calibration(core, {
      accept: (ms) => this.setAudioOffset(ms),
      close: () => this.calibrated(),
    });
    this.pads = new Gamepads(this);
    this.reduceMotion = settings.reduceMotion;
    this.music.setOffset(settings.audioOffsetMs);
    // The world's step at which each wanted sound began: the music is kept to it.
    this.soundStarts = new Map();
    this.firstRoom = firstRoom;
    this.scene = new SceneRenderer(art);
    this.ctx = canvas.getContext("2d");
    this.mouse = [-1, -1];
    this.paused = this.muted = this.debug = this.ended = false;
    this.asleep = this.pauseDrawn = false;
    this.fault = this.faultTitle = null;
    this.last = null;
    this.fpsWindow = { seconds: 0, frames: 0 };
    this.begin();
  }

  // A new game in `room`, from its start or, given `start` (see start_point.js), part-way.
  begin(room = this.firstRoom, start = null) {
    this.ended = false;
    for (const sound of [...this.music.wanted.keys()]) this.music.stop(sound);
    this.soundStarts.clear();
    if (start) {
      this.fault = this.core.startAt(room, start.at, start);
      this.faultTitle = this.fault && "This level cannot begin there";
      if (!this.fault) this.playFromStart();
    } else {
      const [seed] = crypto.getRandomValues(new Uint32Array(1));
      this.fault = this.core.start(room, seed);
      this.faultTitle = null;
    }
    this.watch.begin();
  }

  // The sounds the run to the start point left playing, each as far in as the world is there.
  playFromStart() {
    for (const { sound, loop, step } of this.core.startSounds()) {
      this.music.play(sound, loop);
      this.soundStarts.set(sound, step);
      if (!this.music.buffers[sound]) this.onWantedTrack?.(sound);
      this.music.align(sound, this.worldSeconds(sound));
    }
    stats.start = this.core.run();
  }

  // The world stops at a fault, so the way back is a new game begun in the menu; so is the pause
  // screen's. The player's progress goes on with it.
  backToMenu() {
    this.setPaused(false);
    this.begin(this.core.firstRoom());
  }

  // --- The player.
  gesture() {
    this.music.unlock();
  }
  press(name) {
    this.wake();
    if (this.ended) return this.begin();
    if (this.fault) {
      if (name === "Backspace" || (name === "Mouse" && overlays.onBackButton(...this.mouse))) this.backToMenu();
      return;
    }
    if (this.paused) return;
    // A click leaves the finish for the run that has begun again; it is no jump in it.
    if (name === "Mouse" && this.watch.dismissFinish()) return;
    if (name === "Mouse" && this.core.onButton(...this.mouse)) this.effects.play(Effect.MenuClick);
    this.core.press(this.core.button(name));
  }
  // Releases always reach the game, so that no button stays held across a pause.
  release(name) {
    this.core.release(this.core.button(name));
  }
  pointer(x, y) {
    this.wake();
    this.mouse = [x, y];
    this.core.moveMouse(x, y);
    // The track of the level under the pointer is made ready before the click that opens it.
    const sound = this.core.trackUnder(x, y);
    if (sound >= 0 && !this.music.buffers[sound]) {
      this.music.foresee(sound);
      this.onWantedTrack?.(sound);
    }
  }
  // A menu has nothing to pause; Esc there only leaves a pause the window brought.
  setPaused(paused) {
    const was = this.paused;
    this.paused = paused;
    this.music.setPaused(paused);
    if (paused) this.pauseMenu.show(this.pauseState());
    else this.pauseMenu.hide();
    if (was && !paused) canvas.focus();
    this.wake();
  }
  pauseState() {
    const { level, practice } = this.core.run();
    return { level: level !== "", practice, musicVolume: this.music.volume, effectsVolume: this.effects.volume,
      audioOffset: this.music.offsetMs, reduceMotion: this.reduceMotion, pad: this.pads.name };
  }

  // --- The audio offset and its calibration.
  setAudioOffset(ms) {
    this.music.setOffset(ms);
    settings.audioOffsetMs = ms;
    if (this.paused) this.pauseMenu.update(this.pauseState());
  }
  // The track wanted now whose tempo is known (in a level, the level's): { sound, tempo }, or null.
  beatTrack() {
    for (const sound of this.music.wanted.keys())
      if (this.music.tempos[sound] > 0 && this.soundStarts.has(sound)) return { sound, tempo: this.music.tempos[sound] };
    return null;
  }
  // From the pause screen, or from the info room, which is paused for it so that taps play nothing.
  calibrate() {
    this.music.unlock();
    this.calibratingInPlay = !this.paused;
    if (this.calibratingInPlay) {
      this.paused = true;
      this.music.setPaused(true);
    }
    this.pauseMenu.hide();
    this.calibration.start(this.beatTrack()?.tempo ?? kCalibrationTempo);
  }
  calibrated() {
    if (this.calibratingInPlay) return this.setPaused(false);
    this.pauseMenu.show(this.pauseState());
    this.pauseMenu.calibrate.focus();
  }
  // --- A gamepad (see gamepad.js).
  padTap(ms) {
    if (!this.calibration.shown) return false;
    this.calibration.tap(ms);
    return true;
  }
  padPause(move) {
    if (this.pauseMenu.shown) this.pauseMenu.padMove(move);
  }
  away() {
    if (!this.paused && !this.fault && !this.ended && !this.core.onMenu()) this.setPaused(true);
  }
  menu(by) {
    if (this.calibration.shown) return true;
    if (this.paused) return this.pauseMenu.shown && this.pauseMenu.take(by);
    if (this.fault || this.ended || !this.core.onMenu()) return false;
    if (by === 0) {
      if (this.core.clickFocus()) this.effects.play(Effect.MenuClick);
    } else if (this.core.moveFocus(by)) {
      this.effects.play(Effect.MenuMove);
    }
    return true;
  }
  // Whether the command was taken (see input.js).
  command(name) {
    this.wake();
    const playing = !this.paused && !this.fault && !this.ended;
    if (name === "restart") {
      // Another attempt at the level; the session counts it. Outside a level it does nothing.
      return playing && this.core.restartLevel();
    } else if (name === "practice") {
      const { level, practice } = this.core.run();
      if (this.fault || this.ended || !level) return false;
      this.core.setPractice(!practice);
      if (this.paused) this.pauseMenu.update(this.pauseState());
    } else if (name === "checkpoint") {
      if (!this.core.placeCheckpoint()) return false;
      this.effects.play(Effect.Checkpoint);
    } else if (name === "uncheckpoint") {
      return this.core.removeCheckpoint();
    } else if (name === "enter") {
      return playing && this.watch.dismissFinish();
    } else if (name === "pause") {
      if (this.calibration.shown) this.calibration.close();
      else if (this.paused || !this.core.onMenu()) this.setPaused(!this.paused);
    } else if (name === "mute") {
      this.muted = !this.muted;
      this.music.setMuted(this.muted);
    } else if (name === "fullscreen") {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen?.();
    } else if (name === "debug") {
      this.debug = !this.debug;
    }
    return true;
  }

  // --- Time.
  // The pause screen does not change once drawn: the page stops asking for display frames
  // until something changes it (the player's keys and pointer, see wake()).
  wake() {
    if (!this.asleep) return;
    this.asleep = false;
    this.last = null;
    requestAnimationFrame((t) => this.frame(t));
  }
  frame(now) {
    if (this.paused && this.pauseDrawn) {
      this.asleep = true;
      this.pauseDrawn = false;
      return;
    }
    const elapsed = this.last === null ? 0 : (now - this.last) / 1000;
    this.last = now;
    if (!this.paused && !this.fault && !this.ended) {
      for (let due = this.core.advance(elapsed); due > 0 && !this.ended && !this.fault; due--) this.step();
      // A stall (a slow page, a tab in the background) lost the world steps the music did not.
      if (elapsed > (this.core.maxCatchUp() + 1) * kStepSeconds) this.keepMusicInStep();
    }
    this.render();
    const w = this.fpsWindow;
    w.seconds += elapsed;
    w.frames++;
    if (w.seconds >= 0.5) (stats.fps = w.frames / w.seconds), (w.seconds = 0), (w.frames = 0);
    requestAnimationFrame((t) => this.frame(t));
  }

  step() {
    const result = this.core.step();
    const { effects, resumeSeconds } = this.watch.follow();
    for (const effect of effects) this.effects.play(effect);
    if (resumeSeconds !== null) {
      this.music.resumeAt(resumeSeconds);
      for (const sound of this.music.wanted.keys()) this.soundStarts.set(sound, this.core.steps() - resumeSeconds / kStepSeconds);
    }
    for (const e of this.core.events()) {
      if (e.type === EventType.SoundPlay) {
        this.music.play(e.sound, e.loop);
        this.soundStarts.set(e.sound, this.core.steps());
        if (!this.music.buffers[e.sound]) this.onWantedTrack?.(e.sound);
      } else if (e.type === EventType.SoundStop) {
        this.music.stop(e.sound);
        this.soundStarts.delete(e.sound);
      } else if (e.type === EventType.Advert) {
        stats.adverts++;
      }
    }
    if (result === StepResult.Fault) {
      this.fault = this.core.fault();
      this.faultTitle = null;
      console.error(`ritmo: ${this.fault}`);
    } else if (result === StepResult.Quitting) {
      this.ended = true;
      for (const sound of [...this.music.wanted.keys()]) this.music.stop(sound);
    }
    stats.steps = this.core.steps();
  }

  // How far into `sound` the world is now, in seconds.
  worldSeconds(sound) {
    return (this.core.steps() + this.core.blend() - this.soundStarts.get(sound)) * kStepSeconds;
  }
  // Every wanted sound put where the world's frame has it.
  keepMusicInStep() {
    for (const sound of [...this.music.wanted.keys()])
      if (this.soundStarts.has(sound)) this.music.align(sound, this.worldSeconds(sound));
    stats.musicResyncs++;
  }

  // The beat's brightening over the level, from its track's tempo at the world's moment in it.
  drawBeatPulse(ctx) {
    const track = this.core.run().level && !this.paused && !this.fault && !this.ended ? this.beatTrack() : null;
    stats.pulse = track ? this.core.beatPulse(track.tempo, this.worldSeconds(track.sound), this.reduceMotion) : 0;
    if (stats.pulse <= 0) return;
    ctx.fillStyle = `rgba(255, 255, 255, ${stats.pulse})`;
    ctx.fillRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
  }

  render() {
    const ctx = this.ctx;
    const blend = this.paused || this.fault || this.ended ? 1 : this.core.blend();
    const scene = this.core.scene(blend, this.mouse[0], this.mouse[1]);
    ctx.clearRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    stats.sprites = this.scene.draw(ctx, scene);
    this.drawBeatPulse(ctx);
    stats.room = this.core.roomName();
    this.onRoom?.(stats.room);
    drawRoomCaption(ctx, stats.room, this.art);
    stats.bests = this.core.menuBests();
    overlays.drawMenuBests(ctx, stats.bests);
    stats.hud = this.watch.hud();
    overlays.drawHud(ctx, stats.hud);
    if (this.muted) overlays.drawMuteMark(ctx);
    if (this.debug)
      overlays.drawDebugOverlay(ctx, {
        ...stats,
        frame: this.core.steps(),
        artSeconds: this.art.seconds,
        musicSeconds: this.music.synthesisSeconds,
        sound: this.music.context !== null,
        latency: this.music.latency(),
        offsetMs: this.music.offsetMs,
      });
    if (this.paused) overlays.drawPauseScreen(ctx);
    this.pauseDrawn = this.paused;
    if (this.fault) overlays.drawFaultScreen(ctx, this.fault, this.faultTitle ?? undefined);
    if (this.ended) overlays.drawEndScreen(ctx);
    stats.framesDrawn++;
    if (stats.loadMs === null) stats.loadMs = performance.now();
  }
}

function roomPoint(x, y) {
  const r = canvas.getBoundingClientRect();
  return [((x - r.left) * VIEW_WIDTH) / r.width, ((y - r.top) * VIEW_HEIGHT) / r.height];
}

async function main() {
  // The page's two largest files, the core and the rooms, come down together. The art is painted
  // once both are in: painting holds the page's thread, which reads the rooms as they come.
  // A start part-way also fetches its level's stored solution, beside them.
  const address = new URLSearchParams(location.search);
  const [level, at] = [address.get("start"), address.get("at")];
  const [core, rooms, , replay] = await Promise.all([
    loadCore(fetch(new URL("ritmo.wasm", base)), { textWidth }),
    fetchRooms(),
    loadFonts(base),
    at !== null && level ? fetchReplay(base, level) : null,
  ]);
  const art = new ArtBank(core);
  for (const [name, room] of Object.entries(rooms)) core.addRoom(name, room);
  const music = new Music(core.soundNames().length);
  const firstRoom = level || core.firstRoom();
  const start = at !== null ? await startPoint(base, core, firstRoom, at, replay) : null;
  const game = new Game(core, art, music, firstRoom);

  const worker = new Worker(new URL("music_worker.js", base), { type: "module" });
  worker.onmessage = ({ data }) => {
    if (data.fault) return console.error(`ritmo: ${data.fault}`);
    music.synthesisSeconds += data.seconds;
    music.add(data.sound, data);
  };
  worker.postMessage({ start: true });
  game.onWantedTrack = (sound) => worker.postMessage({ first: sound });
  // Begun once the worker is there to make the track that the start plays from part-way.
  if (start) game.begin(firstRoom, start);

  listen(canvas, roomPoint, game, document.getElementById("pause"));
  // Pads are polled whether or not the page draws (it sleeps on the pause screen).
  const pollPads = () => {
    game.pads.poll();
    requestAnimationFrame(pollPads);
  };
  requestAnimationFrame(pollPads);
  const infoCalibrate = document.getElementById("calibrate-info");
  infoCalibrate.addEventListener("click", () => game.calibrate());
  game.onRoom = (room) => (infoCalibrate.hidden = room !== "MENU_INFO" || game.paused);
  canvas.focus();
  status.textContent = "";
  window.ritmo = { stats, music, game, effects: game.effects };
  requestAnimationFrame((t) => game.frame(t));
  (window.requestIdleCallback ?? setTimeout)(() => game.effects.prepare());
}

main().catch((fault) => {
  status.textContent = `Ritmo cannot start: ${fault.message}`;
  throw fault;
});
