#include "solver/centred_script.h"

#include <utility>
#include <vector>

#include "solver/key_pieces.h"
#include "solver/replay.h"
#include "solver/script_probe.h"
#include "solver/timing_windows.h"

namespace ritmo {
namespace {

// A piece by its key and its place among that key's pieces: moves never take a piece past its
// own key's neighbours, so this names the same piece however the other keys' pieces move.
struct PieceName {
  Button key;
  std::size_t ordinal;
};

std::vector<PieceName> names_of(const KeyScript& script) {
  std::vector<PieceName> names;
  for (const KeyPiece& piece : pieces_of(script)) {
    std::size_t ordinal = 0;
    for (const PieceName& n : names) ordinal += n.key == script[piece.press].key;
    names.push_back({script[piece.press].key, ordinal});
  }
  return names;
}

std::size_t index_of(const KeyScript& script, const std::vector<KeyPiece>& pieces,
                     const PieceName& name) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (script[pieces[i].press].key != name.key) continue;
    if (seen++ == name.ordinal) return i;
  }
  return pieces.size();
}

}  // namespace

CentredScript centred_script(const World& start, const KeyScript& script,
                             std::uint64_t beaten_frame, std::uint64_t frame_limit) {
  CentredScript centred{script, beaten_frame, 0};
  for (const PieceName& name : names_of(script)) {
    const std::vector<KeyPiece> pieces = pieces_of(centred.script);
    const std::size_t index = index_of(centred.script, pieces, name);
    const ScriptProbe probe(start, centred.script, frame_limit);
    centred.frames_simulated += probe.frames();
    const PieceWindow window = piece_window(probe, start, centred.script, index,
                                            centred.beaten_frame, centred.frames_simulated);
    const std::int64_t shift =
        (static_cast<std::int64_t>(window.later) - static_cast<std::int64_t>(window.earlier)) / 2;
    if (shift == 0) continue;
    KeyScript moved = with_piece_moved(centred.script, pieces[index], shift);
    const ReplayResult run = replay(start, moved, frame_limit);
    centred.frames_simulated += run.frames_simulated;
    if (run.verdict != Verdict::Beaten) continue;
    centred.script = std::move(moved);
    centred.beaten_frame = run.frame;
  }
  return centred;
}

}  // namespace ritmo
