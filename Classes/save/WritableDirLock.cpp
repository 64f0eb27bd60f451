/*
 * Claims a directory for one running copy by holding an exclusive flock on a file inside it. The
 * outcome is kept in one process-wide state that claim sets, mayWrite reads and release resets.
 * Only a lock found held elsewhere turns writing off; the other failures leave it on.
 */
#include "WritableDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace WritableDirLock {
namespace {

constexpr char kLog[] = "files";

struct State {
  int fd = -1;
  bool another = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

Claim claim(const std::string& dir) {
  // flock belongs to the open file, so a second claim in this process would collide with its own
  // earlier lock if that were still open.
  release();
  const std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + kFileName;
  const std::string shown = engine::printable(dir);
  // The lock is the open file's; the file itself stays empty and is never written.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ENOTDIR || errno == ENOENT) {
      engine::logError(kLog, "the data directory '%s' is not a directory", shown.c_str());
      return Claim::NotADirectory;
    }
    engine::logWarn(kLog,
                    "cannot make the lock file in '%s' (%s): another copy of the game would not be noticed",
                    shown.c_str(), std::strerror(errno));
    return Claim::Unlockable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      state().another = true;
      engine::logWarn(kLog,
                      "another copy of the game is running on '%s': this one plays on and keeps no progress",
                      shown.c_str());
      return Claim::HeldByAnother;
    }
    engine::logWarn(kLog, "cannot lock '%s' (%s): another copy of the game would not be noticed",
                    shown.c_str(), std::strerror(error));
    return Claim::Unlockable;
  }
  // The descriptor stays open on purpose, since closing it gives up the lock.
  state().fd = fd;
  return Claim::Owned;
}

bool mayWrite() { return !state().another; }

void release() {
  State& s = state();
  if (s.fd >= 0) ::close(s.fd);
  s = State();
}

}  // namespace WritableDirLock
