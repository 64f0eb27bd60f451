// Directories handed to the desktop's Java side. Java makes a file name from a String through the
// locale's file-name encoding (plain ASCII under the C locale), so the name of a directory that is not
// plain ASCII would not reach the same directory. Such a directory is opened here and handed over as
// "/proc/self/fd/N", an ASCII name of the very same directory.
#pragma once

#include <string>

namespace JavaPaths {

// The name Java opens the directory `dir` by (made first when missing): `dir` itself when it is plain
// ASCII or cannot be opened (logged). Engine thread.
std::string shareDirectory(const std::string& dir);
// A path under a shared directory as Java opens it, and a path Java reports as the player knows it;
// any other path is returned as it is.
std::string toJava(const std::string& path);
std::string fromJava(const std::string& path);
// Closes the shared directories (before a new start-up shares its own).
void reset();

}  // namespace JavaPaths
