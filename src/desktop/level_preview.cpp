#include "desktop/level_preview.h"

#include <algorithm>
#include <cmath>

#include "desktop/image_bank.h"
#include "desktop/scene_renderer.h"
#include "desktop/text_painter.h"
#include "game/game_rules.h"
#include "look/backgrounds.h"

namespace ritmo {
namespace {

// The view is drawn again once the level has scrolled this far since it was last drawn: the
// new columns at its right edge are the scenery coming into view.
constexpr double kSliceWidth = 96;
constexpr int kRulerHeight = 30;
constexpr int kBeatsPerBar = 4;
constexpr SDL_Color kRulerBack{24, 24, 32, 255};
constexpr SDL_Color kSecondTick{220, 220, 220, 255};
constexpr SDL_Color kBarTick{255, 200, 60, 255};
constexpr SDL_Color kPathColour{80, 240, 255, 255};
constexpr SDL_Color kPressColour{255, 240, 90, 255};

// The scenery strip: the level from its first view to its last, at the preview's scale.
class Strip {
 public:
  Strip(double scale, std::string* error) : scale_(scale), error_(error) {}

  bool start(const Fonts& fonts) {
    view_ = new_picture(kViewWidth, kViewHeight, error_);
    if (!view_) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = picture_renderer(view_.get(), error_);
    if (!renderer_) return false;
    if (!art_.build(renderer_.get(), fonts, error_)) return false;
    scene_.emplace(renderer_.get(), art_);
    return true;
  }

  // After each step: the columns that came into view since the view was last drawn.
  void see(const PlaySession& session) {
    const double right = session.scrolled() + kViewWidth;
    if (!slices_.empty() && right - covered_ < kSliceWidth) return;
    draw_view(session);
    const double from = slices_.empty() ? session.scrolled() : covered_;
    keep_columns(from, right, session.scrolled());
  }

  // The scenery between `from` and `to` (level pixels) drawn into `target` at `left`, `top`.
  // Slices and rows are cut at the same whole columns of the scaled level, so that they meet
  // without a gap.
  void copy(double from, double to, SDL_Surface* target, int left, int top) const {
    const int first = column(from), last = column(to);
    for (const Slice& slice : slices_) {
      const int start = column(slice.from);
      const int a = std::max(first, start), b = std::min(last, start + slice.picture->w);
      if (b <= a) continue;
      SDL_Rect source{a - start, 0, b - a, slice.picture->h};
      SDL_Rect where{left + a - first, top, b - a, slice.picture->h};
      SDL_BlitSurface(slice.picture.get(), &source, target, &where);
    }
  }

  double covered() const { return covered_; }
  int height() const { return static_cast<int>(std::lround(kViewHeight * scale_)); }

 private:
  struct Slice {
    double from = 0, to = 0;  // level pixels
    SurfaceHandle picture;
  };

  void draw_view(const PlaySession& session) {
    draw_shown_scene(session, renderer_.get(), *scene_);
    SDL_RenderFlush(renderer_.get());
  }

  // Level pixels `from` to `to` of the view just drawn, whose left edge is at `scrolled`.
  void keep_columns(double from, double to, double scrolled) {
    Slice slice{from, to, nullptr};
    const int width = std::max(1, column(to) - column(from));
    slice.picture = new_picture(width, height(), error_);
    if (!slice.picture) return;
    const SDL_Rect source{static_cast<int>(std::lround(from - scrolled)), 0,
                          static_cast<int>(std::lround(to - from)), kViewHeight};
    SDL_SoftStretch(view_.get(), &source, slice.picture.get(), nullptr);
    covered_ = to;
    slices_.push_back(std::move(slice));
  }

  int column(double level_x) const { return static_cast<int>(std::lround(level_x * scale_)); }

  double scale_;
  std::string* error_;
  SurfaceHandle view_;
  RendererHandle renderer_;
  ImageBank art_;
  std::optional<SceneRenderer> scene_;
  std::vector<Slice> slices_;
  double covered_ = 0;
};

// Where the rows begin and end, in level pixels: by the scenery run's scroll at each step.
struct Rows {
  std::vector<double> scrolled;  // after each step of the scenery run, from step 1
  std::uint64_t row_frames = 1;
  double end = 0;   // the last level pixel drawn
  double lead = 0;  // how far into the view the avatar runs: a row starts and ends where it is

  double at_frame(std::uint64_t frame) const {
    if (frame == 0 || scrolled.empty()) return 0;
    return scrolled[std::min<std::size_t>(frame, scrolled.size()) - 1];
  }
  std::size_t count() const {
    return std::max<std::size_t>(1, (scrolled.size() + row_frames - 1) / row_frames);
  }
  // Where the avatar is after the step, in level pixels.
  double avatar_at(std::uint64_t frame) const { return at_frame(frame) + lead; }
  // The first row begins at the start of the level, left of the avatar.
  double from(std::size_t row) const { return row == 0 ? 0 : avatar_at(row * row_frames); }
  double to(std::size_t row) const { return row + 1 == count() ? end : from(row + 1); }
  // The row that shows the step, and whether that step lies in the run at all.
  std::size_t row_of(std::uint64_t frame) const {
    return std::min<std::size_t>(count() - 1, frame == 0 ? 0 : (frame - 1) / row_frames);
  }
};

void set_colour(SDL_Renderer* renderer, SDL_Color c) {
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

void fill_box(SDL_Renderer* renderer, SDL_Color c, float x, float y, float w, float h) {
  set_colour(renderer, c);
  const SDL_FRect box{x, y, w, h};
  SDL_RenderFillRectF(renderer, &box);
}

class Painter {
 public:
  Painter(SDL_Renderer* renderer, const Fonts& fonts, const Rows& rows, const PreviewLook& look,
          int row_height)
      : renderer_(renderer),
        text_(renderer, fonts),
        rows_(rows),
        look_(look),
        row_height_(row_height) {}

  void ruler() {
    const double step_frames = look_.tempo ? 60.0 * kFramesPerSecond / *look_.tempo : 0;
    for (std::size_t row = 0; row < rows_.count(); ++row) {
      const float top = static_cast<float>(row * row_height_);
      fill_box(renderer_, kRulerBack, 0, top, 1e6F, kRulerHeight);
      const std::uint64_t first = row * rows_.row_frames, last = first + rows_.row_frames;
      for (std::uint64_t second = (first + kFramesPerSecond - 1) / kFramesPerSecond;
           second * kFramesPerSecond <= last; ++second)
        tick(row, second * kFramesPerSecond, std::to_string(second) + " s", kSecondTick, top);
      if (step_frames <= 0) continue;
      const double bar_frames = step_frames * kBeatsPerBar;
      for (auto bar = static_cast<std::uint64_t>(std::ceil(first / bar_frames));
           bar * bar_frames <= static_cast<double>(last); ++bar)
        tick(row, static_cast<std::uint64_t>(std::lround(bar * bar_frames)),
             "bar " + std::to_string(bar + 1), kBarTick, top + kRulerHeight / 2.0F);
    }
  }

  void path(const PreviewRun& run) {
    const std::vector<TrailPoint>& points = run.trail.points;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (rows_.row_of(i) != rows_.row_of(i + 1)) continue;
      set_colour(renderer_, kPathColour);
      const SDL_FPoint a = place(i, points[i - 1]), b = place(i + 1, points[i]);
      SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
    }
    for (const std::uint64_t press : run.presses) {
      if (press == 0 || press > points.size()) continue;
      const SDL_FPoint at = place(press, points[press - 1]);
      fill_box(renderer_, kPressColour, at.x - 2, at.y - 2, 5, 5);
    }
    if (run.trail.death && *run.trail.death <= points.size()) {
      const SDL_FPoint at = place(*run.trail.death, points[*run.trail.death - 1]);
      const float top = static_cast<float>(rows_.row_of(*run.trail.death) * row_height_);
      fill_box(renderer_, kDeathMark, at.x - 1, top + kRulerHeight, 3,
               static_cast<float>(row_height_ - kRulerHeight));
      fill_box(renderer_, kDeathMark, at.x - 5, at.y - 5, 11, 11);
    }
  }

 private:
  float x_in_row(std::size_t row, double level_x) const {
    return static_cast<float>((level_x - rows_.from(row)) * look_.scale);
  }

  SDL_FPoint place(std::uint64_t frame, const TrailPoint& point) const {
    const std::size_t row = rows_.row_of(frame);
    return {x_in_row(row, point.scrolled + point.x),
            static_cast<float>(row * row_height_ + kRulerHeight + point.y * look_.scale)};
  }

  void tick(std::size_t row, std::uint64_t frame, const std::string& label, SDL_Color colour,
            float top) {
    if (frame > rows_.scrolled.size()) return;
    const float x = x_in_row(row, rows_.avatar_at(frame));
    fill_box(renderer_, colour, x, top, 1, kRulerHeight / 2.0F);
    TextLook look;
    look.size = 11;
    look.colour = colour;
    text_.draw(label, look, x + 3, top);
  }

  SDL_Renderer* renderer_;
  TextPainter text_;
  const Rows& rows_;
  const PreviewLook& look_;
  int row_height_;
};

}  // namespace

bool write_level_preview_png(PlaySession& scenery, std::uint64_t frame_limit, const PreviewRun& run,
                             const PreviewLook& look, const FontFiles& font_files,
                             const std::string& path, std::vector<std::string>* font_faults,
                             std::string* error) {
  const FontLibrary library;
  Fonts fonts;
  if (!open_picture_fonts(library, font_files, &fonts, font_faults, error)) return false;
  Strip strip(look.scale, error);
  if (!strip.start(fonts)) return false;
  Rows rows;
  rows.row_frames = std::max<std::uint64_t>(1, look.row_frames);
  const AvatarTrail scenery_trail =
      follow_avatar(scenery, frame_limit, [&](const PlaySession& session) {
        rows.scrolled.push_back(session.scrolled());
        strip.see(session);
      });
  if (!scenery_trail.fault.empty()) {
    *error = scenery_trail.fault;
    return false;
  }
  if (!error->empty()) return false;
  rows.end = strip.covered();
  if (!scenery_trail.points.empty()) rows.lead = scenery_trail.points.front().x;

  const int row_height = kRulerHeight + strip.height();
  int width = 1;
  for (std::size_t row = 0; row < rows.count(); ++row)
    width =
        std::max(width, static_cast<int>(std::ceil((rows.to(row) - rows.from(row)) * look.scale)));
  SurfaceHandle picture = new_picture(width, static_cast<int>(rows.count()) * row_height, error);
  if (!picture) return false;
  for (std::size_t row = 0; row < rows.count(); ++row)
    strip.copy(rows.from(row), rows.to(row), picture.get(), 0,
               static_cast<int>(row) * row_height + kRulerHeight);
  const RendererHandle renderer = picture_renderer(picture.get(), error);
  if (!renderer) return false;
  Painter painter(renderer.get(), fonts, rows, look, row_height);
  painter.ruler();
  painter.path(run);
  SDL_RenderFlush(renderer.get());
  return write_png(picture.get(), path, error);
}

}  // namespace ritmo
