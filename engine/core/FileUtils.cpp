/*
 * Finds and reads the program's files and writes its data. A name goes through locate, which tries
 * the search paths in order and then the resource root, looking in the chosen content set before
 * each plain path; the path found goes to the read hook, if one is set, or to readFound.
 * chooseContentScale decides which set that is, after contentSetProblem has passed it. A mutex
 * guards the paths, the scale and the check results. Writing takes a full path and does no search.
 */
#include "engine/core/FileUtils.h"

#include <SDL_error.h>
#include <SDL_rwops.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ContentSet.h"
#include "engine/core/ApplicationName.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

FileUtils* g_instance = nullptr;
std::mutex g_instanceMutex;

// The content root when none is set: the current directory on a desktop; on a phone relative
// names are the APK's assets, whose paths start at the top ("res/Cover.csb").
#ifdef THREEBOARDS_ANDROID
constexpr char kDefaultRoot[] = "";
#else
constexpr char kDefaultRoot[] = "./";
#endif

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file the reader can open: a regular file on disk or, for a relative name that is not on disk,
// whatever SDL's file streams open (on a phone, the APK's assets).
bool isReadableFile(const std::string& path) {
  struct stat st {};
  // What is on disk settles the answer, so a directory is refused here and not handed to SDL.
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  if (isAbsolute(path)) return false;
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream) SDL_RWclose(stream);
  return stream != nullptr;
}

// The scales a content root may hold besides 1x, smallest first; a set is there when its folder
// holds its "set.txt".
constexpr int kSetScales[] = {2, 3, 4};

std::string setFolder(int scale) { return "x" + std::to_string(scale) + "/"; }

// Creates every missing directory of `dir` (which ends with '/').
bool makeDirectories(const std::string& dir) {
  // Starts at 1 to pass over a leading slash: "/a/b/" makes "/a" and then "/a/b". Only parts
  // followed by a slash are made, hence the need for one at the end.
  for (size_t pos = 1; pos < dir.size(); ++pos) {
    if (dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Tries the application's own variable, then XDG_DATA_HOME, then HOME, and last a folder in the
// current directory; a variable that is set but empty counts as unset. With the folder "game" and
// HOME "/home/u" the result is "/home/u/.local/share/game/".
std::string defaultWritablePath() {
  const ApplicationName& app = applicationName();
  if (!app.dataDirVariable.empty()) {
    // Taken as the whole path, without the folder name; getWritablePath adds a missing slash.
    if (const char* dir = std::getenv(app.dataDirVariable.c_str()); dir && *dir) return dir;
  }
  const std::string& folder = app.dataFolder;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + folder + "/";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + folder + "/";
  return "./" + folder + "-data/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new FileUtils();
  return g_instance;
}

void FileUtils::destroyInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  // Pointers from earlier getInstance calls are invalid after this, and the next call makes an
  // instance with default settings.
  delete g_instance;
  g_instance = nullptr;
}

FileUtils::FileUtils() : resourceRoot_(kDefaultRoot) {}

std::string FileUtils::withSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  resourceRoot_ = withSlash(dir.empty() ? kDefaultRoot : dir);
  // The results were for the old root, so each set is checked again when next wanted.
  setProblems_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The root is joined in now, so "res" under "./" is stored as "./res/" and does not follow a
  // later setResourceRoot.
  std::string full = isAbsolute(path) ? withSlash(path) : resourceRoot_ + withSlash(path);
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), full);
  } else {
    searchPaths_.push_back(full);
  }
}

void FileUtils::removeSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Built as in addSearchPath, so it matches only while the root is the one the path was added
  // under. All duplicates go.
  const std::string full = isAbsolute(path) ? withSlash(path) : resourceRoot_ + withSlash(path);
  searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), full), searchPaths_.end());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
  }
  // addSearchPath takes the mutex itself, so the lock above has to be released first or this would
  // deadlock.
  for (const auto& p : paths) addSearchPath(p);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  std::string path = locate(name);
  if (path.empty()) logMissingOnce(name);
  return path;
}

bool FileUtils::isFileExist(const std::string& name) const { return !name.empty() && !locate(name).empty(); }

// With the root "./", scale 2 and the search path "./res/", the name "a.png" is tried as
// "./x2/res/a.png", "./res/a.png", "./x2/a.png" and "./a.png". An empty result means not found;
// nothing is logged here, so isFileExist can ask quietly.
std::string FileUtils::locate(const std::string& name) const {
  std::vector<std::string> dirs;
  std::string root, twin;
  {
    // The settings are copied, so the file tests below run with the mutex free.
    std::lock_guard<std::mutex> lock(mutex_);
    dirs = searchPaths_;
    dirs.push_back(resourceRoot_);
    root = resourceRoot_;
    if (contentScale_ > 1) twin = resourceRoot_ + setFolder(contentScale_);
  }
  // A path under the root has its twin in the chosen set, tried first (also for names given in
  // full, such as a picture beside the file that names it).
  auto inSet = [&](const std::string& path) {
    // A path outside the root has no twin. An empty root is a prefix of every path, so absolute
    // ones are ruled out separately.
    if (twin.empty() || path.compare(0, root.size(), root) != 0 || (root.empty() && isAbsolute(path)))
      return std::string();
    std::string candidate = twin + path.substr(root.size());
    return isReadableFile(candidate) ? candidate : std::string();
  };
  if (isAbsolute(name)) {
    if (std::string found = inSet(name); !found.empty()) return found;
    return isRegularFile(name) ? name : "";
  }
  for (const auto& dir : dirs) {
    if (std::string found = inSet(dir + name); !found.empty()) return found;
    std::string candidate = dir + name;
    if (isReadableFile(candidate)) return candidate;
  }
  return "";
}

// Takes the smallest usable set with enough texels, or the largest usable one when none has
// enough; 1 stands for the plain files. For 2.4 that is 3 when all sets are usable, and 2 when the
// 3x and 4x sets are absent.
int FileUtils::chooseContentScale(float texelsPerPoint) {
  std::vector<std::string> refused;
  int chosen = 1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A hair over a whole scale (rounding of the window size) still counts as that scale.
    const float needed = texelsPerPoint - 1e-3f;
    for (int scale : kSetScales) {
      // A request of 2.0005 needs 1.9995, so the loop stops once scale 2 is chosen.
      if (float(chosen) >= needed) break;
      if (!isReadableFile(resourceRoot_ + setFolder(scale) + "set.txt")) continue;
      // A set is checked once, the first time it is wanted; one that fails is never chosen.
      auto [known, first] = setProblems_.try_emplace(scale);
      // Set only when the entry is new, so a refused set is also reported just once for each root.
      if (first) {
        known->second = contentSetProblem(resourceRoot_, scale);
        if (!known->second.empty()) refused.push_back(setFolder(scale) + " (" + known->second + ")");
      }
      if (known->second.empty()) chosen = scale;
    }
    contentScale_ = chosen;
  }
  // Logged after the loop, when chosen is final, and with the mutex free.
  for (const std::string& why : refused)
    logError("files", "content set %s is not used; the %dx set is used instead", why.c_str(), chosen);
  return chosen;
}

int FileUtils::getContentScale() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contentScale_;
}

int FileUtils::contentScaleOfPath(const std::string& fullPath) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fullPath.compare(0, resourceRoot_.size(), resourceRoot_) != 0) return 1;
  for (int scale : kSetScales) {
    // The folder name ends with a slash, so "x20/" is not taken for "x2/". Under the root "./" the
    // path "./x2/a.png" gives 2.
    if (fullPath.compare(resourceRoot_.size(), setFolder(scale).size(), setFolder(scale)) == 0) return scale;
  }
  return 1;
}

std::string FileUtils::nameInRoot(const std::string& fullPath) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (resourceRoot_.empty() || fullPath.compare(0, resourceRoot_.size(), resourceRoot_) != 0) return fullPath;
  // The set folder stays in the name: "./x2/a.png" under "./" gives "x2/a.png".
  return fullPath.substr(resourceRoot_.size());
}

void FileUtils::logMissingOnce(const std::string& name) const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The insert fails for a name already reported, which keeps a file asked for every frame from
    // filling the log.
    if (!reportedMissing_.insert(name).second) return;
  }
  logError("files", "missing file '%s'", name.c_str());
}

// Appends to out and compares its whole length with the file's, so out has to be empty on entry,
// as readWholeFile makes sure.
bool FileUtils::readFound(const std::string& path, Data& out) {
  // SDL's file streams read plain files and, on a phone, the APK's assets: one path for both.
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) {
    logError("files", "cannot open '%s': %s", path.c_str(), SDL_GetError());
    return false;
  }
  // Negative when the size is not known; then nothing is reserved and a short read cannot be
  // noticed.
  const Sint64 size = SDL_RWsize(stream);
  if (size > 0) out.reserve(static_cast<size_t>(size));
  std::uint8_t buffer[64 * 1024];
  size_t n;
  while ((n = SDL_RWread(stream, buffer, 1, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
  // Reading stops at the end or at an error; stopping short of the known size is an error.
  const bool failed = size >= 0 && out.size() != static_cast<size_t>(size);
  SDL_RWclose(stream);
  if (failed) logError("files", "cannot read '%s'", path.c_str());
  return !failed;
}

FileUtils::ReadStatus FileUtils::readWholeFile(const std::string& name, Data& out) const {
  out.clear();
  const std::string path = name.empty() ? "" : locate(name);
  if (path.empty()) return ReadStatus::Missing;
  ReadHook hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied so that the hook runs with the mutex free and may call back into this object.
    hook = readHook_;
  }
  if (hook ? hook(path, out) : readFound(path, out)) return ReadStatus::Ok;
  // Part of a file may have been read before the failure; it is not handed on.
  out.clear();
  return ReadStatus::Unreadable;
}

void FileUtils::setReadHook(ReadHook hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  readHook_ = std::move(hook);
}

Data FileUtils::getDataFromFile(const std::string& name) const {
  Data data;
  // readFound logs its own failures, so only a missing file is logged here. The caller gets empty
  // data in both cases, the same as for an empty file.
  if (readWholeFile(name, data) == ReadStatus::Missing && !name.empty()) logMissingOnce(name);
  return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  Data data = getDataFromFile(name);
  return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Worked out on first use and then kept, so the application name has to be set before the
    // first call.
    if (writablePath_.empty()) writablePath_ = withSlash(absoluteDirectory(defaultWritablePath()));
    path = writablePath_;
  }
  // Done on every call, so a directory deleted meanwhile is made again. The path is returned even
  // when this fails.
  if (!makeDirectories(path)) logError("files", "cannot create writable directory '%s'", path.c_str());
  return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
  // Made absolute now, so a later change of the current directory does not move it. An empty dir
  // stays empty and brings back the default at the next getWritablePath.
  const std::string absolute = withSlash(absoluteDirectory(dir));
  std::lock_guard<std::mutex> lock(mutex_);
  writablePath_ = absolute;
}

std::string FileUtils::absoluteDirectory(const std::string& dir) {
  if (dir.empty() || isAbsolute(dir)) return dir;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
  if (error) {
    logError("files", "cannot make '%s' absolute: %s", dir.c_str(), error.message().c_str());
    return dir;
  }
  // In "/home/u", "./data" becomes "/home/u/data"; the directory need not exist.
  return absolute.lexically_normal().string();
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
  // Creates the file but not its folder, which has to exist already.
  FILE* f = std::fopen(fullPath.c_str(), "wb");
  if (!f) {
    logError("files", "cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose flushes the buffered bytes and can fail even when fwrite succeeded. It stands first in
  // the expression so that the file is closed in either case.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) logError("files", "cannot write '%s'", fullPath.c_str());
  return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  return writeDataToFile(Data(text.begin(), text.end()), fullPath);
}

}  // namespace engine
