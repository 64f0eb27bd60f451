/*
 * Keeps a table that pairs the game's name for each opened directory with its descriptor name, and
 * swaps one prefix for the other in paths. shareDirectory fills the table, toJava and fromJava
 * search it in the order of sharing, and reset empties it.
 */
#include "JavaPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace JavaPaths {
namespace {

struct SharedDirectory {
  std::string dir;       // as the game names it, ending with '/'
  std::string javaName;  // "/proc/self/fd/N/"
  // Has to stay open as long as the entry is in use: the /proc name resolves only while this
  // descriptor is open.
  int fd;
};

std::vector<SharedDirectory> g_shared;

std::string withSlash(const std::string& dir) { return dir.empty() || dir.back() == '/' ? dir : dir + '/'; }

bool plainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string shareDirectory(const std::string& dir) {
  if (plainAscii(dir)) return dir;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  // O_PATH is enough because the descriptor only names the directory and is never read from.
  const int fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    engine::logWarn("bridge", "cannot open '%s' for the Java side; its files may not be found", dir.c_str());
    return dir;
  }
  const SharedDirectory shared{withSlash(dir), "/proc/self/fd/" + std::to_string(fd) + "/", fd};
  g_shared.push_back(shared);
  // Keeps the caller's form: with descriptor 7, a `dir` ending in '/' gives "/proc/self/fd/7/",
  // and one without gives "/proc/self/fd/7".
  return dir.back() == '/' ? shared.javaName : shared.javaName.substr(0, shared.javaName.size() - 1);
}

std::string toJava(const std::string& path) {
  for (const SharedDirectory& shared : g_shared) {
    // `shared.dir` ends with '/', so a sibling whose name merely begins with the same letters does
    // not match.
    if (startsWith(path, shared.dir)) return shared.javaName + path.substr(shared.dir.size());
  }
  return path;
}

std::string fromJava(const std::string& path) {
  for (const SharedDirectory& shared : g_shared) {
    if (startsWith(path, shared.javaName)) return shared.dir + path.substr(shared.javaName.size());
  }
  return path;
}

void reset() {
  for (const SharedDirectory& shared : g_shared) ::close(shared.fd);
  g_shared.clear();
}

}  // namespace JavaPaths
