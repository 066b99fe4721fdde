// A script seen as pieces: each press of a key with its release, the next release of that key.
// A tap and a hold are both one piece, and what a player times is the piece, not its two edges:
// moving a press alone past its own release would turn it into no press at all.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "solver/key_script.h"

namespace ritmo {

struct KeyPiece {
  std::size_t press = 0;               // the index of its key_down in the script
  std::optional<std::size_t> release;  // of its key_up; none: held to the end
};

// In the order of their presses.
std::vector<KeyPiece> pieces_of(const KeyScript& script);

// The script with the piece's press and release both `shift` frames later (earlier when
// negative), still sorted by frame. The shift must keep its frames at 1 or more.
KeyScript with_piece_moved(const KeyScript& script, const KeyPiece& piece, std::int64_t shift);

// The script without the piece's press and release.
KeyScript without_piece(const KeyScript& script, const KeyPiece& piece);

// The frame of the piece's last event: its release, or its press when it is never released.
std::uint64_t last_frame_of(const KeyScript& script, const KeyPiece& piece);

}  // namespace ritmo
