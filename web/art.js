// Every picture of the game, painted by the core's drawings and turned into canvases: at start the
// images with their frames side by side (and the contrast rings of some), the smoke puff and the
// button highlight; the backgrounds when first shown or when the page is idle. Tinted copies are
// made on demand, as a renderer's colour modulation would.
import { writeLine } from "./fonts.js";

function canvasOf(picture) {
  const canvas = new OffscreenCanvas(picture.width * picture.frames, picture.height);
  const ctx = canvas.getContext("2d");
  ctx.putImageData(new ImageData(picture.rgba, canvas.width, canvas.height), 0, 0);
  for (const mark of picture.text) {
    const colour = mark.colour.map((c, i) => (i < 3 ? Math.round(c * 255) : c));
    writeLine(ctx, mark.text, { ...mark, colour }, mark.x, mark.y);
  }
  return canvas;
}

// One picture in each idle moment of the page, so that none waits to be painted when first shown.
function paintWhenIdle(pictures, next = 0) {
  if (next >= pictures.length || typeof requestIdleCallback !== "function") return;
  requestIdleCallback(() => {
    void pictures[next].canvas;
    paintWhenIdle(pictures, next + 1);
  });
}

// Tinted copies kept at most; tints come from a handful of themes, so this is rarely reached.
const kTintedLimit = 512;

export class ArtBank {
  constructor(core) {
    const started = performance.now();
    this.images = [];
    this.outlines = [];
    this.names = new Map();
    for (let i = 0; i < core.imageCount(); i++) {
      const outline = core.paintOutline(i);
      this.outlines.push(outline && canvasOf(outline));
      const picture = core.paintImage(i);
      this.names.set(core.imageName(i), i);
      this.images.push(
        picture && {
          canvas: canvasOf(picture),
          width: picture.width,
          height: picture.height,
          frames: picture.frames,
          button: core.isButton(i),
        },
      );
    }
    // A background is a whole view of pixels, the costliest picture to paint, and a room shows
    // one: each is painted when first shown or, before that, when the page is idle.
    this.backgrounds = [];
    for (let b = 0; b < core.backgroundCount(); b++) {
      let canvas = null;
      this.backgrounds.push({
        get canvas() {
          return (canvas ??= canvasOf(core.paintBackground(b)));
        },
        drifts: core.backgroundDrifts(b),
      });
    }
    paintWhenIdle(this.backgrounds);
    this.puff = canvasOf(core.paintPuff());
    this.highlight = canvasOf(core.paintButtonHighlight());
    this.tinted = new Map();
    this.seconds = (performance.now() - started) / 1000;
  }

  id(name) {
    return this.names.get(name);
  }

  // `source` multiplied by the colour, keeping its own alpha; white is the source itself.
  tint(source, r, g, b) {
    if (r === 255 && g === 255 && b === 255) return source;
    const key = source;
    let byColour = this.tinted.get(key);
    if (!byColour) this.tinted.set(key, (byColour = new Map()));
    const colour = (r << 16) | (g << 8) | b;
    let copy = byColour.get(colour);
    if (copy) return copy;
    if (byColour.size >= kTintedLimit) byColour.clear();
    copy = new OffscreenCanvas(source.width, source.height);
    const ctx = copy.getContext("2d");
    ctx.drawImage(source, 0, 0);
    ctx.globalCompositeOperation = "multiply";
    ctx.fillStyle = `rgb(${r}, ${g}, ${b})`;
    ctx.fillRect(0, 0, copy.width, copy.height);
    ctx.globalCompositeOperation = "destination-in";
    ctx.drawImage(source, 0, 0);
    byColour.set(colour, copy);
    return copy;
  }
}
