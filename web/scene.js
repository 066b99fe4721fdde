// Draws one frame of the game as the core lays it out: the fill colour, then each picture copied
// where the core says, turned, mirrored, tinted and faded as it says, back to front.
import { BLIT_FIELDS, BlitPicture, SCENE_HEAD_FIELDS } from "./core.js";

export const VIEW_WIDTH = 1280;
export const VIEW_HEIGHT = 720;

export class SceneRenderer {
  constructor(art) {
    this.art = art;
  }

  picture(kind, index) {
    switch (kind) {
      case BlitPicture.Image:
        return this.art.images[index]?.canvas;
      case BlitPicture.Background:
        return this.art.backgrounds[index]?.canvas;
      case BlitPicture.Puff:
        return this.art.puff;
      case BlitPicture.Highlight:
        return this.art.highlight;
      case BlitPicture.Outline:
        return this.art.outlines[index];
    }
    return undefined;
  }

  // `scene`: the core's numbers (Core.scene). Returns how many images were drawn.
  draw(ctx, scene) {
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.fillStyle = `rgb(${scene[0]}, ${scene[1]}, ${scene[2]})`;
    ctx.fillRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    let drawn = 0;
    for (let i = 0, at = SCENE_HEAD_FIELDS; i < scene[3]; i++, at += BLIT_FIELDS) {
      const [kind, index, sx, sy, sw, sh, x, y, w, h, turn, flipX, flipY, r, g, b, alpha, additive] =
        scene.subarray(at, at + BLIT_FIELDS);
      const source = this.picture(kind, index);
      if (!source) continue;
      ctx.save();
      ctx.globalAlpha = alpha / 255;
      ctx.globalCompositeOperation = additive ? "lighter" : "source-over";
      ctx.translate(x + w / 2, y + h / 2);
      if (turn) ctx.rotate((turn * Math.PI) / 180);
      if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
      const tinted = this.art.tint(source, r, g, b);
      if (sw > 0) ctx.drawImage(tinted, sx, sy, sw, sh, -w / 2, -h / 2, w, h);
      else ctx.drawImage(tinted, -w / 2, -h / 2, w, h);
      ctx.restore();
      if (kind === BlitPicture.Image) drawn++;
    }
    return drawn;
  }
}
