// The replays kept in the writable directory: the last game and the best-scoring one.
#pragma once

#include <cstddef>

#include "ReplayFile.h"

namespace ReplayStore {

// The most a replay file may hold: above the longest recording the game keeps (a million inputs),
// though a game's file is a few kilobytes.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Writes `replay` atomically as replays/last.replay, and as replays/best.replay when no best is
// kept or it scores more than the kept one, on a thread of its own (the files are synced to disk);
// the files are whole once they exist. `replays/` must be a real directory, never a link. Nothing is
// written while another running copy owns the writable directory. Failures are logged; the game
// goes on.
void keep(const Replay& replay);
// Waits until the files of the last keep are written (done at exit too).
void finishWriting();

}  // namespace ReplayStore
