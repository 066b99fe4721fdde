// Words that belong to a room rather than to any of its objects, drawn over the room as the
// desktop draws them: the game's title on the main menu and the instructions of the information
// screen.
import { drawText } from "./fonts.js";

const kTitle = [255, 255, 255, 1];
const kBody = [214, 220, 240, 1];
const kAccent = [255, 206, 64, 1];
const kDim = [150, 156, 190, 1];

function mainMenu(ctx, art) {
  // A soft light behind the title, so that the menu is not a flat sheet.
  ctx.globalAlpha = 70 / 255;
  ctx.drawImage(art.tint(art.puff, 110, 90, 255), 240, -140, 800, 380);
  ctx.globalAlpha = 1;
  const cube = art.images[art.id("NORMAL")];
  if (cube) {
    ctx.save();
    ctx.translate(436 + 32, 30 + 32);
    ctx.rotate((-8 * Math.PI) / 180);
    ctx.drawImage(cube.canvas, 0, 0, cube.width, cube.height, -32, -32, 64, 64);
    ctx.restore();
  }
  drawText(ctx, "RITMO", { size: 72, bold: true, colour: kTitle, align: "left" }, 520, 18);
  drawText(ctx, "click a level to play  ·  Up or the mouse button acts  ·  Esc pauses",
           { size: 18, bold: false, colour: kDim, align: "centre" }, 640, 520);
}

const kForms = [
  ["NORMAL", "Cube: jumps whenever it stands on the ground."],
  ["ANTI_NORMAL", "Upside-down cube: the same, from the ceiling."],
  ["object148", "Robot: the same, with a higher jump."],
  ["GRAVITY_READY_1", "Gravity ball: each press flips it between floor and ceiling."],
  ["object48", "Ship: each press pushes it up.  Crazy ship: each press pushes it down."],
  ["Nuve_voladora", "Cloud: rises while you hold, sinks when you let go."],
  ["object25", "Arrows: climb while you hold, dive when you let go. The fast arrow slides " +
               "along ground and walls; the others die on them."],
];

function information(ctx, art) {
  drawText(ctx, "HOW TO PLAY", { size: 40, bold: true, colour: kTitle, align: "centre" }, 640, 24);
  let y = 86;
  const body = { size: 19, bold: false, colour: kBody, align: "left", wrap: 1060 };
  y += drawText(ctx, "The level runs towards you. Hold Up or the left mouse button to act; what " +
                     "that does depends on your form:", body, 110, y) + 10;
  for (const [icon, text] of kForms) {
    const image = art.images[art.id(icon)];
    if (image) ctx.drawImage(image.canvas, 0, 0, image.width, image.height, 110, y - 3, 28, 28);
    y += drawText(ctx, text, { ...body, wrap: 1010 }, 152, y) + 6;
  }
  y += 4;
  y += drawText(ctx, "Portals change your form. Touch anything deadly and the level starts again.",
                body, 110, y) + 16;
  y += drawText(ctx, "RHYTHM SECTION", { size: 20, bold: true, colour: kAccent, align: "left" }, 110, y) + 4;
  y += drawText(ctx, "Left, Down and Right press the three receptors: hit each note as it arrives, " +
                     "before it gets past. Keep pressed receptors clear of the bombs.", body, 110, y) + 16;
  y += drawText(ctx, "KEYS", { size: 20, bold: true, colour: kAccent, align: "left" }, 110, y) + 4;
  y += drawText(ctx, "In a level:  Backspace back to the menu  ·  Delete restart the game  ·  Ctrl quit",
                body, 110, y) + 2;
  y += drawText(ctx, "R another attempt  ·  P practice, where C places a checkpoint and X removes it",
                body, 110, y) + 2;
  drawText(ctx, "Anywhere:  Esc pause  ·  M mute  ·  F11 fullscreen", body, 110, y);
}

// Does nothing for rooms without a caption.
export function drawRoomCaption(ctx, room, art) {
  if (room === "MENU_01") mainMenu(ctx, art);
  else if (room === "MENU_INFO") information(ctx, art);
}
