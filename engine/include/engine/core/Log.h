// Printf-style log with levels. Lines go to standard error as "LEVEL module: message",
// optionally copied to a file; tests can add a sink to see them.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, const std::string& module, const std::string& message)>;

// Writes one line. Thread-safe. `module` names the writer ("render", "PlayerData").
void logMessage(LogLevel level, const char* module, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logMessageV(LogLevel level, const char* module, const char* format, va_list args);

// Shorthands for the common levels.
void logDebug(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarn(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The game's printf-style log: an Info line from module "game".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies every following line to `path` (appending); an empty path stops copying.
// Returns false when the file cannot be opened.
bool setLogFile(const std::string& path);
// Lines below `level` are dropped (default Info; Debug when THREEBOARDS_DEBUG is set).
void setLogLevel(LogLevel level);
// Adds a sink that sees every line; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Reports a broken assumption with source file, function and line; execution goes on.
void assertFailed(const char* file, const char* function, int line, const char* expression,
                  const char* message);

// Text from outside (a file's contents, a file name) made fit for one log line: printable ASCII
// is kept, a backslash and every other byte are written as \xNN.
std::string printable(const std::string& text);

// The level's name as log lines print it ("INFO"); a static string.
const char* logLevelName(LogLevel level);

}  // namespace engine

// Assertion line: logs when `cond` is false and continues.
#define ENGINE_ASSERT(cond, msg)                                                   \
  do {                                                                             \
    if (!(cond)) ::engine::assertFailed(__FILE__, __func__, __LINE__, #cond, msg); \
  } while (false)
