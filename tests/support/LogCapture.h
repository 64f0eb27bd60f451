// Every log line written while a LogCapture lives, as "module: message"; safe to read while
// other threads (the HTTP worker, the JVM) are still logging.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
 public:
  LogCapture() {
    id_ = engine::addLogSink([this](engine::LogLevel, const std::string& module, const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(module + ": " + message);
    });
  }
  ~LogCapture() { engine::removeLogSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy of the lines captured so far.
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // The captured lines that contain `part`, in the order written.
  std::vector<std::string> matching(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
      if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
  }
  // Whether any captured line contains `part`.
  bool has(const std::string& part) const { return !matching(part).empty(); }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};
