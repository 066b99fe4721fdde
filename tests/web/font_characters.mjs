// The characters a TrueType font has a glyph for, read from its Unicode character map (format 4,
// or format 12 where the font has one), so that the page's tests can tell whether the cut fonts
// still hold every character the page draws.

function tables(font) {
  const found = new Map();
  for (let i = 0, count = font.readUInt16BE(4); i < count; i++) {
    const at = 12 + 16 * i;
    found.set(font.toString("latin1", at, at + 4), font.readUInt32BE(at + 8));
  }
  return found;
}

function format4(font, at, into) {
  const segments = font.readUInt16BE(at + 6) / 2;
  const ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
  const ranges = deltas + 2 * segments;
  for (let s = 0; s < segments; s++) {
    const start = font.readUInt16BE(starts + 2 * s), end = font.readUInt16BE(ends + 2 * s);
    const delta = font.readUInt16BE(deltas + 2 * s), range = font.readUInt16BE(ranges + 2 * s);
    for (let c = start; c <= end && c !== 0xffff; c++) {
      let glyph;
      if (range === 0) glyph = (c + delta) & 0xffff;
      else {
        glyph = font.readUInt16BE(ranges + 2 * s + range + 2 * (c - start));
        if (glyph !== 0) glyph = (glyph + delta) & 0xffff;
      }
      if (glyph !== 0) into.add(c);
    }
  }
}

function format12(font, at, into) {
  for (let g = 0, groups = font.readUInt32BE(at + 12); g < groups; g++) {
    const group = at + 16 + 12 * g;
    const start = font.readUInt32BE(group), end = font.readUInt32BE(group + 4);
    for (let c = start; c <= end; c++) if (font.readUInt32BE(group + 8) + (c - start) !== 0) into.add(c);
  }
}

// The code points of `font` (a Buffer of a .ttf file) that have a glyph.
export function charactersOf(font) {
  const cmap = tables(font).get("cmap");
  if (cmap === undefined) throw new Error("the font has no character map");
  const subtables = new Map();
  for (let i = 0, count = font.readUInt16BE(cmap + 2); i < count; i++) {
    const record = cmap + 4 + 8 * i;
    const key = `${font.readUInt16BE(record)}.${font.readUInt16BE(record + 2)}`;
    subtables.set(key, cmap + font.readUInt32BE(record + 4));
  }
  const into = new Set();
  const wide = subtables.get("3.10") ?? subtables.get("0.4");
  const narrow = subtables.get("3.1") ?? subtables.get("0.3");
  if (wide !== undefined && font.readUInt16BE(wide) === 12) format12(font, wide, into);
  else if (narrow !== undefined && font.readUInt16BE(narrow) === 4) format4(font, narrow, into);
  else throw new Error("the font has no Unicode character map of format 4 or 12");
  return into;
}
