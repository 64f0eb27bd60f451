/*
 * Loads whole files of bounded size, vets a path without opening it, and makes sure a directory
 * exists, turning away links and special files at the last part of the path. Failures come back as
 * a status or false, with the cause put in `reason`; a missing file is its own status and leaves
 * `reason` as it was. read and inspect share one test, but read applies it to the descriptor it
 * has already opened, so the file tested is the file read, while inspect's answer holds only for
 * the moment it looked.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::SafeFile {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// A regular file of at most `maxBytes`; else false with `reason` saying what it is.
bool acceptable(const struct stat& info, std::size_t maxBytes, std::string& reason) {
  if (!S_ISREG(info.st_mode)) {
    reason = "it is " + kindOf(info.st_mode);
    return false;
  }
  // A size equal to the cap passes. The cast comes after the regular-file test, where st_size is a
  // true byte count.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    reason = "it is too large (" + std::to_string(info.st_size) + " bytes, at most " +
             std::to_string(maxBytes) + ")";
    return false;
  }
  return true;
}

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ReadStatus read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason) {
  bytes.clear();
  // O_NOFOLLOW makes a link as the last part fail with ELOOP; links among the parent directories
  // are still followed. O_NONBLOCK keeps a pipe without a writer from stalling the open, so that
  // fstat gets to refuse it.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    const int error = errno;
    if (error == ENOENT) return ReadStatus::Missing;
    reason = error == ELOOP ? "it is a link" : std::string("cannot open it: ") + std::strerror(error);
    return ReadStatus::Refused;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    reason = std::string("cannot look at it: ") + std::strerror(errno);
    return ReadStatus::Refused;
  }
  if (!acceptable(info, maxBytes, reason)) return ReadStatus::Refused;
  // The file may grow while it is read: one byte past the cap is enough to refuse it.
  bytes.resize(maxBytes + 1);
  std::size_t got = 0;
  // One call may return fewer bytes than asked, so reading goes on to end of file or a full
  // buffer. With a cap of 10 the buffer holds 11: got = 10 is accepted, got = 11 is refused.
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.fd, &bytes[got], bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::string("cannot read it: ") + std::strerror(errno);
      bytes.clear();
      return ReadStatus::Refused;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) {
    reason = "it grew past " + std::to_string(maxBytes) + " bytes";
    bytes.clear();
    return ReadStatus::Refused;
  }
  bytes.resize(got);
  return ReadStatus::Ok;
}

ReadStatus inspect(const std::string& path, std::size_t maxBytes, std::string& reason) {
  struct stat info {};
  // lstat describes a link itself, not its target, so links are refused here as in read.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    reason = std::string("cannot look at it: ") + std::strerror(errno);
    return ReadStatus::Refused;
  }
  if (!acceptable(info, maxBytes, reason)) return ReadStatus::Refused;
  return ReadStatus::Ok;
}

bool realDirectory(const std::string& dir, std::string& reason) {
  // Trailing slashes go because "link/" would make lstat follow the link; a lone "/" stays.
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Only the last part is created, so a missing parent is a failure. EEXIST says nothing about
  // what stands there, hence the lstat below.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    reason = std::string("cannot create it: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    reason = std::string("cannot look at it: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = "it is " + kindOf(info.st_mode);
    return false;
  }
  return true;
}

}  // namespace engine::SafeFile
