// The game's sound effects through the music's audio output: beside the music, with a volume of
// their own, silenced with it by muting. The core synthesises them all at once (they last a
// second or less; it takes a dozen milliseconds, long enough to hitch a frame), which the page
// does while it has nothing else to do after its first frame rather than at the first death. Effects wanted while the page may not sound yet, or while
// it is paused, are let go: they belong to their moment.
import { SAMPLE_RATE } from "./music.js";

export const Effect = Object.freeze({
  Death: "death",
  Checkpoint: "checkpoint",
  LevelComplete: "level_complete",
  MenuMove: "menu_move",
  MenuClick: "menu_click",
});

export class Effects {
  constructor(core, music) {
    this.core = core;
    this.music = music;
    this.volume = 0.8;
    this.buffers = null; // name -> AudioBuffer
    this.output = null;
    this.played = new Map(); // name -> times played, for the page's tests
  }

  play(name) {
    const { context } = this.music;
    if (!context || this.music.paused) return;
    this.prepare();
    this.open(context);
    const source = context.createBufferSource();
    source.buffer = this.buffers.get(name);
    source.connect(this.output);
    source.start();
    this.played.set(name, (this.played.get(name) ?? 0) + 1);
  }

  // From 0 to 1.
  setVolume(volume) {
    this.volume = volume;
    if (this.output) this.output.gain.value = volume;
  }

  prepare() {
    if (this.buffers) return;
    this.buffers = new Map();
    this.core.effectNames().forEach((name, effect) => {
      const { left, right } = this.core.synthesizeEffect(effect);
      const buffer = new AudioBuffer({ length: left.length, numberOfChannels: 2, sampleRate: SAMPLE_RATE });
      buffer.copyToChannel(left, 0);
      buffer.copyToChannel(right, 1);
      this.buffers.set(name, buffer);
    });
  }

  open(context) {
    if (this.output) return;
    this.output = context.createGain();
    this.output.gain.value = this.volume;
    this.output.connect(this.music.master);
  }
}
