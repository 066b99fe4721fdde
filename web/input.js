// The player's keyboard, mouse and touch as the game's buttons, with the same keys as the
// desktop. Both Ctrl keys are one button, held while either is down. A tap of the screen is the
// left mouse button.
const kGameKeys = new Map([
  ["ArrowUp", "Up"],
  ["ArrowDown", "Down"],
  ["ArrowLeft", "Left"],
  ["ArrowRight", "Right"],
  ["Backspace", "Backspace"],
  ["Delete", "Delete"],
]);

// `game`: { press(name), release(name), pointer(x, y), command(name), gesture() } where
// commands are "pause", "mute", "fullscreen", "debug" and gesture() comes before anything else.
export function listen(canvas, toRoom, game) {
  const ctrl = new Set();
  const down = (e) => {
    game.gesture();
    if (e.repeat) {
      if (kGameKeys.has(e.key)) e.preventDefault();
      return;
    }
    const command = { Escape: "pause", m: "mute", M: "mute", F11: "fullscreen", F3: "debug" }[e.key];
    if (command) {
      e.preventDefault();
      game.command(command);
      return;
    }
    if (e.key === "Control") {
      const before = ctrl.size > 0;
      ctrl.add(e.code);
      if (!before) game.press("Ctrl");
      return;
    }
    const button = kGameKeys.get(e.key);
    if (!button) return;
    e.preventDefault();
    game.press(button);
  };
  const up = (e) => {
    if (e.key === "Control") {
      ctrl.delete(e.code);
      if (ctrl.size === 0) game.release("Ctrl");
      return;
    }
    const button = kGameKeys.get(e.key);
    if (button) game.release(button);
  };
  // Keys let go while another window has the focus never reach the page: let go of them all.
  const forget = () => {
    ctrl.clear();
    for (const name of ["Up", "Down", "Left", "Right", "Backspace", "Ctrl", "Delete", "Mouse"])
      game.release(name);
  };
  const point = (e) => {
    const [x, y] = toRoom(e.clientX, e.clientY);
    game.pointer(x, y);
  };
  window.addEventListener("keydown", down);
  window.addEventListener("keyup", up);
  window.addEventListener("blur", forget);
  canvas.addEventListener("pointermove", point);
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse" && e.button !== 0) return;
    e.preventDefault();
    game.gesture();
    canvas.setPointerCapture?.(e.pointerId);
    point(e);
    game.press("Mouse");
  });
  const lift = (e) => {
    if (e.pointerType === "mouse" && e.button !== 0) return;
    point(e);
    game.release("Mouse");
  };
  canvas.addEventListener("pointerup", lift);
  canvas.addEventListener("pointercancel", lift);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
}
