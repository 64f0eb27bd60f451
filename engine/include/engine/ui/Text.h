// Text widgets: a system-font label (Text) and a bitmap-font label (TextBMFont). Their content
// size follows the laid-out text.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
enum class TextHAlignment;
}  // namespace engine

namespace engine::ui {

class Text : public Widget {
 public:
  // An autoreleased label, touch off. `font` is a family name ("Arial") or a .ttf asset path.
  static Text* create();
  static Text* create(const std::string& text, const std::string& font, float fontSize);
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  Text();
  bool init() override;
  ~Text() override;

  void setString(const std::string& text);
  const std::string& getString() const;
  void setFontName(const std::string& font);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // Colour of the glyphs (multiplied with the node colour and opacity).
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  void setTextHorizontalAlignment(engine::TextHAlignment alignment);
  engine::TextHAlignment getTextHorizontalAlignment() const;
  // Wrapping width in points; 0 lays the text out on its own lines only.
  void setTextAreaWidth(float width);
  float getTextAreaWidth() const { return wrapWidth_; }
  // The label that draws the text (owned by this widget).
  engine::Label* getLabel() const { return label_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  void rebuild();
  void fitSize();

  engine::Label* label_ = nullptr;  // retained
  std::string text_;
  std::string fontName_ = "Arial";
  float fontSize_ = 24;
  Color4B textColor_ = Color4B::WHITE;
  engine::TextHAlignment alignment_{};  // left
  float wrapWidth_ = 0;
};

class TextBMFont : public Widget {
 public:
  // An autoreleased label, touch off; draws nothing until it has a font.
  static TextBMFont* create();
  static TextBMFont* create(const std::string& text, const std::string& fntFile);
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  TextBMFont();
  bool init() override;
  ~TextBMFont() override;

  // Loads the .fnt through the search paths; a font that cannot load is logged and the old one kept.
  void setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return fntFile_; }
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTextHorizontalAlignment(engine::TextHAlignment alignment);
  // The label that draws the text (owned by this widget), or null before a font loaded.
  engine::Label* getLabel() const { return label_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  void fitSize();

  engine::Label* label_ = nullptr;  // retained
  std::string fntFile_;
  std::string text_;
  engine::TextHAlignment alignment_{};  // left
};

}  // namespace engine::ui
