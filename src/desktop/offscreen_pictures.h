// Pictures of the game made without a window and written as PNG: a frame of a play session drawn
// as the desktop draws it, by SDL's software renderer onto a surface, and any canvas of the
// drawing layer (the icon).
#pragma once

#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/sdl_handles.h"
#include "look/canvas.h"
#include "session/play_session.h"

namespace ritmo {

class SceneRenderer;

// The font library for as long as a picture is being drawn; SDL itself needs no start, as a
// software renderer onto a surface uses no video driver.
struct FontLibrary {
  bool started = TTF_Init() == 0;
  ~FontLibrary() {
    if (started) TTF_Quit();
  }
};

struct FontFiles {
  std::string regular, bold;
};

// Opens both faces of `files` into `fonts` while `library` lives. False, with *error set, when the
// library did not start; each file that does not open is one line in *font_faults.
bool open_picture_fonts(const FontLibrary& library, const FontFiles& files, Fonts* fonts,
                        std::vector<std::string>* font_faults, std::string* error);

// The frame `session` shows after its last step, drawn into a picture `width` x `height` as a
// window of that size shows the view (scaled to fit, with bars beside or above and below), with
// the room's words and the level's attempt and bar, and the beat's `pulse` over the scene (0:
// none), and written to `path`. Each font file that does not open is one line in *font_faults, and
// another face writes its text. False, with *error set, when the picture cannot be drawn or
// written.
bool write_frame_png(const PlaySession& session, double pulse, const FontFiles& fonts, int width,
                     int height, const std::string& path, std::vector<std::string>* font_faults,
                     std::string* error);

// A renderer that draws onto `picture` without a display; null, with *error set, when SDL cannot
// make one.
RendererHandle picture_renderer(SDL_Surface* picture, std::string* error);

// The scene `session` shows just after its last step, as the desktop draws it: the step itself,
// unblended, over black.
void draw_shown_scene(const PlaySession& session, SDL_Renderer* renderer, SceneRenderer& scene);

// Opaque black, as a window is before anything is drawn in it: a frame on screen has no alpha.
// Null, with *error set, when SDL cannot make one of that size.
SurfaceHandle new_picture(int width, int height, std::string* error);

// `surface` as a PNG, written in one step that replaces the file or leaves it as it was.
bool write_png(SDL_Surface* surface, const std::string& path, std::string* error);

// `canvas` as a PNG with its transparency. False, with *error set, when it cannot be written.
bool write_canvas_png(const Canvas& canvas, const std::string& path, std::string* error);

}  // namespace ritmo
