// The audio offset's calibration screen: a click track at the level's tempo, the player taps
// along (any key, a click or a tap of the screen, a pad's face button) for a few bars, and the
// core proposes the taps' mean distance from the clicks with their spread, which the player
// accepts as it is or adjusted. The clicks play through an output of their own, with the same
// allowance for its latency as the music's, so that the proposal is what remains on top of it.

export const CALIBRATION_BARS = 4;
const kLeadSeconds = 0.5; // before the first click, to settle
const kClickSeconds = 0.03;

// `core`: the page's core; `actions`: { accept(ms), close() }.
export class Calibration {
  constructor(core, actions) {
    this.core = core;
    this.actions = actions;
    this.panel = document.createElement("div");
    this.panel.id = "calibration";
    this.panel.hidden = true;
    this.panel.setAttribute("role", "dialog");
    this.panel.setAttribute("aria-label", "Audio offset");
    this.title = document.createElement("p");
    this.result = document.createElement("output");
    this.adjust = document.createElement("input");
    Object.assign(this.adjust, { type: "range", min: -250, max: 250, step: 5, hidden: true });
    this.adjust.setAttribute("aria-label", "Offset to accept");
    this.adjust.addEventListener("input", () => this.showAdjusted());
    const button = (label, action) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.addEventListener("click", (e) => {
        e.stopPropagation();
        action();
      });
      return b;
    };
    this.acceptButton = button("Accept", () => this.accept());
    this.againButton = button("Again", () => this.start(this.tempo));
    this.cancelButton = button("Cancel", () => this.close());
    this.panel.append(this.title, this.result, this.adjust, this.acceptButton, this.againButton, this.cancelButton);
    this.panel.addEventListener("pointerdown", (e) => {
      if (!(e.target instanceof HTMLButtonElement || e.target instanceof HTMLInputElement)) this.tap(e.timeStamp);
    });
    this.panel.addEventListener("keydown", (e) => {
      if (e.key === "Escape" || e.repeat || e.target instanceof HTMLButtonElement || e.target instanceof HTMLInputElement)
        return;
      e.preventDefault();
      this.tap(e.timeStamp);
    });
    document.body.append(this.panel);
    this.context = null;
    this.proposal = null;
  }

  get shown() {
    return !this.panel.hidden;
  }

  // Begins the clicks at `tempo` beats a minute.
  start(tempo) {
    this.stopClicks();
    this.tempo = tempo;
    this.taps = [];
    this.proposal = null;
    this.beats = this.core.clickBeats(tempo, CALIBRATION_BARS);
    this.panel.hidden = false;
    this.title.textContent = `Tap along with the clicks (${Math.round(tempo)} beats a minute)`;
    this.result.value = "…";
    this.adjust.hidden = true;
    this.acceptButton.disabled = true;
    this.panel.tabIndex = -1;
    this.panel.focus();
    this.context = typeof AudioContext !== "undefined" ? new AudioContext() : null;
    // The clicks' moments are those the game would expect: the sound is sent early by the
    // output's own latency, as the music is.
    const latency = this.context ? (this.context.baseLatency ?? 0) + (this.context.outputLatency ?? 0) : 0;
    const lead = kLeadSeconds + latency;
    this.zeroMs = performance.now() + lead * 1000;
    if (this.context) {
      const at = this.context.currentTime + lead - latency;
      this.beats.forEach((beat, i) => this.click(at + beat, i % 4 === 0));
    }
    const beatSeconds = 60 / tempo;
    this.timer = setTimeout(() => this.finish(), (lead + this.beats.at(-1) + beatSeconds) * 1000);
  }

  click(when, bar) {
    const osc = this.context.createOscillator();
    const gain = this.context.createGain();
    osc.frequency.value = bar ? 1760 : 880;
    gain.gain.setValueAtTime(0.4, when);
    gain.gain.exponentialRampToValueAtTime(0.001, when + kClickSeconds);
    osc.connect(gain).connect(this.context.destination);
    osc.start(when);
    osc.stop(when + kClickSeconds);
  }

  // A tap at `ms` on the page's clock (performance.now(), an event's timeStamp).
  tap(ms) {
    if (!this.shown || this.proposal !== null) return;
    this.taps.push((ms - this.zeroMs) / 1000);
  }

  // The clicks are over: the proposal, or a plea for more taps.
  finish() {
    this.stopClicks();
    this.proposal = this.core.proposeOffset(this.tempo, CALIBRATION_BARS, this.taps);
    if (!this.proposal) {
      this.result.value = "Too few taps near the clicks: try again";
      return null;
    }
    this.adjust.hidden = false;
    this.adjust.value = String(Math.round(this.proposal.offsetMs / 5) * 5);
    this.acceptButton.disabled = false;
    this.showAdjusted();
    return this.proposal;
  }

  showAdjusted() {
    const { offsetMs, spreadMs, taps } = this.proposal;
    this.result.value = `Taps ${offsetMs >= 0 ? "late" : "early"} by ${Math.abs(offsetMs).toFixed(0)} ms ± ` +
      `${spreadMs.toFixed(0)} ms (${taps} taps); offset to set: ${signedMs(Number(this.adjust.value))}`;
  }

  accept() {
    if (!this.proposal) return;
    this.actions.accept(Number(this.adjust.value));
    this.close();
  }

  close() {
    this.stopClicks();
    this.panel.hidden = true;
    this.actions.close();
  }

  stopClicks() {
    clearTimeout(this.timer);
    this.context?.close();
    this.context = null;
  }
}

export function signedMs(ms) {
  return `${ms > 0 ? "+" : ""}${ms} ms`;
}
