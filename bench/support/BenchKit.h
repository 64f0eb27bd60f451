// What the game benchmarks share: timing a piece of work, the median of the runs, and the built
// content tree with a save of the bench's own in which the tutorials have been seen.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlayerData.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace benchkit {

// Seconds `work` took on the steady clock.
inline double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The middle value (the upper one of an even count); `values` must not be empty.
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The content tree the build wrote (root and "res" searched), writing to a folder of the
// system's temporary directory named after the bench; errors only in the log.
inline void useBuiltContent(const std::string& benchName) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("threeboards-bench-" + benchName);
  std::filesystem::create_directories(dataDir);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(THREEBOARDS_RES_ROOT);
  files->addSearchPath("res");
  files->setWritablePath(dataDir.string() + "/");
  engine::setLogLevel(engine::LogLevel::Error);
  PlayerData::getInstance()->setData(6, 1);
  PlayerData::getInstance()->setData(7, 1);
}

}  // namespace benchkit
