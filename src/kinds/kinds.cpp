/*
 * Expands the catalogue lists into name arrays indexed by enum value. The enums expand the same
 * lists in the same order, so each name's position equals its id.
 */
#include "kinds/kinds.h"

#include <array>

namespace ritmo {
namespace {

#define RITMO_NAME(name) #name,
#define RITMO_NAME_N(name, text) text,
constexpr std::array<std::string_view, kKindCount> kKindNames = {
    RITMO_KINDS(RITMO_NAME, RITMO_NAME_N)};
constexpr std::array<std::string_view, static_cast<std::size_t>(Image::Count)> kImageNames = {
    RITMO_KINDS(RITMO_NAME, RITMO_NAME_N) RITMO_EXTRA_IMAGES(RITMO_NAME)};
constexpr std::array<std::string_view, static_cast<std::size_t>(Sound::Count)> kSoundNames = {
    RITMO_SOUNDS(RITMO_NAME)};
#undef RITMO_NAME_N
#undef RITMO_NAME

}  // namespace

// Count or anything above it would index past the array, so a raw id needs a range check before
// the cast.
std::string_view kind_name(Kind k) {
  return kKindNames[static_cast<std::size_t>(k)];
}
std::string_view image_name(Image i) {
  return kImageNames[static_cast<std::size_t>(i)];
}
std::string_view sound_name(Sound s) {
  return kSoundNames[static_cast<std::size_t>(s)];
}

}  // namespace ritmo
