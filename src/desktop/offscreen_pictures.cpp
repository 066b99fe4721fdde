/*
 * Draws a session's frame, or takes a canvas's pixels, into a surface in memory and writes it out
 * as a PNG. A frame is drawn at the view's own size by a software renderer, stretched into a black
 * picture if another size is asked for, then encoded into a string that goes to the file in one
 * piece. A step that fails puts its reason in *error and returns false or an empty handle, and its
 * callers stop there.
 */
#include "desktop/offscreen_pictures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "desktop/image_bank.h"
#include "desktop/overlays.h"
#include "desktop/room_captions.h"
#include "desktop/scene_renderer.h"
#include "desktop/text_painter.h"
#include "files/output_file.h"
#include "game/game_rules.h"
#include "look/backgrounds.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// SDL_image writes into a stream; this one keeps what it is given, so that the whole picture
// reaches the file in one write that replaces it or leaves it as it was.
std::size_t keep_bytes(SDL_RWops* stream, const void* bytes, std::size_t size, std::size_t count) {
  static_cast<std::string*>(stream->hidden.unknown.data1)
      ->append(static_cast<const char*>(bytes), size * count);
  // A stream's write answers in items, not bytes; fewer than `count` would tell the encoder that
  // the write failed.
  return count;
}

// Bytes are only ever appended, so the string's length is both the stream's size and its position.
Sint64 kept_size(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// Only "where am I" is answered: the encoder writes straight through.
Sint64 no_seek(SDL_RWops* stream, Sint64 offset, int whence) {
  return offset == 0 && whence == RW_SEEK_CUR ? kept_size(stream) : -1;
}

std::size_t no_read(SDL_RWops*, void*, std::size_t, std::size_t) {
  return 0;
}

// Nothing to release: the string belongs to encode_png's caller, and encode_png frees the stream
// itself.
int no_close(SDL_RWops*) {
  return 0;
}

bool encode_png(SDL_Surface* surface, std::string* png, std::string* error) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    *error = std::string("cannot encode the picture: ") + SDL_GetError();
    return false;
  }
  stream->size = kept_size;
  stream->seek = no_seek;
  stream->read = no_read;
  stream->write = keep_bytes;
  stream->close = no_close;
  stream->hidden.unknown.data1 = png;
  // The 0 leaves the stream open after encoding, so that SDL_FreeRW below is the one place that
  // lets it go, whether or not the encoding worked.
  const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
  SDL_FreeRW(stream);
  if (!encoded) *error = std::string("cannot encode the picture: ") + IMG_GetError();
  return encoded;
}

// Where the view lands in a window of this size: as large as fits, centred, as the desktop's
// logical size places it.
SDL_Rect fitted_view(int width, int height) {
  // The smaller ratio wins, so neither side overflows. A window as high as the view but twice as
  // wide gives a scale of 1 and a margin of half a view's width on each side.
  const double scale =
      std::min(static_cast<double>(width) / kViewWidth, static_cast<double>(height) / kViewHeight);
  // In a very narrow or flat window a side could round to 0; at least one pixel is kept.
  const int w = std::max(1, static_cast<int>(std::lround(kViewWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(kViewHeight * scale)));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

// Outside a level, or in one with no progress recorded, the facts keep their defaults.
HudFacts hud_of(const PlaySession& session) {
  HudFacts hud;
  const auto level = session.progress().find(session.level());
  if (session.level().empty() || level == session.progress().end()) return hud;
  hud.attempt = level->second.attempts;
  hud.share = session.run_share();
  return hud;
}

// The frame as the desktop draws it into its view, before the window scales it.
bool draw_view(const PlaySession& session, double pulse, const Fonts& fonts, SDL_Surface* view,
               std::string* error) {
  // Pictures drawn larger or smaller than they are come out as smooth as on the desktop.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Declared before the art, text and scene that draw through it, so it is destroyed after them.
  const RendererHandle renderer = picture_renderer(view, error);
  if (!renderer) return false;
  ImageBank art;
  if (!art.build(renderer.get(), fonts, error)) return false;
  TextPainter text(renderer.get(), fonts);
  SceneRenderer scene(renderer.get(), art);
  // The scene comes first because it clears the whole view; the pulse, caption and HUD are laid
  // over it in that order.
  draw_shown_scene(session, renderer.get(), scene);
  draw_beat_pulse(renderer.get(), pulse);
  draw_room_caption(session.world().room_name(), renderer.get(), text, art);
  draw_hud(renderer.get(), text, hud_of(session));
  // SDL may hold drawing commands back in a batch; the flush puts them into the surface's pixels
  // before the caller reads them.
  SDL_RenderFlush(renderer.get());
  return true;
}

// The view in a picture of another size, as large as fits.
SurfaceHandle fitted(SDL_Surface* view, int width, int height, std::string* error) {
  SurfaceHandle window = new_picture(width, height, error);
  if (!window) return nullptr;
  const SDL_Rect where = fitted_view(width, height);
  // Both surfaces come from new_picture and so share one 32-bit format, which this stretch needs.
  // What lies outside `where` stays black.
  if (SDL_SoftStretchLinear(view, nullptr, window.get(), &where) == 0) return window;
  *error = std::string("cannot scale the picture: ") + SDL_GetError();
  return nullptr;
}

}  // namespace

// A font that does not open is no failure here: it becomes a line in *font_faults and the picture
// is still made. Only a font library that did not start returns false.
bool open_picture_fonts(const FontLibrary& library, const FontFiles& files, Fonts* fonts,
                        std::vector<std::string>* font_faults, std::string* error) {
  if (!library.started) {
    *error = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
  }
  *font_faults = fonts->open(files.regular, files.bold);
  return true;
}

// The renderer draws straight into `picture`, which must outlive it. Empty, with *error set, on
// failure.
RendererHandle picture_renderer(SDL_Surface* picture, std::string* error) {
  RendererHandle renderer(SDL_CreateSoftwareRenderer(picture));
  if (!renderer) *error = std::string("cannot draw the picture: ") + SDL_GetError();
  return renderer;
}

void draw_shown_scene(const PlaySession& session, SDL_Renderer* renderer, SceneRenderer& scene) {
  // As the desktop shows a session that stopped just after a step: the step itself, unblended.
  DrawList shown;
  session.shown(1.0, shown);
  SceneMoment moment;
  // One step is added, so a session that has taken no steps is shown at one frame's length, not at
  // zero.
  moment.seconds = static_cast<double>(session.steps() + 1) / kFramesPerSecond;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // The level preview draws into one view again and again, so what the last drawing left must go
  // first.
  SDL_RenderClear(renderer);
  scene.prepare(shown, moment);
  scene.draw();
}

bool write_png(SDL_Surface* surface, const std::string& path, std::string* error) {
  std::string png;
  // The file is not touched until the encoding has succeeded.
  if (!encode_png(surface, &png, error)) return false;
  int error_number = 0;
  if (write_output_file(path, png, &error_number)) return true;
  *error = cannot_write(quoted_text(path, kShownPathLength), error_number);
  return false;
}

SurfaceHandle new_picture(int width, int height, std::string* error) {
  // This format has no alpha channel, so the pictures are opaque.
  SurfaceHandle picture(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (picture) {
    SDL_FillRect(picture.get(), nullptr, SDL_MapRGB(picture->format, 0, 0, 0));
  } else {
    *error = std::string("cannot make a picture of that size: ") + SDL_GetError();
  }
  return picture;
}

bool write_frame_png(const PlaySession& session, double pulse, const FontFiles& font_files,
                     int width, int height, const std::string& path,
                     std::vector<std::string>* font_faults, std::string* error) {
  // The library is declared before the fonts so that it is still there when they are destroyed.
  const FontLibrary library;
  Fonts fonts;
  if (!open_picture_fonts(library, font_files, &fonts, font_faults, error)) return false;
  SurfaceHandle view = new_picture(kViewWidth, kViewHeight, error);
  if (!view || !draw_view(session, pulse, fonts, view.get(), error)) return false;
  // At the view's own size the pixels are written as drawn, without a pass through the scaler.
  if (width == kViewWidth && height == kViewHeight) return write_png(view.get(), path, error);
  const SurfaceHandle window = fitted(view.get(), width, height, error);
  return window && write_png(window.get(), path, error);
}

bool write_canvas_png(const Canvas& canvas, const std::string& path, std::string* error) {
  // The surface below uses these bytes in place without copying them, so they are held in a
  // variable that outlives it.
  std::vector<std::uint8_t> bytes = canvas.bytes();
  // Rows follow each other without padding at four bytes a pixel: a canvas 100 wide has a pitch of
  // 400. RGBA32 means red, green, blue, alpha in memory order on any machine.
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.width(),
                                                           canvas.height(), 32, canvas.width() * 4,
                                                           SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    *error = std::string("cannot make a picture of that size: ") + SDL_GetError();
    return false;
  }
  return write_png(surface.get(), path, error);
}

}  // namespace ritmo
