/*
 * Draws the layers that lie over the game's picture: dimming, the beat's flash, buttons, the fault
 * screen, the level's figures, the menu's best runs and the debug panel. The callers gather plain
 * values such as HudFacts, MenuBestLine and DebugFacts, and the functions here turn them into SDL
 * fills and TextPainter text in view coordinates. Nothing is kept between calls except the
 * renderer's own blend mode and draw colour, so code that fills or outlines sets both first. What
 * is drawn later covers what came before, so the order of calls is the order of the layers.
 */
#include "desktop/overlays.h"

#include <cmath>
#include <cstdio>

#include "look/backgrounds.h"

namespace ritmo {

// Blends a near-black violet over what is already drawn, so callers run it before their own text,
// which would otherwise be darkened too. The picture keeps (255 - alpha) / 255 of its brightness:
// at the pause screen's 170 that is 85/255, a third.
void dim_view(SDL_Renderer* renderer, Uint8 alpha) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 6, 4, 16, alpha);
  const SDL_Rect view{0, 0, kViewWidth, kViewHeight};
  SDL_RenderFillRect(renderer, &view);
}

void draw_beat_pulse(SDL_Renderer* renderer, double pulse) {
  if (pulse <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // The pulse becomes the alpha of white: 0.5 gives 127.5, rounded to 128. It must not exceed 1,
  // as a Uint8 cannot hold more than 255.
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, static_cast<Uint8>(std::lround(pulse * 255)));
  // A null rectangle makes SDL fill the whole current viewport.
  SDL_RenderFillRect(renderer, nullptr);
}

void draw_focus_ring(SDL_Renderer* renderer, const SDL_Rect& box) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 196, 40, 255);
  // Three outlines one unit thick, side by side, make one thick ring, with a unit left clear next
  // to the box. For kBackButton (540, 470, 200, 56) the outermost is (536, 466, 208, 64). Reaching
  // 4 out just fills the gap between the pause screen's volume rows; a wider ring would be painted
  // over by the row drawn next.
  for (int grow = 2; grow <= 4; ++grow) {
    const SDL_Rect ring{box.x - grow, box.y - grow, box.w + 2 * grow, box.h + 2 * grow};
    SDL_RenderDrawRect(renderer, &ring);
  }
}

void draw_button(SDL_Renderer* renderer, TextPainter& text, const SDL_Rect& box,
                 std::string_view label, PanelButton state) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // A disabled button stays dark even under the pointer, so that it does not look as if it would
  // act.
  if (state.lit && state.enabled)
    SDL_SetRenderDrawColor(renderer, 68, 74, 124, 255);
  else
    SDL_SetRenderDrawColor(renderer, 44, 48, 84, 255);
  SDL_RenderFillRect(renderer, &box);
  // The edge is a grey with a little more blue: 200 gives a blue of 228, and 96 gives 109.
  const Uint8 edge = state.enabled ? 200 : 96;
  SDL_SetRenderDrawColor(renderer, edge, edge, static_cast<Uint8>(edge + edge / 7), 255);
  SDL_RenderDrawRect(renderer, &box);
  if (state.focused) draw_focus_ring(renderer, box);
  const Uint8 ink = state.enabled ? 255 : 120;
  // The larger type needs a box at least 50 high. The text is centred by its nominal size and then
  // raised by 3: in the BACK button, 56 high from 470, it starts at 470 + 15 - 3 = 482.
  const int size = box.h >= 50 ? 26 : 22;
  text.draw(label, {size, true, {ink, ink, ink, 255}, Align::Centre},
            static_cast<float>(box.x) + static_cast<float>(box.w) / 2,
            static_cast<float>(box.y) + static_cast<float>(box.h - size) / 2 - 3);
}

void draw_fault_screen(SDL_Renderer* renderer, TextPainter& text, const std::string& fault) {
  dim_view(renderer, 220);
  text.draw("This room cannot be played", {40, true, {255, 96, 112, 255}, Align::Centre}, 640, 240);
  text.draw(fault, {20, false, {220, 224, 240, 255}, Align::Centre, 1100}, 640, 310);
  // The empty state means enabled, neither focused nor lit. PlayLoop tests clicks against the same
  // kBackButton, so the drawn box and the one that acts stay together.
  draw_button(renderer, text, kBackButton, "BACK", {});
  text.draw("Backspace or BACK returns to the menu; closing the window quits.",
            {20, false, {160, 166, 196, 255}, Align::Centre}, 640, 550);
}

void draw_hud(SDL_Renderer* renderer, TextPainter& text, const HudFacts& hud) {
  // Attempts count from 1, so 0 leaves the menus and other rooms without any of this.
  if (hud.attempt == 0) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 90);
  const SDL_Rect track{0, 0, kViewWidth, 4};
  SDL_RenderFillRect(renderer, &track);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 210);
  // The cast drops the fraction, so the bar never runs ahead of the share; a share of 1 fills the
  // track exactly.
  const SDL_Rect run{0, 0, static_cast<int>(hud.share * kViewWidth), 4};
  SDL_RenderFillRect(renderer, &run);
  const SDL_Color soft{255, 255, 255, 200};
  text.draw("ATTEMPT " + std::to_string(hud.attempt), {18, true, soft, Align::Left}, 16, 22);
  if (hud.practice) {
    text.draw("PRACTICE   C checkpoint   X remove   P stop",
              {16, true, {120, 255, 160, 230}, Align::Left}, 16, 46);
    SDL_SetRenderDrawColor(renderer, 120, 255, 160, 230);
    for (int x : hud.checkpoint_x) {
      // Centres a marker 4 wide on the checkpoint's place, starting below the bar: x = 500 covers
      // 498 to 501.
      const SDL_Rect flag{x - 2, 8, 4, 22};
      SDL_RenderFillRect(renderer, &flag);
    }
  }
  // A finish takes the place of a new best when both are set. The test is >= 0 because a negative
  // value means none, so a best of 0 would still be shown; 57.26 reads "57.3%".
  if (hud.new_best >= 0 && !hud.finished) {
    char best[48];
    std::snprintf(best, sizeof best, "NEW BEST  %.1f%%", hud.new_best);
    text.draw(best, {34, true, {255, 226, 120, 255}, Align::Centre}, 640, 120);
  }
  if (hud.finished) {
    // Darkens the bar and the attempt line as well as the scene, as they are already drawn; the
    // finish text comes after and stays bright.
    dim_view(renderer, 120);
    text.draw("LEVEL COMPLETE", {64, true, {255, 255, 255, 255}, Align::Centre}, 640, 250);
    char line[96];
    std::snprintf(line, sizeof line, "%llu %s   %.1f s",
                  static_cast<unsigned long long>(hud.finish_attempts),
                  hud.finish_attempts == 1 ? "attempt" : "attempts", hud.finish_seconds);
    text.draw(line, {28, false, {220, 226, 250, 255}, Align::Centre}, 640, 330);
    text.draw("Enter or click  play on      Backspace (held)  menu",
              {20, false, {180, 186, 216, 255}, Align::Centre}, 640, 400);
  }
}

// Keeps the order of `bests`, one line for each. The result is plain data that can be compared,
// which lets PlayLoop::render tell whether the menu must be drawn again. A button from 100 to 220
// across with its bottom at 300 gives x = 160 and top = 303.
std::vector<MenuBestLine> menu_best_lines(const std::vector<ButtonBest>& bests) {
  std::vector<MenuBestLine> lines;
  lines.reserve(bests.size());
  for (const ButtonBest& b : bests)
    lines.push_back({static_cast<float>((b.button.left + b.button.right) / 2),
                     static_cast<float>(b.button.bottom) + 3, b.text, b.won});
  return lines;
}

void draw_menu_bests(TextPainter& text, const std::vector<MenuBestLine>& lines) {
  for (const MenuBestLine& line : lines) {
    const SDL_Color ink = line.won ? SDL_Color{255, 214, 90, 255} : SDL_Color{236, 238, 250, 235};
    text.draw(line.text, {15, true, ink, Align::Centre}, line.x, line.top);
  }
}

void draw_mute_mark(TextPainter& text) {
  text.draw("MUTED", {18, true, {255, 255, 255, 170}, Align::Right}, kMuteMarkRight, kMuteMarkTop);
}

void draw_debug_overlay(SDL_Renderer* renderer, TextPainter& text, const DebugFacts& facts) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
  const SDL_Rect panel{8, 8, 380, 182};
  SDL_RenderFillRect(renderer, &panel);
  char line[160];
  const TextLook look{16, false, {220, 255, 220, 255}, Align::Left};
  float y = 14;
  // Draws what `line` holds and moves y down by what text.draw returns, so each snprintf must come
  // before its write(). Rows left out take no space.
  auto write = [&] { y += static_cast<float>(text.draw(line, look, 18, y)); };
  // snprintf cuts a long room name to fit the buffer rather than run past it.
  std::snprintf(line, sizeof line, "room       %s", facts.room.c_str());
  write();
  std::snprintf(line, sizeof line, "frame      %llu", static_cast<unsigned long long>(facts.frame));
  write();
  std::snprintf(line, sizeof line, "instances  %zu live, %zu drawn", facts.live_instances,
                facts.sprites);
  write();
  std::snprintf(line, sizeof line, "adverts    %llu requested, none ready",
                static_cast<unsigned long long>(facts.adverts_requested));
  write();
  std::snprintf(line, sizeof line, "display    %.0f fps", facts.display_fps);
  write();
  std::snprintf(line, sizeof line, "art        %.2f s at start", facts.art_seconds);
  write();
  // The missing device is told first, since without one the other two states of the music would
  // not matter.
  if (!facts.sound)
    std::snprintf(line, sizeof line, "music      silent (no sound device)");
  else if (facts.music_short_of_memory)
    std::snprintf(line, sizeof line, "music      silent (not enough memory)");
  else
    std::snprintf(line, sizeof line, "music      %.2f s to synthesise", facts.music_seconds);
  write();
  if (facts.sound) {
    std::snprintf(line, sizeof line, "audio      %d-frame buffer, about %.0f ms out",
                  facts.audio_buffer_frames, facts.audio_latency_ms);
    write();
  }
  // Tested for being set, not for its value: a drift of 0 is still a row, written "+0", as the
  // format always gives the sign.
  if (facts.music_drift_ms) {
    std::snprintf(line, sizeof line, "drift      music %+.0f ms from the world",
                  *facts.music_drift_ms);
    write();
  }
}

}  // namespace ritmo
