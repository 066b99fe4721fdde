// The player's keyboard, mouse and touch as the game's buttons, with the same keys as the
// desktop. A button with two keys (both Ctrl keys; Space beside Up) is held while either is
// down. A tap of the screen is the left mouse button.
const kGameKeys = new Map([
  ["ArrowUp", "Up"],
  [" ", "Up"],
  ["ArrowDown", "Down"],
  ["ArrowLeft", "Left"],
  ["ArrowRight", "Right"],
  ["Backspace", "Backspace"],
  ["Delete", "Delete"],
  ["Control", "Ctrl"],
]);
// The keys that move about a menu, and by how many buttons (0: click the focused one).
const kMenuKeys = new Map([
  ["ArrowUp", -1],
  ["ArrowLeft", -1],
  ["ArrowDown", 1],
  ["ArrowRight", 1],
  ["Tab", 1],
  ["Enter", 0],
]);

// The keys of the page's own commands, whatever the screen. Letters count in either case.
const kCommandKeys = new Map([
  ["Escape", "pause"],
  ["m", "mute"],
  ["F11", "fullscreen"],
  ["F3", "debug"],
]);
// The keys of a level, with no Ctrl, Alt or Meta held: those belong to the browser (Ctrl+R).
const kLevelKeys = new Map([
  ["r", "restart"],
  ["p", "practice"],
  ["c", "checkpoint"],
  ["x", "uncheckpoint"],
]);

// `game`: { press(name), release(name), pointer(x, y), command(name), menu(by), away(),
// gesture() } where commands are "pause", "mute", "fullscreen", "debug", "restart", "practice",
// "checkpoint", "uncheckpoint" and "enter"; command(name) and menu(by) return whether they took
// the key (menu(by) does on a menu); away() tells that the player looks elsewhere (the window
// lost the focus, the tab is hidden); gesture() comes before anything else. A key on one of the
// page's own controls (the pause screen's) is that control's, but for the page's commands.
// `pauseButton`: the page's button that pauses on a touch screen.
export function listen(canvas, toRoom, game, pauseButton) {
  // The keys down for each button, by their codes: both Ctrl keys share a name.
  const held = new Map();
  const down = (e) => {
    game.gesture();
    if (e.repeat) {
      if (kGameKeys.has(e.key) || kMenuKeys.has(e.key)) e.preventDefault();
      return;
    }
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const command = kCommandKeys.get(key);
    if (command) {
      e.preventDefault();
      game.command(command);
      return;
    }
    if (e.target instanceof Element && e.target.closest("button, input")) return;
    const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    if (plain && kLevelKeys.has(key)) {
      game.command(kLevelKeys.get(key));
      return;
    }
    // Enter first leaves a level's finish screen for the run that has begun again.
    if (e.key === "Enter" && game.command("enter")) {
      e.preventDefault();
      return;
    }
    const by = kMenuKeys.get(e.key);
    // Tab stays with the page's own focus on a screen that is not a menu.
    if (by !== undefined && game.menu(e.key === "Tab" && e.shiftKey ? -1 : by)) e.preventDefault();
    const button = kGameKeys.get(e.key);
    if (!button) return;
    e.preventDefault();
    const keys = held.get(button) ?? new Set();
    const before = keys.size > 0;
    keys.add(e.code);
    held.set(button, keys);
    if (!before) game.press(button);
  };
  const up = (e) => {
    const button = kGameKeys.get(e.key);
    if (!button) return;
    const keys = held.get(button);
    keys?.delete(e.code);
    if (!keys || keys.size === 0) game.release(button);
  };
  // Keys let go while another window has the focus never reach the page: let go of them all.
  const forget = () => {
    held.clear();
    for (const name of ["Up", "Down", "Left", "Right", "Backspace", "Ctrl", "Delete", "Mouse"])
      game.release(name);
  };
  const point = (e) => {
    const [x, y] = toRoom(e.clientX, e.clientY);
    game.pointer(x, y);
  };
  window.addEventListener("keydown", down);
  window.addEventListener("keyup", up);
  window.addEventListener("blur", () => {
    forget();
    game.away();
  });
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) game.away();
  });
  canvas.addEventListener("pointermove", point);
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse" && e.button !== 0) return;
    e.preventDefault();
    game.gesture();
    if (e.pointerType === "touch") document.body.classList.add("touch");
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
  pauseButton.addEventListener("click", () => {
    game.gesture();
    game.command("pause");
    canvas.focus();
  });
}
