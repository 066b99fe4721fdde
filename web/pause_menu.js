// The pause screen's controls as the page's own buttons and sliders over the canvas, so that the
// mouse, a touch, Tab and Enter or Space all work on them as on any page: Resume, Restart,
// Practice on or off, Menu, and the volumes of the music and of the effects. Up and Down move
// between them too; Esc, heard by the page, resumes.

const kVolumeStep = 5; // percent

export class PauseMenu {
  // `actions`: { resume(), restart(), practice(), menu(), musicVolume(v), effectsVolume(v) },
  // volumes from 0 to 1.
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
    this.musicVolume = this.slider("Music", actions.musicVolume);
    this.effectsVolume = this.slider("Effects", actions.effectsVolume);
    this.panel.addEventListener("keydown", (e) => this.key(e));
    document.body.append(this.panel);
  }

  slider(name, action) {
    const label = document.createElement("label");
    label.className = "volume";
    const title = document.createElement("span");
    title.textContent = name;
    const input = document.createElement("input");
    Object.assign(input, { type: "range", min: 0, max: 100, step: kVolumeStep });
    const shown = document.createElement("output");
    input.addEventListener("input", () => {
      shown.value = `${input.value}%`;
      action(input.value / 100);
    });
    label.append(title, input, shown);
    this.panel.append(label);
    return { input, shown };
  }

  get shown() {
    return !this.panel.hidden;
  }

  // `state`: { level (whether a level is being played: restart and practice need one),
  // practice, musicVolume, effectsVolume }. The keyboard starts on Resume.
  show(state) {
    this.update(state);
    const opening = this.panel.hidden;
    this.panel.hidden = false;
    if (opening) this.resume.focus();
  }

  update({ level, practice, musicVolume, effectsVolume }) {
    this.restart.disabled = this.practice.disabled = !level;
    this.practice.textContent = `Practice: ${practice ? "on" : "off"}`;
    this.practice.setAttribute("aria-pressed", String(practice));
    for (const [{ input, shown }, volume] of [[this.musicVolume, musicVolume], [this.effectsVolume, effectsVolume]]) {
      input.value = Math.round(volume * 100);
      shown.value = `${input.value}%`;
    }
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
    const all = this.controls();
    const at = all.indexOf(document.activeElement);
    all[(at + by + all.length) % all.length]?.focus();
  }
}
