/*
 * Turns UTF-8 text into a surface of white letters on a transparent ground, from a 5 by 7 pixel
 * font held in the code. The bytes are decoded to code points, the code points are broken into
 * lines at spaces, and each one is drawn as squares from the rows of its glyph. Measuring and
 * drawing share scale_for and the cell size, so a change to either must keep the widths in step
 * with the loops that place the pixels. Bytes that cannot be decoded and characters without a
 * glyph appear as a box instead of failing.
 */
#include "desktop/bitmap_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ritmo {
namespace {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
// Each glyph cell leaves one column and one row free, so that letters never touch.
constexpr int kCellWidth = kGlyphWidth + 1, kCellHeight = kGlyphHeight + 1;

struct Glyph {
  char32_t code;
  std::array<std::uint8_t, kGlyphHeight> rows;  // bit 4 is the leftmost pixel
};

// Stands for whatever has no glyph. It is kept out of kGlyphs and returned by glyph_of directly,
// so its code is never compared.
constexpr Glyph kBox{0, {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F}};

// Searched from the front, so the first of two entries with the same code would win. Rows left out
// of an entry would be zero and draw as blank lines at the bottom.
constexpr Glyph kGlyphs[] = {
    {U' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {U'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {U'"', {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {U'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {U'\'', {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {U'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {U')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {U'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {U',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {U'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {U'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {U'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {U'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {U'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {U'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {U'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {U'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {U'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {U'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {U'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {U'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {U'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {U':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {U';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {U'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {U'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {U'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {U'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {U'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {U'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {U'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {U'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {U'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {U'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {U'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {U'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {U'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {U'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {U'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {U'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {U'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {U'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {U'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {U'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {U'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {U'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {U'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {U'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {U'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {U'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {U'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {U'\u00B7', {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}},  // the middle dot between words
};

const Glyph& glyph_of(char32_t code) {
  // The table holds capitals only, so a to z are shifted onto them. Accented letters are not
  // folded and get the box.
  if (code >= U'a' && code <= U'z') code -= U'a' - U'A';
  for (const Glyph& g : kGlyphs)
    if (g.code == code) return g;
  return kBox;
}

// How many continuation bytes follow a lead byte of UTF-8, and the bits of the code point it
// holds; -1 for a byte that cannot start a sequence.
int continuation_bytes(unsigned char lead) {
  // The top bits tell the length: 110 is followed by one byte, 1110 by two, 11110 by three. A
  // continuation byte, which starts with 10, matches none of these and gives -1.
  if (lead < 0x80) return 0;
  if ((lead >> 5) == 6) return 1;
  if ((lead >> 4) == 14) return 2;
  if ((lead >> 3) == 30) return 3;
  return -1;
}

char32_t lead_bits(unsigned char lead, int extra) {
  // Indexed by the number of continuation bytes, so `extra` must be 0 to 3; sequence_at turns -1
  // away before calling.
  constexpr unsigned char kMasks[] = {0x7F, 0x1F, 0x0F, 0x07};
  return lead & kMasks[extra];
}

// The code point of the sequence at `i`, or nothing when it is cut short or malformed.
std::optional<char32_t> sequence_at(std::string_view utf8, std::size_t i, int extra) {
  // `i + extra` is the index of the last byte of the sequence, so reaching the size means that the
  // text ends too soon.
  if (extra < 0 || i + extra >= utf8.size()) return std::nullopt;
  char32_t code = lead_bits(static_cast<unsigned char>(utf8[i]), extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next >> 6) != 2) return std::nullopt;
    // Each continuation byte adds six bits: C2 B7 starts as 2 and becomes 2 * 64 + 55 = 183, the
    // middle dot U+00B7.
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

// Code points of UTF-8 text; a byte that does not start a well-formed sequence stands for
// itself as an unknown character, so that broken text still shows where it is broken.
std::u32string decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int extra = continuation_bytes(static_cast<unsigned char>(utf8[i]));
    const std::optional<char32_t> code = sequence_at(utf8, i, extra);
    out.push_back(code.value_or(0xFFFD));
    // A bad byte is stepped over alone, so decoding picks up again at the very next byte. The step
    // is at least 1, which is what ends the loop.
    i += code ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

int scale_for(int size) {
  // Only whole scales, rounded down, keep the pixels square: size 20 gives 2, a cell 16 high.
  // Sizes below 16 all give 1, so even the smallest text is drawn.
  return std::max(1, size / kCellHeight);
}

int width_of(const std::u32string& line, int scale) {
  // The free column after the last letter is counted too: two letters at scale 2 are 24 wide.
  return static_cast<int>(line.size()) * kCellWidth * scale;
}

// Breaks at spaces; a word wider than the limit keeps a line of its own.
std::vector<std::u32string> wrap(const std::u32string& text, int scale, int wrap_width) {
  std::vector<std::u32string> lines(1);
  std::size_t start = 0;
  // Also runs with `start` equal to the size, where the word is empty; `start` then passes the
  // size and the loop ends. Empty text thus still gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find(U' ', start);
    if (end == std::u32string::npos) end = text.size();
    const std::u32string word = text.substr(start, end - start);
    std::u32string& line = lines.back();
    std::u32string joined = line;
    if (!joined.empty()) joined += U' ';
    joined += word;
    // A limit of 0 or less turns wrapping off. At scale 1 with a limit of 30, `AB CD EF` becomes
    // `AB CD`, exactly 30 wide, and `EF`. push_back may move the lines and leave `line` dangling,
    // so it must not be used after this.
    if (wrap_width > 0 && !line.empty() && width_of(joined, scale) > wrap_width)
      lines.push_back(word);
    else
      line = joined;
    start = end + 1;
  }
  return lines;
}

}  // namespace

int bitmap_text_width(std::string_view utf8, int size) {
  // Measures the text as a single line, without wrapping; empty text is 0 wide.
  return width_of(decode(utf8), scale_for(size));
}

SurfaceHandle render_bitmap_text(std::string_view utf8, int size, int wrap_width) {
  if (utf8.empty()) return nullptr;
  const int scale = scale_for(size);
  const std::vector<std::u32string> lines = wrap(decode(utf8), scale, wrap_width);
  // Starts at 1 because text made only of spaces wraps to one empty line, 0 wide, and the surface
  // still needs a width.
  int width = 1;
  for (const std::u32string& line : lines) width = std::max(width, width_of(line, scale));
  const int height = static_cast<int>(lines.size()) * kCellHeight * scale;
  SurfaceHandle surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  // The ground is white too, only with alpha 0, so that smoothing between a letter and the ground
  // changes the alpha and brings in no dark edge.
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
  const Uint32 ink = SDL_MapRGBA(surface->format, 255, 255, 255, 255);
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (std::size_t c = 0; c < lines[l].size(); ++c) {
      const Glyph& g = glyph_of(lines[l][c]);
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col) {
          // 0x10 is bit 4, the leftmost column: a row of 0x11 paints columns 0 and 4.
          if (!(g.rows[row] & (0x10 >> col))) continue;
          // One font pixel becomes a square of `scale` by `scale`. At scale 2, row 3, column 4 of
          // the second letter in the first line starts at x (6 + 4) * 2 = 20 and y 3 * 2 = 6.
          const SDL_Rect pixel{(static_cast<int>(c) * kCellWidth + col) * scale,
                               (static_cast<int>(l) * kCellHeight + row) * scale, scale, scale};
          SDL_FillRect(surface.get(), &pixel, ink);
        }
    }
  return surface;
}

}  // namespace ritmo
