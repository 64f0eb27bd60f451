/*
 * Turns formatted messages into single lines and sends each to the console, to an optional log
 * file and to registered sinks. The level functions, log and assertFailed all end in logMessageV,
 * which drops messages below the minimum level, formats the rest and writes them under one mutex.
 * Sinks are called after that mutex is released. The file, level and sinks live in one shared
 * state and can be changed while the program runs.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/ApplicationName.h"
#include "engine/core/Numbers.h"

#ifdef THREEBOARDS_ANDROID
// The phone's system log (liblog); declared here so no platform header is needed.
extern "C" int __android_log_write(int priority, const char* tag, const char* text);
#endif

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  std::string filePath;
  LogLevel minLevel = std::getenv("THREEBOARDS_DEBUG") ? LogLevel::Debug : LogLevel::Info;
  std::map<int, LogSink> sinks;
  int nextSinkId = 1;
};

// A local static is built on first use, so logging from another file's static initializer already
// finds a constructed state.
LogState& state() {
  static LogState s;
  return s;
}

// One line where the platform shows logs: standard error, or the system log on a phone.
void writeConsoleLine(LogLevel level, const char* module, const std::string& message) {
#ifdef THREEBOARDS_ANDROID
  // The level's value is the index, so the entries must keep the order of the enumerators.
  const int priorities[] = {3, 4, 5, 6};  // the system log's debug, info, warn and error
  const std::string line = std::string(module) + ": " + message;
  __android_log_write(priorities[static_cast<int>(level)], applicationName().logTag.c_str(), line.c_str());
#else
  std::fprintf(stderr, "%s %s: %s\n", logLevelName(level), module, message.c_str());
#endif
}

}  // namespace

// Copies plain ASCII and writes other bytes as \x and two hex digits, so a newline becomes \x0a
// and cannot split a line. The backslash is escaped too, as \x5c, so text that already contained
// \x0a stays distinct from an escaped newline.
std::string printable(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warn:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

void logMessageV(LogLevel level, const char* module, const char* format, va_list args) {
  LogState& s = state();
  if (level < s.minLevel) return;
  // Numbers in the C locale's form, whatever locale the process is in.
  const std::string message = formatTextV(format, args);
  const char* mod = module ? module : "engine";

  // Sinks are copied under the lock and called after it. A sink may then log or add and remove
  // sinks, which would otherwise lock the same mutex twice on one thread. It also means a sink
  // removed by another thread meanwhile can still get this message.
  std::vector<LogSink> sinks;
  std::string failedFile;
  int failure = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    writeConsoleLine(level, mod, message);
    if (s.file) {
      const bool written =
          std::fprintf(s.file, "%s %s: %s\n", logLevelName(level), mod, message.c_str()) >= 0;
      // Flushing each line hands it to the system before a possible crash, and brings out write
      // errors that buffering would delay.
      if (std::fflush(s.file) != 0 || !written) {
        // A full disk or a broken device: say so once and stop copying.
        failure = errno;
        failedFile = s.filePath;
        std::fclose(s.file);
        s.file = nullptr;
      }
    }
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
  }
  for (auto& sink : sinks) sink(level, mod, message);
  // The file pointer was cleared and the lock released above, so this nested call can take the
  // lock and does not try the broken file again.
  if (!failedFile.empty()) {
    logError("log", "cannot write the log file '%s': %s; lines go to standard error only", failedFile.c_str(),
             std::strerror(failure));
  }
}

void logMessage(LogLevel level, const char* module, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logMessageV(level, module, format, args);
  va_end(args);
}

#define ENGINE_DEFINE_LOG_LEVEL(name, level)               \
  void name(const char* module, const char* format, ...) { \
    va_list args;                                          \
    va_start(args, format);                                \
    logMessageV(level, module, format, args);              \
    va_end(args);                                          \
  }
ENGINE_DEFINE_LOG_LEVEL(logDebug, LogLevel::Debug)
ENGINE_DEFINE_LOG_LEVEL(logInfo, LogLevel::Info)
ENGINE_DEFINE_LOG_LEVEL(logWarn, LogLevel::Warn)
ENGINE_DEFINE_LOG_LEVEL(logError, LogLevel::Error)
#undef ENGINE_DEFINE_LOG_LEVEL

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logMessageV(LogLevel::Info, "game", format, args);
  va_end(args);
}

// Closes the current file first, even if the new one then fails to open. An empty path just turns
// the file off and counts as success. An existing file is appended to.
bool setLogFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  s.filePath = path;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void setLogLevel(LogLevel level) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.minLevel = level;
}

int addLogSink(LogSink sink) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ids count up from 1 and the map is ordered by id, so sinks run in the order they were added.
  int id = s.nextSinkId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void removeLogSink(int id) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

// Logs the failed check and returns, so the caller carries on after it.
void assertFailed(const char* file, const char* function, int line, const char* expression,
                  const char* message) {
  logMessage(LogLevel::Error, "assert", "%s:%d %s: (%s) %s", file, line, function, expression,
             message ? message : "");
}

}  // namespace engine
