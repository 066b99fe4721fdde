/*
 * Pairs each press with the next release of its key and builds script copies with such a pair
 * shifted or dropped; pieces hold indexes, so they fit only the script they were taken from.
 */
#include "solver/key_pieces.h"

#include <algorithm>

namespace ritmo {

std::vector<KeyPiece> pieces_of(const KeyScript& script) {
  std::vector<KeyPiece> pieces;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (!script[i].down) continue;
    KeyPiece piece{i, std::nullopt};
    for (std::size_t j = i + 1; j < script.size(); ++j) {
      if (script[j].key != script[i].key || script[j].down) continue;
      piece.release = j;
      break;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

KeyScript with_piece_moved(const KeyScript& script, const KeyPiece& piece, std::int64_t shift) {
  KeyScript moved = script;
  const auto move = [&](std::size_t i) {
    // The sum is taken signed so that a negative shift works: frame 10 with shift -3 becomes 7.
    moved[i].frame = static_cast<std::uint64_t>(static_cast<std::int64_t>(moved[i].frame) + shift);
  };
  move(piece.press);
  if (piece.release) move(*piece.release);
  // Stable, so events that land on the same frame keep the order they had in the script.
  std::stable_sort(moved.begin(), moved.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  return moved;
}

KeyScript without_piece(const KeyScript& script, const KeyPiece& piece) {
  KeyScript rest;
  for (std::size_t i = 0; i < script.size(); ++i)
    if (i != piece.press && (!piece.release || i != *piece.release)) rest.push_back(script[i]);
  return rest;
}

std::uint64_t last_frame_of(const KeyScript& script, const KeyPiece& piece) {
  return script[piece.release.value_or(piece.press)].frame;
}

}  // namespace ritmo
