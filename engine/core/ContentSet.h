// The check a content set passes before it is chosen. Its marker "xN/set.txt" holds the scale on
// its first line, then one line per file of the set: "<path in the set> <W>x<H>" (the texel size
// the content build gave it) or "<path> -" (no size to check).
#pragma once

#include <string>

namespace engine {

// Why the set of `scale` under `root` (ending with '/', or "" for a phone's assets) cannot be
// used, naming the file at fault by its path under the root; "" when every listed file is there
// at its listed size.
std::string contentSetProblem(const std::string& root, int scale);

// The texel size of a picture (PNG header), sheet (its metadata size) or bitmap font (its
// common scaleW and scaleH) from the start of its bytes; false when it has none.
bool measureContentFile(const std::string& path, const std::string& bytes, int& width, int& height);

}  // namespace engine
