#include "solver/centred_script.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "solver/key_pieces.h"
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
                             std::uint64_t beaten_frame, unsigned threads,
                             std::uint64_t frame_limit) {
  CentredScript centred{script, beaten_frame, 0,
                        std::make_shared<const ScriptProbe>(start, script, frame_limit)};
  centred.frames_simulated += centred.probe->frames();
  std::vector<ScanScratch> scratch;
  for (const PieceName& name : names_of(script)) {
    const std::vector<KeyPiece> pieces = pieces_of(centred.script);
    const std::size_t index = index_of(centred.script, pieces, name);
    const PieceWindow window =
        piece_window(*centred.probe, start, centred.script, index, centred.beaten_frame,
                     centred.frames_simulated, threads, scratch);
    const std::int64_t shift =
        (static_cast<std::int64_t>(window.later) - static_cast<std::int64_t>(window.earlier)) / 2;
    if (shift == 0) continue;
    // The moved script plays like the current one up to the piece's earliest frame, old or new,
    // and again after its latest.
    const std::uint64_t first =
        window.press - static_cast<std::uint64_t>(std::max<std::int64_t>(-shift, 0));
    const std::uint64_t last = last_frame_of(centred.script, pieces[index]) +
                               static_cast<std::uint64_t>(std::max<std::int64_t>(shift, 0));
    auto moved = std::make_shared<const ScriptProbe>(
        *centred.probe, with_piece_moved(centred.script, pieces[index], shift), first, last);
    centred.frames_simulated += moved->frames();
    if (!moved->beats()) continue;
    centred.script = moved->script();
    centred.beaten_frame = moved->end_frame();
    centred.probe = std::move(moved);
  }
  return centred;
}

}  // namespace ritmo
