// The pause screen's controls as the page's own buttons and sliders over the canvas, so that the
// mouse, a touch, Tab and Enter or Space all work on them as on any page: Resume, Restart,
// Practice on or off, Menu, the volumes of the music and of the effects, the audio offset and its
// calibration, and reduce motion; below them, the gamepad in use. Up and Down move between them
// too; Esc, heard by the page, resumes.
import { signedMs } from "./calibration.js";

const kVolumeStep = 5; // percent
// The audio offset's range and step, in milliseconds.
export const OFFSET_LIMIT_MS = 250;
const kOffsetStep = 5;
const percent = (value) => `${value}%`;

export class PauseMenu {
  // `actions`: { resume(), restart(), practice(), menu(), musicVolume(v), effectsVolume(v),
  // audioOffset(ms), calibrate(), reduceMotion() }, volumes from 0 to 1.
  constructor(actions) {
    this.panel = document.createElement("div");
    this.panel.id = "pause-menu";
    this.panel.hidden = true;
    this.panel.setAttribute("role", "dialog");
    this.panel.setAttribute("aria-label", "Paused");
    const button = (label, action) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.addEventListener("click", () => action());
      this.panel.append(b);
      return b;
    };
    this.resume = button("Resume", actions.resume);
    this.restart = button("Restart", actions.restart);
    this.practice = button("Practice: off", actions.practice);
    this.menu = button("Menu", actions.menu);
    const volume = { min: 0, max: 100, step: kVolumeStep };
    this.musicVolume = this.slider("Music", volume, percent, (v) => actions.musicVolume(v / 100));
    this.effectsVolume = this.slider("Effects", volume, percent, (v) => actions.effectsVolume(v / 100));
    const offset = { min: -OFFSET_LIMIT_MS, max: OFFSET_LIMIT_MS, step: kOffsetStep };
    this.audioOffset = this.slider("Offset", offset, signedMs, actions.audioOffset);
    this.calibrate = button("Calibrate the offset", actions.calibrate);
    this.reduceMotion = button("Reduce motion: off", actions.reduceMotion);
    this.padLine = document.createElement("p");
    this.padLine.className = "pad";
    this.panel.append(this.padLine);
    this.panel.addEventListener("keydown", (e) => this.key(e));
    document.body.append(this.panel);
  }

  // `range`: the input's { min, max, step }; `format(value)`: the value as shown beside it.
  slider(name, range, format, action) {
    const label = document.createElement("label");
    label.className = "volume";
    const title = document.createElement("span");
    title.textContent = name;
    const input = document.createElement("input");
    Object.assign(input, { type: "range", ...range });
    const shown = document.createElement("output");
    input.addEventListener("input", () => {
      shown.value = format(Number(input.value));
      action(Number(input.value));
    });
    label.append(title, input, shown);
    this.panel.append(label);
    return { input, shown, format };
  }

  get shown() {
    return !this.panel.hidden;
  }

  // `state`: { level (whether a level is being played: restart and practice need one),
  // practice, musicVolume, effectsVolume, audioOffset (ms), reduceMotion, pad (the gamepad's name,
  // or null) }. The keyboard starts on Resume.
  show(state) {
    this.update(state);
    const opening = this.panel.hidden;
    this.panel.hidden = false;
    if (opening) this.resume.focus();
  }

  update({ level, practice, musicVolume, effectsVolume, audioOffset, reduceMotion, pad }) {
    this.restart.disabled = this.practice.disabled = !level;
    toggle(this.practice, "Practice", practice);
    toggle(this.reduceMotion, "Reduce motion", reduceMotion);
    const values = [[this.musicVolume, Math.round(musicVolume * 100)], [this.effectsVolume, Math.round(effectsVolume * 100)],
      [this.audioOffset, audioOffset]];
    for (const [{ input, shown, format }, value] of values) {
      input.value = value;
      shown.value = format(Number(input.value));
    }
    this.padLine.textContent = pad ? `Controller: ${pad}` : "No controller";
  }

  hide() {
    this.panel.hidden = true;
  }

  controls() {
    return [...this.panel.querySelectorAll("button, input")].filter((c) => !c.disabled);
  }

  // A key that moves a focus, pressed while the focus is elsewhere on the page (the player
  // clicked the level behind): it comes back to the first control, or the last going back.
  // False for Enter, which has nothing to press yet.
  take(by) {
    if (by === 0) return false;
    const all = this.controls();
    all[by > 0 ? 0 : all.length - 1].focus();
    return true;
  }

  // Up and Down pass the focus along, round the ends; Left and Right stay with a slider.
  key(e) {
    const by = { ArrowUp: -1, ArrowDown: 1 }[e.key];
    if (!by) return;
    e.preventDefault();
    this.pass(by);
  }
  pass(by) {
    const all = this.controls();
    const at = all.indexOf(document.activeElement);
    all[(at + by + all.length) % all.length]?.focus();
  }

  // A gamepad on the pause screen: "up" and "down" pass the focus, "left" and "right" move the
  // focused slider, "face" presses the focused button.
  padMove(move) {
    const focused = document.activeElement;
    const inside = this.panel.contains(focused) ? focused : null;
    if (move === "up" || move === "down") return this.pass(move === "up" ? -1 : 1);
    if (!inside) return this.take(1);
    if (move === "face" && inside instanceof HTMLButtonElement) inside.click();
    if ((move === "left" || move === "right") && inside.type === "range") {
      if (move === "left") inside.stepDown();
      else inside.stepUp();
      inside.dispatchEvent(new Event("input"));
    }
  }
}

function toggle(button, name, on) {
  button.textContent = `${name}: ${on ? "on" : "off"}`;
  button.setAttribute("aria-pressed", String(on));
}
