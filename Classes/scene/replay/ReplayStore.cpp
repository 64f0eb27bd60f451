#include "ReplayStore.h"

#include <exception>
#include <thread>

#include "WritableDirLock.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace {

constexpr char kLog[] = "replay";

// The score of the kept file at `path`, or -1 when there is none that reads (a directory, pipe or
// link in its place included: the new file replaces the name, never writing through it).
int keptScore(const std::string& path) {
  std::string bytes, reason;
  if (engine::SafeFile::read(path, ReplayStore::kMaxFileBytes, bytes, reason) !=
      engine::SafeFile::ReadStatus::Ok)
    return -1;
  Replay kept;
  std::string error;
  return decodeReplay(bytes, kept, error) ? kept.outcome.score : -1;
}

void write(const std::string& path, const std::string& bytes) {
  if (!AtomicFile::replace(path, bytes))
    engine::logError(kLog, "can't write '%s'", engine::printable(path).c_str());
}

// The files are written on a thread of their own: each is synced to disk, which the summary's frame
// cannot wait for. One keeping at a time; the thread is joined before the next and at exit.
struct Writer {
  std::thread thread;
  void finish() {
    if (thread.joinable()) thread.join();
  }
  ~Writer() { finish(); }
};

Writer& writer() {
  static Writer instance;
  return instance;
}

}  // namespace

void ReplayStore::keep(const Replay& replay) {
  if (!WritableDirLock::mayWrite()) return;  // another running copy owns the directory
  const std::string dir = engine::FileUtils::getInstance()->getWritablePath() + "replays/";
  std::string reason;
  if (!engine::SafeFile::realDirectory(dir, reason)) {
    engine::logError(kLog, "can't keep replays in '%s': %s", engine::printable(dir).c_str(), reason.c_str());
    return;
  }
  Writer& files = writer();
  files.finish();
  auto store = [dir, bytes = encodeReplay(replay), score = replay.outcome.score] {
    // Nothing thrown here may end the game: the files are worth less than the run.
    try {
      write(dir + "last.replay", bytes);
      const std::string best = dir + "best.replay";
      if (score > keptScore(best)) write(best, bytes);
    } catch (const std::exception& failure) {
      engine::logError(kLog, "can't keep the replays in '%s': %s", engine::printable(dir).c_str(),
                       failure.what());
    }
  };
  try {
    files.thread = std::thread(store);
  } catch (const std::system_error&) {
    store();  // a build without threads (the browser's) writes them here
  }
}

void ReplayStore::finishWriting() { writer().finish(); }
