// Reading files that come from outside (a replay handed on the command line, files in the writable
// directory): regular files only, never through a link, never blocking, never past a size cap.
#pragma once

#include <cstddef>
#include <string>

namespace engine::SafeFile {

enum class ReadStatus { Ok, Missing, Refused };

// Reads the whole regular file at `path` into `bytes`. Missing when nothing is there; Refused with
// a one-line `reason` when it is a link, a directory, a pipe or device, larger than `maxBytes`, or a
// read fails. The open never follows a link in the last part of the path and never waits on a pipe.
ReadStatus read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason);

// What read() would say of `path` without reading it (nothing is opened): Missing, Refused with a
// one-line `reason` (a link, a directory, a pipe or device, larger than `maxBytes`), else Ok.
ReadStatus inspect(const std::string& path, std::size_t maxBytes, std::string& reason);

// Makes `dir` (a path ending or not with '/') a directory if nothing is there; true when it is a
// real directory afterwards, false with `reason` when it is a link or anything else.
bool realDirectory(const std::string& dir, std::string& reason);

}  // namespace engine::SafeFile
