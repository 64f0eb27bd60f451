// Tells how much of a save file's stored bytes is a well-formed key table, so a damaged file
// keeps only the entries that are certain to be right.
#pragma once

#include <string>

namespace SaveTextCheck {

// What a stored file holds once checked.
struct Result {
  std::string certain;  // the leading whole "key:value;" entries, in the writer's form
  bool whole = false;   // true when the file is exactly what the writer makes of a table
};

// Checks the file text: one Base64 word (white space may follow) that decodes to entries of a
// decimal key, ':', a value without white space, ':' or ';', and ';', ending with one NUL.
// Whatever follows the first defect is dropped, since nothing after it can be trusted.
Result check(const std::string& fileText);

}  // namespace SaveTextCheck
