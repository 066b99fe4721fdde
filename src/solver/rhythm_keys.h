// The arrow keys of the rhythm section, decided from the world rather than searched.
//
// A ready receptor is pressed in the frame after whose motion a note will overlap it and no
// bomb will, and released in the next frame. Notes and bombs move only by their own velocity
// (nothing changes it between the input step and the motion step), so the overlap is known
// exactly before the frame runs; the press consumes the note in that same frame and leaves the
// receptor ready, and the release readies the key for the next note. Holding a key longer only
// exposes the receptor to bombs, and pressing earlier consumes the same note, so there is no
// choice here worth a branch of the search. The one case this passes up is a note and a bomb
// overlapping a receptor together, where the outcome would depend on the order of contacts.
#pragma once

#include "runtime/world.h"
#include "solver/key_script.h"

namespace ritmo {

// `before` holds the keys of the frame just run; returns them with the arrows of the next
// frame in place of the old ones.
HeldKeys rhythm_keys(const World& w, HeldKeys before);

}  // namespace ritmo
