#include "ReplayStore.h"

#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

constexpr char kLog[] = "replay";

// The score of the kept file at `path`, or -1 when there is none that reads.
int keptScore(const std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) return -1;
  Replay kept;
  std::string error;
  return decodeReplay(files->getStringFromFile(path), kept, error) ? kept.outcome.score : -1;
}

void write(const std::string& path, const std::string& bytes) {
  if (!AtomicFile::replace(path, bytes)) engine::logError(kLog, "can't write '%s'", path.c_str());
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
  const std::string bytes = encodeReplay(replay);
  write(dir + "last.replay", bytes);
  const std::string best = dir + "best.replay";
  if (replay.outcome.score > keptScore(best)) write(best, bytes);
}
