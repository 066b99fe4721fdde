// What the page draws over the game: the pause screen, a room that could not be played, the end
// of the game, the mute mark and the debug overlay.
import { drawText } from "./fonts.js";
import { VIEW_HEIGHT, VIEW_WIDTH } from "./scene.js";

function dim(ctx, alpha) {
  ctx.fillStyle = `rgba(6, 4, 16, ${alpha / 255})`;
  ctx.fillRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
}

export function drawPauseScreen(ctx) {
  dim(ctx, 170);
  drawText(ctx, "PAUSED", { size: 72, bold: true, colour: [255, 255, 255, 1], align: "centre" }, 640, 270);
  drawText(ctx, "Esc  resume     M  mute     F11  fullscreen",
           { size: 22, bold: false, colour: [200, 206, 230, 1], align: "centre" }, 640, 370);
}

export function drawFaultScreen(ctx, fault) {
  dim(ctx, 220);
  drawText(ctx, "This room cannot be played",
           { size: 40, bold: true, colour: [255, 96, 112, 1], align: "centre" }, 640, 240);
  const height = drawText(ctx, fault,
                          { size: 20, bold: false, colour: [220, 224, 240, 1], align: "centre", wrap: 1100 },
                          640, 310);
  // Below a fault of many lines rather than over it.
  drawText(ctx, "Reload the page to start again.",
           { size: 20, bold: false, colour: [160, 166, 196, 1], align: "centre" }, 640, Math.max(460, 334 + height));
}

// A page cannot close its own window: quitting ends the game here, and a click starts a new one.
export function drawEndScreen(ctx) {
  dim(ctx, 220);
  drawText(ctx, "Thanks for playing", { size: 56, bold: true, colour: [255, 255, 255, 1], align: "centre" },
           640, 270);
  drawText(ctx, "Click, tap or press a key to play again",
           { size: 22, bold: false, colour: [200, 206, 230, 1], align: "centre" }, 640, 370);
}

export function drawMuteMark(ctx) {
  drawText(ctx, "MUTED", { size: 18, bold: true, colour: [255, 255, 255, 170 / 255], align: "right" }, 1262, 12);
}

// `facts`: { room, frame, live, sprites, adverts, fps, artSeconds, musicSeconds, sound }.
export function drawDebugOverlay(ctx, facts) {
  ctx.fillStyle = "rgba(0, 0, 0, 0.63)";
  ctx.fillRect(8, 8, 340, 142);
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
}
