// The replays kept in the writable directory: the last game and the best-scoring one.
#pragma once

#include "ReplayFile.h"

namespace ReplayStore {

// Writes `replay` atomically as replays/last.replay, and as replays/best.replay when no best is
// kept or it scores more than the kept one, on a thread of its own (the files are synced to disk);
// the files are whole once they exist. Failures are logged; the game goes on.
void keep(const Replay& replay);
// Waits until the files of the last keep are written (done at exit too).
void finishWriting();

}  // namespace ReplayStore
