// Font lookup: a table of well-known families, fontconfig for the rest, DejaVu Sans (or a phone's
// system font) as fallback.
#include "SystemFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Debian's fonts first, then a phone's system fonts.
const char* const kSansFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/system/fonts/Roboto-Regular.ttf",
};
const char* const kFallbackFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/system/fonts/Roboto-Regular.ttf",
    "/system/fonts/DroidSans.ttf",
};

// Opening the file also rules out one that exists but cannot be read. An empty path fails to open
// too, which fcMatch relies on when the command printed nothing.
bool fileExists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The length test comes first because the subtraction below would wrap around for a text shorter
// than the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Asks fontconfig for a family; the name is reduced to letters, digits, blanks and dashes first.
std::string fcMatch(const std::string& family) {
  std::string safe;
  for (char c : family) {
    // Quotes and other shell characters are dropped here, so the name stays inside its single
    // quotes in the command below. The cast is needed because isalnum is undefined for negative
    // char values.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-') safe.push_back(c);
  }
  if (safe.empty()) return "";
  // This format prints the bare path without a newline, so the output can be opened as it stands.
  std::string command = "fc-match -f '%{file}' '" + safe + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char buffer[1024];
  std::string out;
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return fileExists(out) ? out : "";
}

std::string firstExisting(const char* const* files, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (fileExists(files[i])) return files[i];
  }
  return "";
}

// Opened fonts, closed at exit before the library shuts down.
struct FontTable {
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  ~FontTable() {
    // Fonts have to be closed while the library is still running, hence before TTF_Quit. The check
    // skips the shutdown when TTF_Init never succeeded.
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontTable& fontTable() {
  static FontTable table;
  return table;
}

}  // namespace

// A name ending in .ttf or .otf, in either case, is looked up only as an asset. Other names go
// through the sans table, then fontconfig, then the fallback, and the first file found wins.
std::string resolveFontFile(const std::string& nameOrPath) {
  std::string name = lower(nameOrPath);
  std::string fallback = firstExisting(kFallbackFiles, sizeof(kFallbackFiles) / sizeof(kFallbackFiles[0]));
  if (endsWith(name, ".ttf") || endsWith(name, ".otf")) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(nameOrPath);
    if (!path.empty()) return path;
    logWarn("render", "font file '%s' not found; using the fallback font", nameOrPath.c_str());
    return fallback;
  }
  // When none of the listed files exists, control falls through to fontconfig. An empty name gets
  // nothing there and ends at the fallback.
  if (name.empty() || name == "arial" || name == "helvetica" || name == "liberation sans" || name == "sans" ||
      name == "sans-serif") {
    std::string sans = firstExisting(kSansFiles, sizeof(kSansFiles) / sizeof(kSansFiles[0]));
    if (!sans.empty()) return sans;
  }
  std::string matched = fcMatch(nameOrPath);
  if (!matched.empty()) return matched;
  logWarn("render", "no font for '%s'; using the fallback font", nameOrPath.c_str());
  return fallback;
}

TTF_Font* openFont(const std::string& path, int pixelSize) {
  if (path.empty() || pixelSize <= 0) return nullptr;
  FontTable& table = fontTable();
  // The size is part of the key, so one file at 12 and at 24 pixels makes two entries. The table
  // owns the fonts; callers must not close them.
  auto key = std::make_pair(path, pixelSize);
  auto found = table.fonts.find(key);
  if (found != table.fonts.end()) return found->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError("render", "cannot start the font library: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  // A failure is not stored, so the next call with the same path and size tries and logs again.
  if (!font) {
    logError("render", "cannot open font '%s': %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  table.fonts[key] = font;
  return font;
}

}  // namespace engine
