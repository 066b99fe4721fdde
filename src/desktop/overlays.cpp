#include "desktop/overlays.h"

#include <cstdio>

#include "look/backgrounds.h"

namespace ritmo {
namespace {

void dim(SDL_Renderer* renderer, Uint8 alpha) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 6, 4, 16, alpha);
  const SDL_Rect view{0, 0, kViewWidth, kViewHeight};
  SDL_RenderFillRect(renderer, &view);
}

}  // namespace

void draw_pause_screen(SDL_Renderer* renderer, TextPainter& text) {
  dim(renderer, 170);
  text.draw("PAUSED", {72, true, {255, 255, 255, 255}, Align::Centre}, 640, 270);
  text.draw("Esc  resume     M  mute     F11  fullscreen",
            {22, false, {200, 206, 230, 255}, Align::Centre}, 640, 370);
}

void draw_fault_screen(SDL_Renderer* renderer, TextPainter& text, const std::string& fault) {
  dim(renderer, 220);
  text.draw("This room cannot be played", {40, true, {255, 96, 112, 255}, Align::Centre}, 640, 240);
  text.draw(fault, {20, false, {220, 224, 240, 255}, Align::Centre, 1100}, 640, 310);
  SDL_SetRenderDrawColor(renderer, 44, 48, 84, 255);
  SDL_RenderFillRect(renderer, &kBackButton);
  SDL_SetRenderDrawColor(renderer, 200, 206, 230, 255);
  SDL_RenderDrawRect(renderer, &kBackButton);
  text.draw("BACK", {26, true, {255, 255, 255, 255}, Align::Centre}, 640, 483);
  text.draw("Backspace or BACK returns to the menu; closing the window quits.",
            {20, false, {160, 166, 196, 255}, Align::Centre}, 640, 550);
}

void draw_hud(SDL_Renderer* renderer, TextPainter& text, const HudFacts& hud) {
  if (hud.attempt == 0) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 90);
  const SDL_Rect track{0, 0, kViewWidth, 4};
  SDL_RenderFillRect(renderer, &track);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 210);
  const SDL_Rect run{0, 0, static_cast<int>(hud.share * kViewWidth), 4};
  SDL_RenderFillRect(renderer, &run);
  const SDL_Color soft{255, 255, 255, 200};
  text.draw("ATTEMPT " + std::to_string(hud.attempt), {18, true, soft, Align::Left}, 16, 22);
  if (hud.practice) {
    text.draw("PRACTICE   C checkpoint   X remove   P stop",
              {16, true, {120, 255, 160, 230}, Align::Left}, 16, 46);
    SDL_SetRenderDrawColor(renderer, 120, 255, 160, 230);
    for (int x : hud.checkpoint_x) {
      const SDL_Rect flag{x - 2, 8, 4, 22};
      SDL_RenderFillRect(renderer, &flag);
    }
  }
  if (hud.new_best >= 0 && !hud.finished) {
    char best[48];
    std::snprintf(best, sizeof best, "NEW BEST  %.1f%%", hud.new_best);
    text.draw(best, {34, true, {255, 226, 120, 255}, Align::Centre}, 640, 120);
  }
  if (hud.finished) {
    dim(renderer, 120);
    text.draw("LEVEL COMPLETE", {64, true, {255, 255, 255, 255}, Align::Centre}, 640, 250);
    char line[96];
    std::snprintf(line, sizeof line, "%llu %s   %.1f s",
                  static_cast<unsigned long long>(hud.finish_attempts),
                  hud.finish_attempts == 1 ? "attempt" : "attempts", hud.finish_seconds);
    text.draw(line, {28, false, {220, 226, 250, 255}, Align::Centre}, 640, 330);
    text.draw("Enter  play on      Backspace (held)  menu",
              {20, false, {180, 186, 216, 255}, Align::Centre}, 640, 400);
  }
}

void draw_mute_mark(TextPainter& text) {
  text.draw("MUTED", {18, true, {255, 255, 255, 170}, Align::Right}, kMuteMarkRight, kMuteMarkTop);
}

void draw_debug_overlay(SDL_Renderer* renderer, TextPainter& text, const DebugFacts& facts) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
  const SDL_Rect panel{8, 8, 340, 142};
  SDL_RenderFillRect(renderer, &panel);
  char line[160];
  const TextLook look{16, false, {220, 255, 220, 255}, Align::Left};
  float y = 14;
  auto write = [&] { y += static_cast<float>(text.draw(line, look, 18, y)); };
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
  if (!facts.sound)
    std::snprintf(line, sizeof line, "music      silent (no sound device)");
  else if (facts.music_short_of_memory)
    std::snprintf(line, sizeof line, "music      silent (not enough memory)");
  else
    std::snprintf(line, sizeof line, "music      %.2f s to synthesise", facts.music_seconds);
  write();
}

}  // namespace ritmo
