// The game's kinds, images and sounds as typed ids.
#pragma once

#include <string_view>

#include "kinds/kind_list.h"
#include "runtime/ids.h"

namespace ritmo {

enum class Kind : KindId {
#define RITMO_ENUM(name) name,
#define RITMO_ENUM_N(name, text) name,
  RITMO_KINDS(RITMO_ENUM, RITMO_ENUM_N)
#undef RITMO_ENUM_N
#undef RITMO_ENUM
      Count
};
inline constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::Count);
static_assert(kKindCount <= kMaxKinds);

constexpr KindId id(Kind k) {
  return static_cast<KindId>(k);
}

// A kind's default image has the kind's id; the extra images follow.
enum class Image : ImageId {
#define RITMO_ENUM(name) name,
#define RITMO_ENUM_N(name, text) name,
  RITMO_KINDS(RITMO_ENUM, RITMO_ENUM_N) RITMO_EXTRA_IMAGES(RITMO_ENUM)
#undef RITMO_ENUM_N
#undef RITMO_ENUM
      Count
};
constexpr ImageId id(Image i) {
  return static_cast<ImageId>(i);
}

enum class Sound : SoundId {
#define RITMO_ENUM(name) name,
  RITMO_SOUNDS(RITMO_ENUM)
#undef RITMO_ENUM
      Count
};
constexpr SoundId id(Sound s) {
  return static_cast<SoundId>(s);
}

std::string_view kind_name(Kind k);
std::string_view image_name(Image i);
std::string_view sound_name(Sound s);

}  // namespace ritmo
