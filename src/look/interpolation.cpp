#include "look/interpolation.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace ritmo {
namespace {

// Turns faster than this per step are shown as they are rather than spun the short way round.
constexpr double kWidestTurn = 90;

// An instance may draw several sprites: they are told apart by their order.
std::uint64_t key_of(InstanceId id, std::uint32_t nth) {
  return (static_cast<std::uint64_t>(id) << 16) | nth;
}

}  // namespace

void interpolate(const DrawList& previous, const DrawList& current, double blend, DrawList& out) {
  out.look = current.look;
  out.puffs = current.puffs;
  out.sprites = current.sprites;
  if (blend >= 1) return;

  std::unordered_map<std::uint64_t, const Sprite*> before;
  before.reserve(previous.sprites.size());
  std::unordered_map<InstanceId, std::uint32_t> seen;
  for (const Sprite& s : previous.sprites)
    if (s.instance != kNoInstance) before.emplace(key_of(s.instance, seen[s.instance]++), &s);
  seen.clear();

  for (Sprite& s : out.sprites) {
    if (s.instance == kNoInstance) continue;
    const auto found = before.find(key_of(s.instance, seen[s.instance]++));
    if (found == before.end()) continue;
    const Sprite& p = *found->second;
    const double dx = s.x - p.x, dy = s.y - p.y;
    if (std::fabs(dx) > kLongestGlide || std::fabs(dy) > kLongestGlide) continue;
    s.x = p.x + dx * blend;
    s.y = p.y + dy * blend;
    const double turn = std::remainder(s.angle - p.angle, 360.0);
    if (std::fabs(turn) <= kWidestTurn) s.angle = p.angle + turn * blend;
  }
}

}  // namespace ritmo
