// TrueType fonts for system-font labels, read from the content tree: family names are mapped to
// font files by the content's table "fonts/fonts.txt"; opened fonts are cached.
#pragma once

#include <string>

struct _TTF_Font;

namespace engine {

// Where the family table lives among the content's files.
constexpr const char* kFontTable = "fonts/fonts.txt";

// The font file (a content file name) for a family name ("Arial") or a .ttf/.otf asset name; the
// table's fallback font when nothing better is found, "" when there is no font at all (logged).
std::string resolveFontFile(const std::string& nameOrPath);

// An open font of the content file `file` at `pixelSize`, shared and kept until exit; null (logged)
// on failure.
_TTF_Font* openFont(const std::string& file, int pixelSize);

}  // namespace engine
