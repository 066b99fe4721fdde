// What one frame shows, worked out once for every front end: the fill colour, then a flat list
// of pictures to copy onto the view's 1280 x 720 room coordinates, back to front. A front end
// only copies them; where, how large, turned, mirrored, tinted and how faint is decided here.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/draw_list.h"

namespace ritmo {

struct SceneMoment {
  double seconds = 0;  // game time, steps and the blend between them: drives the drift
  double mouse_x = -1, mouse_y = -1;  // room coordinates, for the highlight of buttons
  InstanceId focus = kNoInstance;     // the menu button the keyboard is on, ringed in gold
};

// The sizes of the pictures the scene is made of, as the front end holds them.
struct SceneArt {
  struct Image {
    int width = 0, height = 0, frames = 1;  // of one frame; the frames lie side by side
    bool visible = false;                   // false for an image that is invisible by design
  };
  std::vector<Image> images;  // by image id
  int highlight_width = 0, highlight_height = 0;
};

// Outline: the contrast ring of the image `index` (see outlines.h), its frames as large as the
// image's and the margin on every side.
enum class BlitPicture : std::uint8_t { Image, Background, Puff, Highlight, Outline };

struct Blit {
  BlitPicture picture = BlitPicture::Image;
  int index = 0;  // the image id, or the background's number
  // The part of the picture to copy; a zero width takes all of it.
  int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
  float x = 0, y = 0, width = 0, height = 0;  // where it lands, before turning
  double turn = 0;  // degrees clockwise about the middle of where it lands
  bool flip_x = false, flip_y = false;
  std::uint8_t r = 255, g = 255, b = 255;  // multiplied into the picture's colours
  std::uint8_t alpha = 255;
  bool additive = false;  // added onto what lies below rather than laid over it
  friend bool operator==(const Blit&, const Blit&) = default;
};

struct SceneLayout {
  Color fill;
  std::vector<Blit> blits;
  friend bool operator==(const SceneLayout&, const SceneLayout&) = default;
};

// `shown`: the draw list as it stands at this display frame (see interpolation.h).
void lay_out_scene(const DrawList& shown, const SceneMoment& moment, const SceneArt& art,
                   SceneLayout& out);

}  // namespace ritmo
