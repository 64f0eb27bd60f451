// One running copy of the game owns the writable directory at a time: it holds a lock on the file
// "threeboards.lock" in it. A second copy on the same directory plays on but writes nothing there
// (no save, no replays, no events, no share pictures), and the player is told.
#pragma once

#include <string>

namespace WritableDirLock {

inline constexpr char kFileName[] = "threeboards.lock";

enum class Claim {
  Owned,          // this copy holds the lock
  HeldByAnother,  // another running copy holds it: this one writes nothing
  NotADirectory,  // the path is no directory (or cannot be reached): the run is refused
  Unlockable,     // the lock file cannot be made (a read-only directory): the run goes on as before
};

// Takes the lock on the directory `dir` for the rest of the process (or until release); logs what
// it found. A copy already holding a lock lets it go first.
Claim claim(const std::string& dir);
// False while another running copy holds the directory this one claimed.
bool mayWrite();
// Lets the lock go (the end of a test); a later claim takes it afresh.
void release();

}  // namespace WritableDirLock
