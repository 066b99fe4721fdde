#include "desktop/image_bank.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>

#include "desktop/run_aside.h"
#include "desktop/usable_cores.h"
#include "kinds/art.h"
#include "kinds/kinds.h"
#include "look/drawings.h"
#include "look/effect_pictures.h"
#include "look/outlines.h"

namespace ritmo {
namespace {

// The font library wants one caller at a time: the workers painting the images take turns for
// their text, which is a small part of their work.
class TextInTurn final : public TextWriter {
 public:
  explicit TextInTurn(const TextWriter& writer) : writer_(writer) {}
  int width(std::string_view text, int size, bool bold) const override {
    const std::lock_guard lock(mutex_);
    return writer_.width(text, size, bold);
  }
  float write(Canvas& canvas, std::string_view text, const TextStyle& style, float x,
              float y) const override {
    const std::lock_guard lock(mutex_);
    return writer_.write(canvas, text, style, x, y);
  }

 private:
  const TextWriter& writer_;
  mutable std::mutex mutex_;
};

// An image's frames side by side, and its contrast ring if it has one; neither for an image
// that is invisible by design.
struct PaintedImage {
  std::optional<Canvas> strip, outline;
};

PaintedImage paint_image(Image image, const TextWriter& text) {
  const ImageArt art = image_art(image);
  Canvas strip(art.width * art.frames, art.height);
  for (int f = 0; f < art.frames; ++f) {
    Canvas frame(art.width, art.height);
    if (!draw_image(image, f, frame, text)) return {};
    strip.stamp(frame, f * art.width, 0, 1);
  }
  PaintedImage painted;
  if (has_contrast_outline(image)) painted.outline = outline_strip(strip, art.width, art.frames);
  painted.strip = std::move(strip);
  return painted;
}

// Under a limit on the address space each thread's own heap reserves tens of megabytes of it.
bool address_space_limited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Every image, by id, painted by one worker for each core this process may use, the calling
// thread among them: on a machine of few cores the images are what the first frame waits for.
// Under a limit on the address space the calling thread paints them alone.
std::vector<PaintedImage> paint_images(const TextWriter& fonts) {
  const TextInTurn text(fonts);
  const auto count = static_cast<std::size_t>(Image::Count);
  std::vector<PaintedImage> painted(count);
  // Each worker takes the next image nobody has taken, so that one held up on a busy core does
  // not hold up the rest.
  std::atomic<std::size_t> next = 0;
  auto paint_some = [&] {
    for (std::size_t i; (i = next++) < count;)
      painted[i] = paint_image(static_cast<Image>(i), text);
  };
  // Should one throw, the futures made so far wait for their threads as they go.
  std::vector<std::future<void>> helpers;
  const std::size_t workers = address_space_limited() ? 1 : std::min(usable_cores(), count);
  helpers.reserve(workers - 1);
  for (std::size_t w = 1; w < workers; ++w) helpers.push_back(run_aside(paint_some));
  paint_some();
  for (std::future<void>& helper : helpers) helper.get();
  return painted;
}

}  // namespace

TextureHandle texture_of(SDL_Renderer* renderer, const Canvas& canvas, std::string* error) {
  TextureHandle texture(SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, canvas.width(), canvas.height()));
  if (!texture) {
    *error = std::string("cannot make a texture: ") + SDL_GetError();
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes = canvas.bytes();
  SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), canvas.width() * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

bool ImageBank::build(SDL_Renderer* renderer, const Fonts& fonts, std::string* error) {
  const auto began = std::chrono::steady_clock::now();
  // The backgrounds are the largest pictures by far: each is painted on a worker thread of its
  // own while the images are painted on the others.
  std::array<std::future<Canvas>, kBackgroundCount> backgrounds;
  for (int b = 0; b < kBackgroundCount; ++b)
    backgrounds[b] = run_aside([b] { return draw_background(b); });
  std::vector<PaintedImage> painted = paint_images(fonts);
  images_.clear();
  images_.resize(painted.size());
  for (std::size_t i = 0; i < painted.size(); ++i) {
    const ImageArt art = image_art(static_cast<Image>(i));
    ImageTexture& slot = images_[i];
    slot.width = art.width, slot.height = art.height, slot.frames = art.frames;
    if (!painted[i].strip) continue;
    slot.texture = texture_of(renderer, *painted[i].strip, error);
    if (!slot.texture) return false;
    if (!painted[i].outline) continue;
    slot.outline = texture_of(renderer, *painted[i].outline, error);
    if (!slot.outline) return false;
  }
  for (int b = 0; b < kBackgroundCount; ++b) {
    backgrounds_[b] = texture_of(renderer, backgrounds[b].get(), error);
    if (!backgrounds_[b]) return false;
  }
  puff_ = texture_of(renderer, puff_picture(), error);
  highlight_ = texture_of(renderer, highlight_picture(), error);
  if (!puff_ || !highlight_) return false;
  SDL_SetTextureBlendMode(highlight_.get(), SDL_BLENDMODE_ADD);
  seconds_spent_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return true;
}

}  // namespace ritmo
