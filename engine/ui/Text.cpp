/*
 * Shows text in a widget by way of an engine label, once with a system font and once with a bitmap
 * font. The label is not a child node: the widget retains it, hands it colour and opacity when
 * drawing, and releases it at the end. Setters store the value in the widget first and pass it on
 * if a label exists, so a label built later starts from the stored values. Changes that can alter
 * the layout end by fitting the widget's box to the label.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/render/Label.h"

namespace engine::ui {

namespace {

// Draws a widget's label over the widget's box with the widget's displayed colour and opacity.
void drawLabel(engine::Label* label, const Node* owner, Renderer* renderer,
               const AffineTransform& nodeToWorld) {
  if (!label) return;
  // Being outside the node tree, the label gets no colour or opacity from a parent, so both are
  // handed over at each draw.
  label->updateDisplayedColor(owner->getDisplayedColor());
  label->updateDisplayedOpacity(owner->getDisplayedOpacity());
  label->visit(renderer, nodeToWorld);
}

// The label sits at the widget's origin, so the widget's box is the label's box.
void placeLabel(engine::Label* label) {
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(Vec2(0, 0));
}

}  // namespace

// --- Text ---

Text::Text() = default;

Text::~Text() {
  if (label_) label_->release();
}

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
  Text* widget = create();
  if (!widget) return nullptr;
  widget->setFontName(font);
  widget->setFontSize(fontSize);
  widget->setString(text);
  return widget;
}

bool Text::init() {
  if (!Widget::init()) return false;
  ignoreSize_ = true;
  rebuild();
  return true;
}

// Makes a new label from all the stored fields. The old one is released first, and label_ then
// takes the result even when it is null, so no pointer to the released label stays behind.
void Text::rebuild() {
  if (label_) label_->release();
  label_ = engine::Label::createWithSystemFont(text_, fontName_, fontSize_, Size(wrapWidth_, 0), alignment_);
  if (!label_) {
    logWarn("ui", "text '%s': no font '%s' to draw with", name_.c_str(), fontName_.c_str());
    // Without a label the box shrinks to nothing, but the text and settings stay, and a change to
    // another font name tries again.
    adaptContentSize(Size());
    return;
  }
  // This reference keeps the label alive between draws, and the destructor or the next rebuild()
  // gives it back.
  label_->retain();
  label_->setTextColor(textColor_);
  placeLabel(label_);
  fitSize();
}

// Uses adaptContentSize(), since setContentSize() would clear ignoreSize_.
void Text::fitSize() { adaptContentSize(label_ ? label_->getContentSize() : Size()); }

void Text::setString(const std::string& text) {
  text_ = text;
  if (label_) label_->setString(text);
  fitSize();
}

const std::string& Text::getString() const { return text_; }

void Text::setFontName(const std::string& font) {
  // A system font change needs a whole new label, so setting the same name again is skipped.
  if (font == fontName_) return;
  fontName_ = font;
  rebuild();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  if (label_) label_->setSystemFontSize(size);
  fitSize();
}

void Text::setTextColor(const Color4B& color) {
  textColor_ = color;
  if (label_) label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(engine::TextHAlignment alignment) {
  alignment_ = alignment;
  if (label_) label_->setAlignment(alignment);
  fitSize();
}

engine::TextHAlignment Text::getTextHorizontalAlignment() const { return alignment_; }

void Text::setTextAreaWidth(float width) {
  // Zero and negative widths are both stored as 0, so the label is not handed a negative one.
  wrapWidth_ = width > 0 ? width : 0;
  if (label_) label_->setMaxLineWidth(wrapWidth_);
  fitSize();
}

void Text::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  drawLabel(label_, this, renderer, nodeToWorld);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
  auto* text = dynamic_cast<const Text*>(model);
  if (!text) return;
  // Fields are written directly and followed by one rebuild, instead of having each setter update
  // and measure a label about to be replaced.
  text_ = text->text_;
  fontName_ = text->fontName_;
  fontSize_ = text->fontSize_;
  textColor_ = text->textColor_;
  alignment_ = text->alignment_;
  wrapWidth_ = text->wrapWidth_;
  rebuild();
}

// --- TextBMFont ---

TextBMFont::TextBMFont() = default;

TextBMFont::~TextBMFont() {
  if (label_) label_->release();
}

TextBMFont* TextBMFont::create() { return createAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
  TextBMFont* widget = create();
  if (!widget) return nullptr;
  // With the text set first, the label is created with it already in place.
  widget->setString(text);
  widget->setFntFile(fntFile);
  return widget;
}

bool TextBMFont::init() {
  if (!Widget::init()) return false;
  // No label is made here; until setFntFile() succeeds the widget draws nothing and its fitted
  // size is zero.
  ignoreSize_ = true;
  return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
  if (fntFile.empty()) return;
  if (label_) {
    // A file that fails to load leaves the name of the last good one in fntFile_, which is also
    // what a clone loads.
    if (label_->setBMFontFilePath(fntFile)) fntFile_ = fntFile;
  } else if ((label_ = engine::Label::createWithBMFont(fntFile, text_, alignment_))) {
    label_->retain();
    placeLabel(label_);
    fntFile_ = fntFile;
  }
  fitSize();
}

void TextBMFont::setString(const std::string& text) {
  text_ = text;
  if (label_) label_->setString(text);
  fitSize();
}

void TextBMFont::setTextHorizontalAlignment(engine::TextHAlignment alignment) {
  alignment_ = alignment;
  if (label_) label_->setAlignment(alignment);
  fitSize();
}

void TextBMFont::fitSize() { adaptContentSize(label_ ? label_->getContentSize() : Size()); }

void TextBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  drawLabel(label_, this, renderer, nodeToWorld);
}

Widget* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(const Widget* model) {
  auto* text = dynamic_cast<const TextBMFont*>(model);
  if (!text) return;
  // A fresh clone has no label yet, so alignment and text wait in the fields until setFntFile()
  // builds the label from them.
  alignment_ = text->alignment_;
  setString(text->text_);
  setFntFile(text->fntFile_);
}

}  // namespace engine::ui
