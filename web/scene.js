// Draws one frame of the game from the core's flat draw list, as the desktop's scene renderer
// does: the fill colour, the background image, the smoke puffs and every sprite, in the view's
// 1280 x 720 room coordinates.
import { LOOK_FIELDS, PUFF_FIELDS, SPRITE_FIELDS } from "./core.js";

export const VIEW_WIDTH = 1280;
export const VIEW_HEIGHT = 720;
// Backgrounds drift this many pixels per second behind the level.
const kDriftPerSecond = 45;
// A trail fades out over this distance behind its newest particle.
const kTrailLength = 420;
const kPuffRadius = [12, 20, 32];
const kPuffLifetime = 20;

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

export class SceneRenderer {
  constructor(art) {
    this.art = art;
    this.firstTrail = art.id("O_TRAIL_01");
    this.lastTrail = art.id("O_TRAIL_08");
  }

  isTrail(image) {
    return image >= this.firstTrail && image <= this.lastTrail;
  }

  // `frame`: the core's numbers; `moment`: { seconds, mouseX, mouseY }. Returns sprites drawn.
  draw(ctx, frame, moment) {
    this.background(ctx, frame, moment.seconds);
    const puffs = frame[4];
    let at = LOOK_FIELDS;
    this.puffs(ctx, frame, at, puffs);
    at += PUFF_FIELDS * puffs;
    return this.sprites(ctx, frame, at, frame[5], moment);
  }

  background(ctx, f, seconds) {
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.fillStyle = `rgb(${f[0]}, ${f[1]}, ${f[2]})`;
    ctx.fillRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    const background = this.art.backgrounds[f[3]];
    if (!background) return;
    if (!background.drifts) {
      ctx.drawImage(background.canvas, 0, 0, VIEW_WIDTH, VIEW_HEIGHT);
      return;
    }
    const offset = (seconds * kDriftPerSecond) % VIEW_WIDTH;
    for (const x of [-offset, VIEW_WIDTH - offset])
      ctx.drawImage(background.canvas, x, 0, VIEW_WIDTH, VIEW_HEIGHT);
  }

  puffs(ctx, f, at, count) {
    for (let i = 0; i < count; i++, at += PUFF_FIELDS) {
      const [x, y, size, r, g, b, age] = f.subarray(at, at + PUFF_FIELDS);
      const life = age / kPuffLifetime;
      const radius = kPuffRadius[size] * (0.7 + 0.8 * life);
      ctx.globalAlpha = Math.floor(clamp(1 - life, 0, 1) * 200) / 255;
      ctx.drawImage(this.art.tint(this.art.puff, r, g, b), x - radius, y - radius, 2 * radius, 2 * radius);
    }
    ctx.globalAlpha = 1;
  }

  sprites(ctx, f, start, count, moment) {
    // The newest particle of each trail is its rightmost one; older ones fade behind it.
    const trailHead = new Map();
    for (let i = 0, at = start; i < count; i++, at += SPRITE_FIELDS) {
      const image = f[at];
      if (this.isTrail(image)) trailHead.set(image, Math.max(trailHead.get(image) ?? -1e18, f[at + 2]));
    }
    let drawn = 0;
    for (let i = 0, at = start; i < count; i++, at += SPRITE_FIELDS) {
      const [image, frameIndex, sx, sy, xscale, yscale, angle, mirrored, r, g, b, spriteAlpha] =
        f.subarray(at, at + SPRITE_FIELDS);
      const art = this.art.images[image];
      if (!art) continue;
      let alpha = clamp(spriteAlpha, 0, 1);
      if (this.isTrail(image)) alpha *= clamp(1 - (trailHead.get(image) - sx) / kTrailLength, 0, 1);
      if (alpha <= 0) continue;
      const frame = ((frameIndex % art.frames) + art.frames) % art.frames;
      const w = art.width * Math.abs(xscale), h = art.height * Math.abs(yscale);
      // Negative scales draw the image back from its position, mirrored, as a flip would.
      const x = sx - (xscale < 0 ? w : 0), y = sy - (yscale < 0 ? h : 0);
      // Most of a level lies outside the view: its sprites are skipped rather than clipped.
      // The circle around the picture holds it at any angle.
      const reach = Math.hypot(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
      if (cx + reach < 0 || cx - reach > VIEW_WIDTH || cy + reach < 0 || cy - reach > VIEW_HEIGHT) continue;
      const flipX = (mirrored !== 0) !== xscale < 0, flipY = yscale < 0;
      ctx.save();
      ctx.globalAlpha = Math.round(alpha * 255) / 255;
      ctx.translate(x + w / 2, y + h / 2);
      // The game measures angles counterclockwise; the canvas turns clockwise.
      if (angle) ctx.rotate((-angle * Math.PI) / 180);
      if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
      ctx.drawImage(this.art.tint(art.canvas, r, g, b), frame * art.width, 0, art.width, art.height,
                    -w / 2, -h / 2, w, h);
      ctx.restore();
      drawn++;
      if (art.button && moment.mouseX >= x && moment.mouseX < x + w && moment.mouseY >= y &&
          moment.mouseY < y + h) {
        const glow = this.art.highlight;
        ctx.globalCompositeOperation = "lighter";
        ctx.drawImage(glow, x - (glow.width - w) / 2, y - (glow.height - h) / 2 - 2.5);
        ctx.globalCompositeOperation = "source-over";
      }
    }
    return drawn;
  }
}
