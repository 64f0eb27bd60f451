// Text nodes: bitmap-font labels (.fnt) and system-font labels drawn through TrueType fonts.
// The anchor defaults to the middle; the content size is the laid-out text's size.
// A label that cannot render (no font) stays empty with a zero size. Create functions return
// autoreleased labels (engine thread only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class BMFont;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// One laid-out glyph of a bitmap-font label, in the label's space (origin bottom left, y up).
struct LabelGlyph {
  char32_t codePoint = 0;
  Rect quad;     // where it is drawn
  Rect texRect;  // in the page picture, pixels, origin top left
  int page = 0;
  int line = 0;
};

class Label : public Node {
 public:
  // A bitmap-font label; null (logged) when the font cannot be loaded. `maxLineWidth` > 0 wraps at spaces.
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
  // A system-font label: `font` is a family name ("Arial" -> Liberation Sans) or a .ttf asset path.
  // `dimensions` width > 0 wraps at that width; a height > 0 fixes the box and aligns vertically inside.
  // Falls back to a default font (logged) when the named one is missing; null when none loads.
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  // Same, with a TrueType file by asset path.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  ~Label() override;

  // UTF-8 text; the label lays it out again at once.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Switches a bitmap-font label to another font; false (logged, font kept) when it cannot load.
  bool setBMFontFilePath(const std::string& fntFile);
  const std::string& getBMFontFilePath() const { return fntFile_; }
  void setSystemFontName(const std::string& font);
  const std::string& getSystemFontName() const { return fontName_; }
  void setSystemFontSize(float size);
  float getSystemFontSize() const { return fontSize_; }

  void setAlignment(TextHAlignment alignment);
  void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment); }
  void setVerticalAlignment(TextVAlignment alignment);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  // Wrapping width in points (0: no wrapping).
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return dimensions_.width; }
  void setWidth(float width) { setMaxLineWidth(width); }
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return dimensions_; }
  // The text colour, multiplied with the node's displayed colour and opacity.
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }

  // Number of laid-out lines.
  int getStringNumLines() const { return lines_; }
  // The code points of the text its font has no glyph for (each once, in order of first use);
  // line breaks aside. Every code point when the label has no font.
  std::u32string missingGlyphs() const;
  // Laid-out glyphs of a bitmap-font label (empty for system fonts).
  const std::vector<LabelGlyph>& getGlyphs() const { return glyphs_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  Label();
  // Lays the text out again (every setter calls it, so the content size is always current).
  void updateLayout();
  void layoutBMFont();
  void layoutSystemFont();

  std::string text_;
  std::string fntFile_;
  std::shared_ptr<const BMFont> bmFont_;
  std::vector<Texture2D*> pages_;  // retained, by page id
  std::vector<LabelGlyph> glyphs_;
  std::string fontName_;
  std::string fontPath_;
  float fontSize_ = 12;
  Texture2D* textTexture_ = nullptr;  // system-font text, retained
  Size textSize_;                     // its size in points (the texture may hold more pixels)
  float textScale_ = 1;               // pixels per point it was rendered at
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::LEFT;
  TextVAlignment vAlign_ = TextVAlignment::TOP;
  Color4B textColor_ = Color4B::WHITE;
  int lines_ = 0;
};

}  // namespace engine
