// What the page draws over the game: how the player is doing in a level and on the menu, the
// pause screen behind its buttons (pause_menu.js), a room that could not be played or a start
// part-way that could not be made (with its way back to the menu), the end of the game, the mute mark and the debug overlay. The levels' marks
// are the desktop's (src/desktop/overlays.cpp), at the same places.
import { css, drawText } from "./fonts.js";
import { VIEW_HEIGHT, VIEW_WIDTH } from "./scene.js";

function dim(ctx, alpha) {
  ctx.fillStyle = `rgba(6, 4, 16, ${alpha / 255})`;
  ctx.fillRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
}

// The title and the keys; the buttons between them are the page's own.
export function drawPauseScreen(ctx) {
  dim(ctx, 170);
  drawText(ctx, "PAUSED", { size: 64, bold: true, colour: [255, 255, 255, 1], align: "centre" }, 640, 108);
  drawText(ctx, "Esc  resume     M  mute     F11  fullscreen",
           { size: 22, bold: false, colour: [200, 206, 230, 1], align: "centre" }, 640, 630);
}

const kSoft = [255, 255, 255, 200 / 255];
const kPracticeGreen = [120, 255, 160, 230 / 255];

// `hud`: { attempt (0: not in a level), share (0 to 1), practice, checkpointX (across the view),
// finish: null or { attempts, seconds }, newBest: the percentage while it is shown, or null }.
export function drawHud(ctx, hud) {
  if (hud.attempt === 0) return;
  ctx.fillStyle = "rgba(0, 0, 0, 0.35)";
  ctx.fillRect(0, 0, VIEW_WIDTH, 4);
  ctx.fillStyle = "rgba(255, 255, 255, 0.82)";
  ctx.fillRect(0, 0, Math.trunc(hud.share * VIEW_WIDTH), 4);
  drawText(ctx, `ATTEMPT ${hud.attempt}`, { size: 18, bold: true, colour: kSoft, align: "left" }, 16, 22);
  if (hud.practice) {
    drawText(ctx, "PRACTICE   C checkpoint   X remove   P stop",
             { size: 16, bold: true, colour: kPracticeGreen, align: "left" }, 16, 46);
    ctx.fillStyle = css(kPracticeGreen);
    for (const x of hud.checkpointX) ctx.fillRect(Math.trunc(x) - 2, 8, 4, 22);
  }
  if (hud.newBest !== null && !hud.finish)
    drawText(ctx, `NEW BEST  ${hud.newBest.toFixed(1)}%`,
             { size: 34, bold: true, colour: [255, 226, 120, 1], align: "centre" }, 640, 120);
  if (hud.finish) {
    dim(ctx, 120);
    drawText(ctx, "LEVEL COMPLETE", { size: 64, bold: true, colour: [255, 255, 255, 1], align: "centre" }, 640, 250);
    const { attempts, seconds } = hud.finish;
    drawText(ctx, `${attempts} ${attempts === 1 ? "attempt" : "attempts"}   ${seconds.toFixed(1)} s`,
             { size: 28, bold: false, colour: [220, 226, 250, 1], align: "centre" }, 640, 330);
    drawText(ctx, "Enter or click  play on      Backspace (held)  menu",
             { size: 20, bold: false, colour: [180, 186, 216, 1], align: "centre" }, 640, 400);
  }
}

// Each tried level's best run, just under its menu button: a won level's in gold.
export function drawMenuBests(ctx, bests) {
  for (const { left, right, bottom, text, won } of bests)
    drawText(ctx, text, { size: 16, bold: true, colour: won ? [255, 214, 92, 1] : kSoft, align: "centre" },
             (left + right) / 2, bottom + 4);
}

// The fault screen's BACK button, in view coordinates: where the desktop game has its own.
const kBackButton = Object.freeze({ x: 540, y: 470, width: 200, height: 56 });

export function onBackButton(x, y) {
  const b = kBackButton;
  return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

export function drawFaultScreen(ctx, fault, title = "This room cannot be played") {
  dim(ctx, 220);
  drawText(ctx, title,
           { size: 40, bold: true, colour: [255, 96, 112, 1], align: "centre" }, 640, 240);
  drawText(ctx, fault, { size: 20, bold: false, colour: [220, 224, 240, 1], align: "centre", wrap: 1100 },
           640, 310);
  const b = kBackButton;
  ctx.fillStyle = "rgb(44, 48, 84)";
  ctx.fillRect(b.x, b.y, b.width, b.height);
  ctx.strokeStyle = "rgb(200, 206, 230)";
  ctx.lineWidth = 1;
  ctx.strokeRect(b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1);
  drawText(ctx, "BACK", { size: 26, bold: true, colour: [255, 255, 255, 1], align: "centre" }, 640, 483);
  drawText(ctx, "Backspace or BACK returns to the menu.",
           { size: 20, bold: false, colour: [160, 166, 196, 1], align: "centre" }, 640, 550);
}

// A page cannot close its own window: quitting ends the game here, and a click starts a new one.
export function drawEndScreen(ctx) {
  dim(ctx, 220);
  drawText(ctx, "Thanks for playing", { size: 56, bold: true, colour: [255, 255, 255, 1], align: "centre" },
           640, 270);
  drawText(ctx, "Click, tap or press a key to play again",
           { size: 22, bold: false, colour: [200, 206, 230, 1], align: "centre" }, 640, 370);
}

// Just left of the levels' progress box, as on the desktop (src/desktop/overlays.h).
export function drawMuteMark(ctx) {
  drawText(ctx, "MUTED", { size: 18, bold: true, colour: [255, 255, 255, 170 / 255], align: "right" }, 1106, 29);
}

// `facts`: { room, frame, live, sprites, adverts, fps, artSeconds, musicSeconds, sound }.
// WebAudio's own latency and that of the output after it, where the browser reports them.
function latencyText({ base, output }) {
  const ms = (seconds) => (seconds === null ? "unknown" : `${(seconds * 1000).toFixed(1)} ms`);
  return `${ms(base)} + output ${ms(output)}`;
}

export function drawDebugOverlay(ctx, facts) {
  ctx.fillStyle = "rgba(0, 0, 0, 0.63)";
  ctx.fillRect(8, 8, 340, 196);
  const look = { size: 16, bold: false, colour: [220, 255, 220, 1], align: "left" };
  let y = 14;
  const write = (line) => (y += drawText(ctx, line, look, 18, y));
  write(`room       ${facts.room}`);
  write(`frame      ${facts.frame}`);
  write(`instances  ${facts.sprites} drawn`);
  write(`adverts    ${facts.adverts} requested, none ready`);
  write(`display    ${facts.fps.toFixed(0)} fps`);
  write(`art        ${facts.artSeconds.toFixed(2)} s at start`);
  write(facts.sound ? `music      ${facts.musicSeconds.toFixed(2)} s to synthesise`
                    : "music      silent until the first click or key");
  write(`latency    ${latencyText(facts.latency)}`);
  write(`offset     ${facts.offsetMs > 0 ? "+" : ""}${facts.offsetMs} ms`);
}
