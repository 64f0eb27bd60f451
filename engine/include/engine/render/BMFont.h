// A bitmap font read from an AngelCode BMFont text file (.fnt): glyph rectangles on page
// pictures, advances, kerning pairs and the line height.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct BMFontGlyph {
  Rect rect;                       // in the page picture, design points, origin top left
  float xOffset = 0, yOffset = 0;  // from the pen to the glyph's top left, y down
  float xAdvance = 0;
  int page = 0;
};

class BMFont {
 public:
  // Loads and caches a font by asset name; null (logged with the file and line) when missing or broken.
  // A font of a content set is read in design points: its texel measures over the set's scale.
  [[nodiscard]] static std::shared_ptr<const BMFont> load(const std::string& fntFile);
  // Parses font text whose measures are `texelsPerPoint` times design points; page files are taken
  // relative to `directory`. Null (logged) on a fault.
  [[nodiscard]] static std::shared_ptr<const BMFont> parse(const std::string& text,
                                                           const std::string& nameForLog,
                                                           const std::string& directory,
                                                           float texelsPerPoint = 1);
  // Drops the cache of loaded fonts.
  static void clearCache();

  float getLineHeight() const { return lineHeight_; }
  float getBase() const { return base_; }
  // Asset paths of the page pictures, by page id.
  const std::vector<std::string>& getPages() const { return pages_; }
  // The glyph of a code point, or null.
  const BMFontGlyph* getGlyph(char32_t codePoint) const;
  // Extra advance between two code points (0 when the pair has no kerning).
  float getKerning(char32_t first, char32_t second) const;

 private:
  float lineHeight_ = 0, base_ = 0;
  std::vector<std::string> pages_;
  std::map<char32_t, BMFontGlyph> glyphs_;
  std::map<std::pair<char32_t, char32_t>, float> kerning_;
};

}  // namespace engine
