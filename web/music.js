// The game's tracks through WebAudio. The core synthesises them (in a worker, so the menu is not
// held up) when the game first wants them, and the game's sound events start and stop them: one
// voice per sound, so starting a sound restarts it and stopping it halts just that one. Browsers
// allow sound only after the player's first click or key: until then the page keeps track of what
// would be playing and starts it from where it would be, as it does for a track that arrives late.
// The music has a volume of its own under the page's main output (`master`), which the sound
// effects share and muting silences. Each voice starts ahead by the output's latency (where the
// browser reports it) and the player's audio offset, so that a beat is heard when the game
// reaches it.
export const SAMPLE_RATE = 44100;

// A decoded track is some 30 MB of stereo floats, too much to keep all seven on a phone; the
// worker makes one again in well under a second, so the page keeps only the last few wanted.
export const HELD_TRACKS = 3;

export class Music {
  constructor(soundCount) {
    this.buffers = new Array(soundCount).fill(null);
    this.tempos = new Array(soundCount).fill(0); // beats a minute, once a track has been made
    this.lastWanted = new Array(soundCount).fill(0); // the `wants` count at the latest play()
    this.wants = 0;
    this.wanted = new Map(); // sound -> { loop, since (ms, page clock) }
    this.voices = new Map(); // sound -> AudioBufferSourceNode
    this.context = null;
    this.muted = false;
    this.volume = 1;
    this.offsetMs = 0;
    this.synthesisSeconds = 0;
  }

  // Call from a user gesture: the first one opens the audio output.
  unlock() {
    if (this.context) {
      if (this.context.state === "suspended" && !this.paused) this.context.resume();
      return;
    }
    this.context = new AudioContext();
    this.master = this.context.createGain();
    this.master.gain.value = this.muted ? 0 : 1;
    this.master.connect(this.context.destination);
    this.output = this.context.createGain();
    this.output.gain.value = this.volume;
    this.output.connect(this.master);
    for (const sound of this.wanted.keys()) this.voice(sound);
  }

  // Takes a synthesised track: { left, right } Float32Arrays. A second copy of a held track (asked
  // for twice before the first arrived) is let go.
  add(sound, { left, right, tempo }) {
    this.tempos[sound] = tempo ?? 0;
    if (this.buffers[sound]) return;
    const buffer = new AudioBuffer({ length: left.length, numberOfChannels: 2, sampleRate: SAMPLE_RATE });
    buffer.copyToChannel(left, 0);
    buffer.copyToChannel(right, 1);
    this.buffers[sound] = buffer;
    this.letGoOfOldTracks();
    if (this.wanted.has(sound)) this.voice(sound);
  }

  // Drops the tracks wanted longest ago until at most HELD_TRACKS are left, but never one that is
  // wanted or playing: the game asks for a dropped one again when it wants it.
  letGoOfOldTracks() {
    for (;;) {
      const held = this.buffers.flatMap((buffer, sound) => (buffer ? [sound] : []));
      if (held.length <= HELD_TRACKS) return;
      const spare = held.filter((sound) => !this.wanted.has(sound) && !this.voices.has(sound));
      if (!spare.length) return;
      const oldest = spare.reduce((a, b) => (this.lastWanted[b] < this.lastWanted[a] ? b : a));
      this.buffers[oldest] = null;
    }
  }

  // A track about to be wanted: it counts as wanted now, so that it is not the first let go.
  foresee(sound) {
    this.lastWanted[sound] = ++this.wants;
  }

  play(sound, loop) {
    this.silence(sound);
    this.lastWanted[sound] = ++this.wants;
    this.wanted.set(sound, { loop, since: performance.now() });
    this.voice(sound);
  }

  stop(sound) {
    this.silence(sound);
    this.wanted.delete(sound);
    this.letGoOfOldTracks();
  }

  // Every sound wanted now, as if it had begun `seconds` ago: the run has gone back to a
  // checkpoint that far into it.
  resumeAt(seconds) {
    const since = performance.now() - seconds * 1000;
    for (const [sound, want] of this.wanted) {
      this.silence(sound);
      want.since = since;
      this.voice(sound);
    }
  }

  // Where the wanted `sound` is by the game's clock, in seconds: null when it is not wanted.
  position(sound) {
    const want = this.wanted.get(sound);
    return want ? (performance.now() - want.since) / 1000 : null;
  }

  // Puts the wanted `sound` `seconds` in, as the game's frame has it.
  align(sound, seconds) {
    const want = this.wanted.get(sound);
    if (!want) return;
    want.since = performance.now() - seconds * 1000;
    this.silence(sound);
    this.voice(sound);
  }

  // The output's latency as the browser reports it, in seconds: { base, output }, each null
  // where the browser gives none (and both before the output opens).
  latency() {
    const number = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);
    return { base: number(this.context?.baseLatency), output: number(this.context?.outputLatency) };
  }

  // The player's audio offset: the music plays this much earlier (positive) or later.
  setOffset(ms) {
    this.offsetMs = ms;
    for (const sound of this.wanted.keys()) {
      this.silence(sound);
      this.voice(sound);
    }
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.master) this.master.gain.value = muted ? 0 : 1;
  }

  // From 0 to 1.
  setVolume(volume) {
    this.volume = volume;
    if (this.output) this.output.gain.value = volume;
  }

  setPaused(paused) {
    this.paused = paused;
    if (!this.context) return;
    if (paused) this.context.suspend();
    else this.context.resume();
  }

  silence(sound) {
    const voice = this.voices.get(sound);
    if (!voice) return;
    this.voices.delete(sound);
    voice.onended = null;
    voice.stop();
  }

  // Starts a wanted sound once both the output and its track are there, from where it would be.
  voice(sound) {
    const buffer = this.buffers[sound], want = this.wanted.get(sound);
    if (!this.context || !buffer || !want || this.voices.has(sound)) return;
    const { base, output } = this.latency();
    let offset = (performance.now() - want.since + this.offsetMs) / 1000 + (base ?? 0) + (output ?? 0);
    // A late offset at the track's start: the voice waits for its moment.
    const delay = Math.max(0, -offset);
    offset = Math.max(0, offset);
    if (want.loop) offset %= buffer.duration;
    else if (offset >= buffer.duration) return void this.wanted.delete(sound);
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = want.loop;
    source.connect(this.output);
    source.onended = () => {
      if (this.voices.get(sound) !== source) return;
      this.voices.delete(sound);
      this.wanted.delete(sound);
    };
    source.start(delay > 0 ? this.context.currentTime + delay : 0, offset);
    this.voices.set(sound, source);
  }

  // The root mean square of `seconds` of a track played through the same kind of output,
  // rendered offline: how the page checks that its music is not silent.
  async energy(sound, seconds) {
    const buffer = this.buffers[sound];
    if (!buffer) return null;
    const length = Math.min(buffer.length, Math.round(seconds * SAMPLE_RATE));
    const offline = new OfflineAudioContext(2, length, SAMPLE_RATE);
    const output = offline.createGain();
    output.connect(offline.destination);
    const source = offline.createBufferSource();
    source.buffer = buffer;
    source.connect(output);
    source.start();
    const rendered = await offline.startRendering();
    let sum = 0;
    for (let c = 0; c < rendered.numberOfChannels; c++)
      for (const v of rendered.getChannelData(c)) sum += v * v;
    return Math.sqrt(sum / (length * rendered.numberOfChannels));
  }
}
