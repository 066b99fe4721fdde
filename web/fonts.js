// The game's typeface, DejaVu Sans and its bold, as the desktop uses it, and text written the
// way the desktop's text painter writes it: whole lines of the font's height, optionally wrapped.

export const FAMILY = "Ritmo DejaVu Sans";

export async function loadFonts(base) {
  const faces = [
    new FontFace(FAMILY, `url(${new URL("fonts/DejaVuSans.ttf", base)})`, { weight: "400" }),
    new FontFace(FAMILY, `url(${new URL("fonts/DejaVuSans-Bold.ttf", base)})`, { weight: "700" }),
  ];
  await Promise.all(faces.map((f) => f.load()));
  for (const f of faces) document.fonts.add(f);
}

export function fontOf(pixels, bold) {
  return `${bold ? 700 : 400} ${pixels}px "${FAMILY}", "DejaVu Sans", sans-serif`;
}

const measurer = new OffscreenCanvas(1, 1).getContext("2d");

export function textWidth(text, pixels, bold) {
  measurer.font = fontOf(pixels, bold);
  return measurer.measureText(text).width;
}

export function css([r, g, b, a = 1]) {
  return `rgba(${r}, ${g}, ${b}, ${a})`;
}

// One line with its vertical middle at `y`, the line's box being the font's ascent and descent;
// `x` is its left edge, middle or right edge by `align` ("left", "centre", "right").
export function writeLine(ctx, text, { size, bold, colour, align }, x, y) {
  ctx.font = fontOf(size, bold);
  ctx.textAlign = align === "centre" ? "center" : align;
  ctx.textBaseline = "alphabetic";
  const m = ctx.measureText(text);
  const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
  ctx.fillStyle = css(colour);
  ctx.fillText(text, x, y - (ascent + descent) / 2 + ascent);
  return m.width;
}

// A word wider than a line is broken between two characters, so that no line runs off the canvas:
// a room's name in a fault is one word of up to a hundred characters.
function pieces(ctx, word, width) {
  if (ctx.measureText(word).width <= width) return [word];
  const parts = [];
  let part = "";
  for (const character of word) {
    if (part && ctx.measureText(part + character).width > width) {
      parts.push(part);
      part = character;
    } else {
      part += character;
    }
  }
  parts.push(part);
  return parts;
}

function wrapped(ctx, text, width) {
  const lines = [];
  for (const paragraph of text.split("\n")) {
    let line = "";
    for (const word of paragraph.split(" ").flatMap((w) => pieces(ctx, w, width))) {
      const tried = line ? `${line} ${word}` : word;
      if (line && ctx.measureText(tried).width > width) {
        lines.push(line);
        line = word;
      } else {
        line = tried;
      }
    }
    lines.push(line);
  }
  return lines;
}

// Text with its top at `y`, broken into lines no wider than `wrap` when that is above 0; returns
// the height written. `look`: { size, bold, colour: [r, g, b, a], align, wrap }.
export function drawText(ctx, text, look, x, y) {
  if (!text) return 0;
  ctx.font = fontOf(look.size, look.bold);
  const lines = look.wrap > 0 ? wrapped(ctx, text, look.wrap) : [text];
  const m = ctx.measureText("Hg");
  const lineHeight = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  lines.forEach((line, i) => {
    writeLine(ctx, line, look, x, y + lineHeight * (i + 0.5));
  });
  return lineHeight * lines.length;
}
