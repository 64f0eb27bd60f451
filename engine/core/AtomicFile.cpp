/*
 * Replaces a file so that a reader finds either the old contents or the new ones: the bytes go to
 * a temporary beside the target, are synced, and are then renamed over it. The file operations go
 * through a FileWriteLayer, the built-in one or the one given to setWriteLayer. A failure before
 * the rename leaves the target as it was.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/Log.h"

int FileWriteLayer::open(const std::string& path) {
  // A stale temporary, or a link planted in its place, goes first; the new file is created
  // afresh and never through a link.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool FileWriteLayer::write(int fd, const char* bytes, std::size_t size) {
  // The system may take only part of the bytes, so the loop goes on from where it stopped; a call
  // interrupted by a signal is repeated.
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileWriteLayer::sync(int fd) { return ::fsync(fd) == 0; }

bool FileWriteLayer::close(int fd) { return ::close(fd) == 0; }

bool FileWriteLayer::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileWriteLayer::syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void FileWriteLayer::remove(const std::string& path) { std::remove(path.c_str()); }

namespace AtomicFile {
namespace {

FileWriteLayer* activeLayer = nullptr;

FileWriteLayer& layer() {
  static FileWriteLayer real;
  return activeLayer ? *activeLayer : real;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replace(const std::string& path, const std::string& bytes) {
  FileWriteLayer& fs = layer();
  const std::string temp = path + ".tmp";
  const int fd = fs.open(temp);
  if (fd < 0) {
    engine::logError("AtomicFile", "cannot create '%s'", temp.c_str());
    return false;
  }
  // Synced before the rename, so the new name cannot reach the disk ahead of its bytes.
  const bool written = fs.write(fd, bytes.data(), bytes.size()) && fs.sync(fd);
  // Closed even after a failed write; a failing close counts as a failed write.
  const bool closed = fs.close(fd);
  if (!written || !closed) {
    engine::logError("AtomicFile", "cannot write '%s'", temp.c_str());
    fs.remove(temp);
    return false;
  }
  if (!fs.rename(temp, path)) {
    engine::logError("AtomicFile", "cannot replace '%s'", path.c_str());
    fs.remove(temp);
    return false;
  }
  // The new bytes are in place; without the directory sync the rename may not survive a crash.
  if (!fs.syncDirectory(directoryOf(path))) {
    engine::logError("AtomicFile", "cannot sync the directory of '%s'", path.c_str());
    // The target already holds the new bytes here, so false does not mean the old ones remain.
    return false;
  }
  return true;
}

// Null brings back the built-in layer; the pointer is not owned and must outlive its use.
void setWriteLayer(FileWriteLayer* layer) { activeLayer = layer; }

}  // namespace AtomicFile
