#include "ReplayStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

constexpr char kLog[] = "replay";

// The score of the kept file at `path`, or -1 when there is none that reads.
int keptScore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replay kept;
  std::string error;
  return decodeReplay(bytes, kept, error) ? kept.outcome.score : -1;
}

void write(const std::string& path, const std::string& bytes) {
  if (!AtomicFile::replace(path, bytes)) engine::logError(kLog, "can't write '%s'", path.c_str());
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
  const std::string dir = engine::FileUtils::getInstance()->getWritablePath() + "replays/";
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  if (failed) {
    engine::logError(kLog, "can't create '%s': %s", dir.c_str(), failed.message().c_str());
    return;
  }
  Writer& files = writer();
  files.finish();
  files.thread = std::thread([dir, bytes = encodeReplay(replay), score = replay.outcome.score] {
    write(dir + "last.replay", bytes);
    const std::string best = dir + "best.replay";
    if (score > keptScore(best)) write(best, bytes);
  });
}

void ReplayStore::finishWriting() { writer().finish(); }
