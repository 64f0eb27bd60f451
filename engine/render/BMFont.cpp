// BMFont text files: "tag key=value ..." lines for info, common, page, char and kerning.
#include "engine/render/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Keyed by full path. Being a local static, the map is built on first use.
std::map<std::string, std::shared_ptr<const BMFont>>& fontCache() {
  static std::map<std::string, std::shared_ptr<const BMFont>> cache;
  return cache;
}

// Splits one line into its tag and key=value pairs (values may be quoted).
bool splitLine(const std::string& line, std::string& tag, std::map<std::string, std::string>& values) {
  size_t i = 0, n = line.size();
  auto skipSpace = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  // For "char id=65 x=10" the tag is "char" and the pairs are id to 65 and x to 10. A blank line
  // gives an empty tag and no pairs, which parse passes over.
  skipSpace();
  size_t start = i;
  while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  tag = line.substr(start, i - start);
  while (true) {
    skipSpace();
    if (i >= n) return true;
    size_t keyStart = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    // A word with no "=" directly after it makes the whole line malformed.
    if (i >= n || line[i] != '=') return false;
    std::string key = line.substr(keyStart, i - keyStart);
    ++i;
    std::string value;
    // Quotes let a value hold spaces, as in file="my font.png"; they are dropped, and a missing
    // closing quote fails the line.
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t valueStart = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      value = line.substr(valueStart, i - valueStart);
    }
    // A key given twice keeps its last value.
    values[key] = value;
  }
}

// An integer field; false when present but not a number, or missing and required.
bool intField(const std::map<std::string, std::string>& values, const char* key, long& out, bool required) {
  // A missing optional field returns true and leaves out untouched, so the caller's initial value
  // serves as the default.
  auto found = values.find(key);
  if (found == values.end()) return !required;
  char* end = nullptr;
  out = std::strtol(found->second.c_str(), &end, 10);
  // The whole value must be a number: "12" passes, while "12px" and an empty value fail.
  return end != found->second.c_str() && *end == '\0';
}

// Keeps the trailing slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The cache is searched by resolved path, but page files take the directory of the name as asked
// for. Null means not found or not parsed.
std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
  if (path.empty()) {
    logError("render", "bitmap font '%s' not found", fntFile.c_str());
    return nullptr;
  }
  auto& cache = fontCache();
  auto found = cache.find(path);
  if (found != cache.end()) return found->second;
  std::string text = FileUtils::getInstance()->getStringFromFile(path);
  auto font = parse(text, FileUtils::getInstance()->nameInRoot(path), directoryOf(fntFile),
                    float(FileUtils::getInstance()->contentScaleOfPath(path)));
  // A failed parse is not stored, so the next load reads the file and logs the error again.
  if (font) cache[path] = font;
  return font;
}

// Fonts still held elsewhere live on through their shared pointers; only later loads read the
// files again.
void BMFont::clearCache() { fontCache().clear(); }

std::shared_ptr<const BMFont> BMFont::parse(const std::string& text, const std::string& nameForLog,
                                            const std::string& directory, float texelsPerPoint) {
  auto font = std::make_shared<BMFont>();
  // Turns texels into points: at 2 texels per point k is 0.5, and a lineHeight of 64 becomes 32. A
  // scale of zero or less counts as 1.
  const float k = texelsPerPoint > 0 ? 1 / texelsPerPoint : 1;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  bool sawCommon = false;
  // Logs the line last read and yields null, so any one bad line rejects the whole font.
  auto fail = [&](const char* what) {
    logError("render", "bitmap font '%s' line %d: %s", nameForLog.c_str(), lineNumber, what);
    return nullptr;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::string tag;
    std::map<std::string, std::string> values;
    // Applies to every line, including tags such as info that are otherwise ignored.
    if (!splitLine(line, tag, values)) return fail("malformed key=value pair");
    if (tag == "common") {
      long lineHeight = 0, base = 0;
      if (!intField(values, "lineHeight", lineHeight, true) || !intField(values, "base", base, false) ||
          lineHeight <= 0)
        return fail("common needs a positive lineHeight");
      font->lineHeight_ = float(lineHeight) * k;
      font->base_ = float(base) * k;
      sawCommon = true;
    } else if (tag == "page") {
      long id = 0;
      auto file = values.find("file");
      if (!intField(values, "id", id, true) || id < 0 || id > 255 || file == values.end() ||
          file->second.empty())
        return fail("page needs an id and a file");
      // Pages may come in any order: id 2 arriving first grows the list to three, with 0 and 1
      // left empty until their lines are read.
      if (font->pages_.size() <= size_t(id)) font->pages_.resize(size_t(id) + 1);
      font->pages_[size_t(id)] = directory + file->second;
    } else if (tag == "char") {
      long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
      // Offsets may be missing or negative, and page defaults to 0; sizes and positions in the
      // texture may not be negative.
      if (!intField(values, "id", id, true) || !intField(values, "x", x, true) ||
          !intField(values, "y", y, true) || !intField(values, "width", w, true) ||
          !intField(values, "height", h, true) || !intField(values, "xoffset", xo, false) ||
          !intField(values, "yoffset", yo, false) || !intField(values, "xadvance", xa, true) ||
          !intField(values, "page", page, false) || id < 0 || w < 0 || h < 0 || x < 0 || y < 0 || page < 0)
        return fail("char needs id, x, y, width, height and xadvance");
      // Checked before narrowing, so that a huge id or page cannot wrap onto a real one.
      if (id > 0x10FFFF || page > 255) return fail("char id past U+10FFFF or page past 255");
      BMFontGlyph glyph;
      glyph.rect = Rect(float(x) * k, float(y) * k, float(w) * k, float(h) * k);
      glyph.xOffset = float(xo) * k;
      glyph.yOffset = float(yo) * k;
      glyph.xAdvance = float(xa) * k;
      glyph.page = int(page);
      font->glyphs_[char32_t(id)] = glyph;
    } else if (tag == "kerning") {
      long first = 0, second = 0, amount = 0;
      if (!intField(values, "first", first, true) || !intField(values, "second", second, true) ||
          !intField(values, "amount", amount, true))
        return fail("kerning needs first, second and amount");
      // Looked up by the ordered pair, so an amount for "A" then "V" does not apply to "V" then
      // "A".
      font->kerning_[{char32_t(first), char32_t(second)}] = float(amount) * k;
    }
  }
  if (!sawCommon) return fail("no common line");
  if (font->pages_.empty()) return fail("no page");
  // Checked only at the end because a char line may come before its page line. Empty names are the
  // gaps left by resizing.
  for (const auto& glyph : font->glyphs_) {
    if (size_t(glyph.second.page) >= font->pages_.size() || font->pages_[size_t(glyph.second.page)].empty()) {
      lineNumber = 0;
      return fail("a char refers to a missing page");
    }
  }
  return font;
}

// Null for a character the font lacks. The pointer leads into the font's own map, so the font must
// outlive its use.
const BMFontGlyph* BMFont::getGlyph(char32_t codePoint) const {
  auto found = glyphs_.find(codePoint);
  return found == glyphs_.end() ? nullptr : &found->second;
}

// A pair with no entry gets 0, meaning no adjustment.
float BMFont::getKerning(char32_t first, char32_t second) const {
  auto found = kerning_.find({first, second});
  return found == kerning_.end() ? 0 : found->second;
}

}  // namespace engine
