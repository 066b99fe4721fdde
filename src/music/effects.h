// The game's sound effects, each a tiny score of its own played by the same synthesiser as the
// music, so that they sit in the same sound world.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "music/synth.h"

namespace ritmo {

enum class Effect : std::uint8_t { Death, Checkpoint, LevelComplete, MenuMove, MenuClick, Count };
inline constexpr std::size_t kEffectCount = static_cast<std::size_t>(Effect::Count);

std::string_view effect_name(Effect effect);
std::optional<Effect> effect_from_name(std::string_view name);

// The effect's sound; its recipe is part of the game, so it always reads.
Pcm synthesize_effect(Effect effect);

}  // namespace ritmo
