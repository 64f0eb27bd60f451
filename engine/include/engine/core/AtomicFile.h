// Replaces a file so that it holds either all of its old bytes or all of the new ones:
// write a temporary beside it, fsync, rename over, fsync the directory.
#pragma once

#include <cstddef>
#include <string>

// The file-system steps used; tests swap in a layer that fails a chosen step.
class FileWriteLayer {
 public:
  virtual ~FileWriteLayer() = default;
  // Creates a new file for writing (removing what was there, never following a link); returns a
  // descriptor or -1.
  virtual int open(const std::string& path);
  // Writes all bytes; false on a short or failed write.
  virtual bool write(int fd, const char* bytes, std::size_t size);
  // The remaining steps, each false when the system call fails (remove reports nothing).
  virtual bool sync(int fd);
  virtual bool close(int fd);
  virtual bool rename(const std::string& from, const std::string& to);
  virtual bool syncDirectory(const std::string& dir);
  virtual void remove(const std::string& path);
};

namespace AtomicFile {

// Replaces `path` with `bytes`; false (old file untouched, temporary removed) on failure.
bool replace(const std::string& path, const std::string& bytes);
// The layer used by replace; null restores the real one. The caller keeps ownership.
void setWriteLayer(FileWriteLayer* layer);

}  // namespace AtomicFile
