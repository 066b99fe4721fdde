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
