// The game in the page: loads the core, the rooms, the art and the music, then steps the world
// 30 times a second and draws every display frame with motion interpolated between the last
// two steps, as the desktop game does. `?start=ROOM` opens a room directly. A room that cannot be
// played shows the fault, and Backspace or the BACK button there leads to the menu.
import { ArtBank } from "./art.js";
import { drawRoomCaption } from "./captions.js";
import { EventType, StepResult, loadCore } from "./core.js";
import { loadFonts, textWidth } from "./fonts.js";
import { listen } from "./input.js";
import { Music } from "./music.js";
import * as overlays from "./overlays.js";
import { SceneRenderer, VIEW_HEIGHT, VIEW_WIDTH } from "./scene.js";

const base = new URL(".", import.meta.url);
const status = document.getElementById("status");
const canvas = document.getElementById("game");

// What the debug overlay shows and the page's tests read.
const stats = { loadMs: null, framesDrawn: 0, steps: 0, room: "", sprites: 0, adverts: 0, fps: 0 };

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
    this.firstRoom = firstRoom;
    this.scene = new SceneRenderer(art);
    this.ctx = canvas.getContext("2d");
    this.mouse = [-1, -1];
    this.paused = this.muted = this.debug = this.ended = false;
    this.asleep = this.pauseDrawn = false;
    this.fault = null;
    this.last = null;
    this.fpsWindow = { seconds: 0, frames: 0 };
    this.begin();
  }

  begin(room = this.firstRoom) {
    this.ended = false;
    for (const sound of [...this.music.wanted.keys()]) this.music.stop(sound);
    const [seed] = crypto.getRandomValues(new Uint32Array(1));
    this.fault = this.core.start(room, seed);
  }

  // The world stops at a fault, so the way back is a new game begun in the menu.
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
    if (!this.paused) this.core.press(this.core.button(name));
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
    this.paused = paused;
    this.music.setPaused(paused);
    this.wake();
  }
  away() {
    if (!this.paused && !this.fault && !this.ended && !this.core.onMenu()) this.setPaused(true);
  }
  menu(by) {
    if (this.paused || this.fault || this.ended || !this.core.onMenu()) return false;
    if (by === 0) this.core.clickFocus();
    else this.core.moveFocus(by);
    return true;
  }
  command(name) {
    this.wake();
    if (name === "pause") {
      if (this.paused || !this.core.onMenu()) this.setPaused(!this.paused);
    } else if (name === "mute") {
      this.muted = !this.muted;
      this.music.setMuted(this.muted);
    } else if (name === "fullscreen") {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen?.();
    } else if (name === "debug") {
      this.debug = !this.debug;
    }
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
    if (!this.paused && !this.fault && !this.ended)
      for (let due = this.core.advance(elapsed); due > 0 && !this.ended && !this.fault; due--) this.step();
    this.render();
    const w = this.fpsWindow;
    w.seconds += elapsed;
    w.frames++;
    if (w.seconds >= 0.5) (stats.fps = w.frames / w.seconds), (w.seconds = 0), (w.frames = 0);
    requestAnimationFrame((t) => this.frame(t));
  }

  step() {
    const result = this.core.step();
    for (const e of this.core.events()) {
      if (e.type === EventType.SoundPlay) {
        this.music.play(e.sound, e.loop);
        if (!this.music.buffers[e.sound]) this.onWantedTrack?.(e.sound);
      } else if (e.type === EventType.SoundStop) {
        this.music.stop(e.sound);
      } else if (e.type === EventType.Advert) {
        stats.adverts++;
      }
    }
    if (result === StepResult.Fault) {
      this.fault = this.core.fault();
      console.error(`ritmo: ${this.fault}`);
    } else if (result === StepResult.Quitting) {
      this.ended = true;
      for (const sound of [...this.music.wanted.keys()]) this.music.stop(sound);
    }
    stats.steps = this.core.steps();
  }

  render() {
    const ctx = this.ctx;
    const blend = this.paused || this.fault || this.ended ? 1 : this.core.blend();
    const scene = this.core.scene(blend, this.mouse[0], this.mouse[1]);
    ctx.clearRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    stats.sprites = this.scene.draw(ctx, scene);
    stats.room = this.core.roomName();
    drawRoomCaption(ctx, stats.room, this.art);
    if (this.muted) overlays.drawMuteMark(ctx);
    if (this.debug)
      overlays.drawDebugOverlay(ctx, {
        ...stats,
        frame: this.core.steps(),
        artSeconds: this.art.seconds,
        musicSeconds: this.music.synthesisSeconds,
        sound: this.music.context !== null,
      });
    if (this.paused) overlays.drawPauseScreen(ctx);
    this.pauseDrawn = this.paused;
    if (this.fault) overlays.drawFaultScreen(ctx, this.fault);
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
  const [core, rooms] = await Promise.all([
    loadCore(fetch(new URL("ritmo.wasm", base)), { textWidth }),
    fetchRooms(),
    loadFonts(base),
  ]);
  const art = new ArtBank(core);
  for (const [name, room] of Object.entries(rooms)) core.addRoom(name, room);
  const music = new Music(core.soundNames().length);
  const firstRoom = new URLSearchParams(location.search).get("start") || core.firstRoom();
  const game = new Game(core, art, music, firstRoom);

  const worker = new Worker(new URL("music_worker.js", base), { type: "module" });
  worker.onmessage = ({ data }) => {
    if (data.fault) return console.error(`ritmo: ${data.fault}`);
    music.synthesisSeconds += data.seconds;
    music.add(data.sound, data);
  };
  worker.postMessage({ start: true });
  game.onWantedTrack = (sound) => worker.postMessage({ first: sound });

  listen(canvas, roomPoint, game, document.getElementById("pause"));
  canvas.focus();
  status.textContent = "";
  window.ritmo = { stats, music, game };
  requestAnimationFrame((t) => game.frame(t));
}

main().catch((fault) => {
  status.textContent = `Ritmo cannot start: ${fault.message}`;
  throw fault;
});
