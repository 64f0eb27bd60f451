// The replays kept in the writable directory: the last game and the best-scoring one.
#pragma once

#include "ReplayFile.h"

namespace ReplayStore {

// Writes `replay` atomically as replays/last.replay, and as replays/best.replay when no best is
// kept or it scores more than the kept one. Failures are logged; the game goes on.
void keep(const Replay& replay);

}  // namespace ReplayStore
