// TrueType fonts for system-font labels: family names resolved to files, opened fonts cached.
#pragma once

#include <string>

struct _TTF_Font;

namespace engine {

// The font file for a family name ("Arial" -> Liberation Sans) or a .ttf/.otf asset path;
// the fallback font when nothing better is found, "" when there is no font at all.
std::string resolveFontFile(const std::string& nameOrPath);

// An open font of `path` at `pixelSize`, shared and kept until exit; null (logged) on failure.
_TTF_Font* openFont(const std::string& path, int pixelSize);

}  // namespace engine
