// The desktop's platform services without a Java side.
#include "NativePlatform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "DesktopPlatformUi.h"
#include "GameConfig.h"
#include "PlatformFunc.h"
#include "StatisticsLog.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/WebOpener.h"

namespace NativePlatform {

namespace {

constexpr char kLog[] = "platform";
// Kept in the engine's writable directory, as is the share folder, while the settings file is read
// from the directory given to start.
constexpr char kEventsFile[] = "events.log";
constexpr char kSettingsFile[] = "logserver.properties";
constexpr char kShareFolder[] = "share";

// Text of nothing but blanks gives "". The casts are needed because isspace is undefined for a
// negative char, which bytes of non-ASCII text can be.
std::string trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The key=value (or key: value) lines of a properties file; '#' and '!' lines are comments.
std::map<std::string, std::string> readProperties(const std::string& path) {
  std::map<std::string, std::string> values;
  // A missing file is no error: the first getline fails and the map comes back empty.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#' || line[0] == '!') continue;
    // Splits at the first separator only, so the value may hold more of them: "params=a:b=c" gives
    // the key "params" and the value "a:b=c".
    const size_t split = line.find_first_of("=:");
    if (split == std::string::npos) continue;
    // When a key is repeated, the last line wins.
    values[trimmed(line.substr(0, split))] = trimmed(line.substr(split + 1));
  }
  return values;
}

// A variable that is set but empty still wins over the file, so an empty THREEBOARDS_LOG_URL turns
// posting off whatever the file says.
std::string setting(const char* variable, const std::map<std::string, std::string>& file, const char* key) {
  if (const char* value = std::getenv(variable)) return trimmed(value);
  auto found = file.find(key);
  return found == file.end() ? "" : found->second;
}

// An event must stay on one line of the log, so each line break becomes a space; "a\r\nb" turns
// into "a", two spaces and "b".
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

void start(const std::string& writableDir) {
  // Comes before the address check, so events are recorded in the local file even when none are
  // posted.
  PlatformFunc::forwardGameEvents();
  // The settings file name is appended directly, so `dir` has to end with '/'.
  const std::string dir = writableDir.empty() ? engine::FileUtils::getInstance()->getWritablePath()
                                              : engine::FileUtils::absoluteDirectory(writableDir) + "/";
  const auto file = readProperties(dir + kSettingsFile);
  const std::string url = setting("THREEBOARDS_LOG_URL", file, "url");
  if (url.empty()) {
    engine::logInfo(kLog, "no log server address set: events are not posted");
    return;
  }
  engine::logInfo(kLog, "events are posted to %s", url.c_str());
  StatisticsLog::purge();
  (new StatisticsLog())
      ->init(url, setting("THREEBOARDS_LOG_PARAMS", file, "params"),
             setting("THREEBOARDS_LOG_KEY", file, "key"));
}

std::string appValue(const std::string& name) {
  if (name == "appname") return GameConfig::displayName();
  if (name == "version") return GameConfig::version();
  return "";
}

void recordEvent(const std::string& name, const std::string& payload) {
  // An empty payload leaves out its space too: at second 1000, "ShopPush" alone gives "1000
  // ShopPush".
  const std::string line = std::to_string(static_cast<long long>(std::time(nullptr))) + " " + oneLine(name) +
                           (payload.empty() ? "" : " " + oneLine(payload)) + "\n";
  const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kEventsFile;
  // O_APPEND puts each write at the current end of the file. O_NOFOLLOW refuses a symbolic link in
  // the file's place, and O_NONBLOCK keeps the open from waiting if a pipe without a reader stands
  // there.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  // The whole line goes out in one write, and a short write counts as a failure. A failure costs a
  // warning and does not stop the game.
  if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    engine::logWarn(kLog, "cannot write %s: %s", kEventsFile, std::strerror(errno));
  if (fd >= 0) ::close(fd);
}

void openAddress(const std::string& url) {
  std::string why;
  if (!engine::openWebAddress(url, &why)) {
    engine::logWarn(kLog, "address not opened: %s", why.c_str());
    DesktopPlatformUi::reportAddressNotOpened(url);
    return;
  }
  engine::logInfo(kLog, "opening %s", url.c_str());
}

void sharePicture(const std::string& text, const std::string& picturePath) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(engine::FileUtils::getInstance()->getWritablePath()) / kShareFolder;
  // Only the last part of the picture's path is used, so a later picture of the same name replaces
  // the earlier copy and its text.
  const fs::path copy = folder / fs::path(picturePath).filename();
  fs::create_directories(folder, error);
  // Each step runs only while `error` is clear, so the first failure skips the rest and is the one
  // logged. A folder that already exists is not an error.
  if (!error) fs::copy_file(picturePath, copy, fs::copy_options::overwrite_existing, error);
  if (!error) {
    std::ofstream note(copy.string() + ".txt", std::ios::binary | std::ios::trunc);
    note << text;
    if (!note) error = std::make_error_code(std::errc::io_error);
  }
  if (error) {
    engine::logWarn(kLog, "cannot share %s: %s", picturePath.c_str(), error.message().c_str());
    // The player is given the original path here, since the copy or its text may be incomplete.
    DesktopPlatformUi::reportPictureSaved(picturePath);
    return;
  }
  engine::logInfo(kLog, "shared %s with its text beside it", copy.c_str());
  DesktopPlatformUi::reportPictureSaved(copy.string());
}

}  // namespace NativePlatform
