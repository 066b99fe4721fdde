// Gamepads through the Gamepad API's standard mapping, polled on every display frame (pads send
// no events for their buttons), so a pad plugged in or out while playing is simply found or not
// on the next poll. Any face button is Up in a level and the click of the focused button on a
// menu; the d-pad's left, down and right play the receptors and move about menus; Start pauses;
// Back held goes back to the menu as Backspace does. The first pad with a button down is the one
// in use, and the pause screen names it.

// The standard mapping's button numbers.
const kFaceButtons = [0, 1, 2, 3];
const kBack = 8;
const kStart = 9;
const kPadUp = 12;
// The d-pad's buttons as the game's buttons, and by how many a press moves a menu's focus.
const kPadMoves = new Map([
  [13, { button: "Down", by: 1 }],
  [14, { button: "Left", by: -1 }],
  [15, { button: "Right", by: 1 }],
]);
// Back must be held this long, so that a brush of it costs no run.
export const BACK_HOLD_MS = 600;

// `game`: the page's game (see main.js): its `paused`, gesture(), press(name), release(name),
// menu(by), command(name), padTap(ms) (a face button during calibration: true when taken),
// padPause(move) (the pause screen's controls: "face", "up", "down", "left", "right") and
// backToMenu().
export class Gamepads {
  constructor(game) {
    this.game = game;
    this.down = new Set(); // "pad:button" held at the last poll
    this.held = new Map(); // game button -> how many pad buttons hold it
    this.backSince = null;
    this.backTaken = false;
    this.name = null; // the pad in use
  }

  poll(now = performance.now()) {
    const pads = [...(navigator.getGamepads?.() ?? [])].filter((p) => p?.connected && p.mapping === "standard");
    const downNow = new Set();
    for (const pad of pads)
      pad.buttons.forEach((b, i) => {
        if (b.pressed) downNow.add(`${pad.index}:${i}`);
      });
    for (const key of downNow) if (!this.down.has(key)) this.pressed(pads, key, now);
    for (const key of this.down) if (!downNow.has(key)) this.released(key);
    this.down = downNow;
    if (!pads.some((p) => p.id === this.name)) this.name = pads[0]?.id ?? null;
    this.holdBack(pads.some((p) => p.buttons[kBack]?.pressed), now);
  }

  pressed(pads, key, now) {
    const [index, button] = key.split(":").map(Number);
    this.name = pads.find((p) => p.index === index)?.id ?? this.name;
    const game = this.game;
    game.gesture();
    const face = kFaceButtons.includes(button);
    if (face && game.padTap(now)) return;
    if (button === kStart) return void game.command("pause");
    if (game.paused) {
      const move = { [kPadUp]: "up", 13: "down", 14: "left", 15: "right" }[button];
      if (face || move) game.padPause(face ? "face" : move);
      return;
    }
    if (face) {
      if (!game.menu(0)) this.hold("Up");
    } else if (button === kPadUp) {
      if (!game.menu(-1)) this.hold("Up");
    } else if (kPadMoves.has(button)) {
      const { button: name, by } = kPadMoves.get(button);
      if (!game.menu(by)) this.hold(name);
    }
  }

  released(key) {
    const button = Number(key.split(":")[1]);
    const name = kFaceButtons.includes(button) || button === kPadUp ? "Up" : kPadMoves.get(button)?.button;
    if (name) this.letGo(name);
  }

  // Two pad buttons may hold the same game button (two face buttons): it is let go with the last.
  hold(name) {
    const count = this.held.get(name) ?? 0;
    this.held.set(name, count + 1);
    if (count === 0) this.game.press(name);
  }
  letGo(name) {
    const count = this.held.get(name) ?? 0;
    if (count === 0) return;
    this.held.set(name, count - 1);
    if (count === 1) this.game.release(name);
  }

  holdBack(down, now) {
    if (!down) {
      if (this.backTaken) this.game.release("Backspace");
      this.backSince = null;
      this.backTaken = false;
      return;
    }
    this.backSince ??= now;
    if (this.backTaken || now - this.backSince < BACK_HOLD_MS) return;
    this.backTaken = true;
    if (this.game.paused) this.game.backToMenu();
    else this.game.press("Backspace");
  }
}
