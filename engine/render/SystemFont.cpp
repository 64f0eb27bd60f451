// Font lookup through the content's family table, fonts read through the file layer (so the same
// files serve a desktop, a phone's assets and a browser's preloaded files).
#include "SystemFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/FontLanguage.h"

namespace engine {

namespace {

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char may hold for bytes above 127.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Dropping '\r' as well lets a table with CRLF line ends read the same. In "  Arial \r" the first
// kept character is at 2 and the last at 6, so 5 characters remain; blanks alone give "".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The family table: "family = file" lines (family names in any case, files beside the table),
// "* = file" for the fallback, "family@tag = file" for a language's own font, '#' starts a comment.
struct Families {
  std::string source;  // full path the table was read from
  std::map<std::string, std::string> files;
  std::string fallback;
};

Families readFamilies(const std::string& fullPath) {
  Families table;
  table.source = fullPath;
  // Keeps the table's name up to and including its last slash: "fonts/fonts.txt" gives "fonts/",
  // so the line "Arial = arial.ttf" is stored under "arial" as "fonts/arial.ttf".
  const std::string folder = std::string(kFontTable).substr(0, std::string(kFontTable).rfind('/') + 1);
  std::istringstream lines(FileUtils::getInstance()->getStringFromFile(fullPath));
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    const std::string family = equals == std::string::npos ? "" : lower(trimmed(line.substr(0, equals)));
    const std::string file = equals == std::string::npos ? "" : trimmed(line.substr(equals + 1));
    // Past this check only the exact name "*" sets the fallback. "*@ja" lands in files like a
    // family, which is where resolveFontFile looks for it. A family listed twice keeps its later
    // file.
    if (family.empty() || file.empty()) {
      logWarn("render", "%s line %d: expected \"family = file\"; skipped", kFontTable, number);
      continue;
    }
    (family == "*" ? table.fallback : table.files[family]) = folder + file;
  }
  return table;
}

// Opened fonts and the bytes they read from, closed at exit before the library shuts down.
struct FontTable {
  std::mutex mutex;
  Families families;
  std::map<std::string, Data> bytes;  // full path -> file contents, alive as long as its fonts
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  // The fonts are closed in the body, before the members are destroyed, because they still read
  // from the buffers in bytes.
  ~FontTable() {
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontTable& fontTable() {
  static FontTable table;
  return table;
}

std::string& languageTag() {
  static std::string tag;
  return tag;
}

}  // namespace

// Lower-cased to match the table's keys, which readFamilies lower-cases too.
void setFontLanguage(const std::string& tag) { languageTag() = lower(tag); }

const std::string& fontLanguage() { return languageTag(); }

// Tries, in order: the name's entry for the current language, the file itself or the plain family
// entry, the language's own fallback ("*@ja"), then the general one. With the tag "ja", "Arial" is
// looked up as "arial@ja" before "arial".
std::string resolveFontFile(const std::string& nameOrPath) {
  FileUtils* files = FileUtils::getInstance();
  const std::string tablePath = files->fullPathForFilename(kFontTable);
  FontTable& table = fontTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The table is read again only when its full path changes, for instance after the search paths
  // do. Without a table the source stays "", equal to the empty path, so nothing is read on later
  // calls.
  if (table.families.source != tablePath)
    table.families = tablePath.empty() ? Families() : readFamilies(tablePath);
  const Families& families = table.families;
  const std::string name = lower(trimmed(nameOrPath));
  const std::string ownTag = languageTag().empty() ? "" : "@" + languageTag();
  if (!ownTag.empty()) {
    if (auto own = families.files.find(name + ownTag); own != families.files.end()) return own->second;
  }
  if (endsWith(name, ".ttf") || endsWith(name, ".otf")) {
    // The suffix test uses the lower-cased name, but the file is sought as the caller spelled it,
    // since a file system may tell cases apart.
    if (files->isFileExist(nameOrPath)) return nameOrPath;
    logWarn("render", "font file '%s' not found; using the fallback font", nameOrPath.c_str());
  } else if (auto found = families.files.find(name); found != families.files.end()) {
    return found->second;
  } else if (!name.empty()) {
    logWarn("render", "no font for '%s' in %s; using the fallback font", nameOrPath.c_str(), kFontTable);
  }
  if (!ownTag.empty()) {
    if (auto own = families.files.find("*" + ownTag); own != families.files.end()) return own->second;
  }
  if (families.fallback.empty()) logError("render", "%s names no fallback font (\"* = file\")", kFontTable);
  return families.fallback;
}

// Each pair of full path and pixel size has its own font, while the sizes of one file share one
// buffer. Failures are not cached, so a later call tries again. The cache keeps ownership: callers
// must not close the font.
TTF_Font* openFont(const std::string& file, int pixelSize) {
  if (file.empty() || pixelSize <= 0) return nullptr;
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) return nullptr;
  FontTable& table = fontTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto key = std::make_pair(path, pixelSize);
  auto found = table.fonts.find(key);
  if (found != table.fonts.end()) return found->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError("render", "cannot start the font library: %s", TTF_GetError());
    return nullptr;
  }
  // A map's entries stay in place as others are added, so the stream can point into this buffer
  // for the font's whole life.
  Data& bytes = table.bytes[path];
  if (bytes.empty()) bytes = FileUtils::getInstance()->getDataFromFile(path);
  SDL_RWops* stream = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 hands the stream to the library, which closes it with the font, or at once if opening
  // fails.
  TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
  if (!font) {
    logError("render", "cannot open font '%s': %s", file.c_str(),
             bytes.empty() ? "unreadable" : TTF_GetError());
    return nullptr;
  }
  table.fonts[key] = font;
  return font;
}

}  // namespace engine
