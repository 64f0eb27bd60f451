// Labels: bitmap-font glyph quads laid out per line, or one texture rendered by SDL_ttf.
#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "SystemFont.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/BMFont.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Text whose picture would pass this many pixels is refused: a broken layout could otherwise ask for
// gigabytes (very long text wrapped at a tiny width in a huge font).
constexpr double kMaxTextPixels = 4096.0 * 4096.0;

// A cheap upper estimate of the wrapped text's picture, from its one-line size and line height.
bool fitsTextPicture(TTF_Font* font, const std::string& text, float wrapPixels) {
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return true;  // rendering reports it
  // The measured width is that of the whole text on one line. With width 1000, a wrap of 300 and
  // no new lines, lines become 1 + ceil(3.33) = 5 and the picture counts as 300 wide; at a line
  // skip of 40 that is 60000 pixels. Doubles keep huge products from overflowing.
  double lines = 1.0 + double(std::count(text.begin(), text.end(), '\n'));
  double pictureWidth = width;
  if (wrapPixels > 0) {
    lines += std::ceil(double(width) / std::max(1.0, double(wrapPixels)));
    pictureWidth = std::max(1.0, double(wrapPixels));
  }
  return pictureWidth * lines * double(std::max(1, TTF_FontLineSkip(font))) <= kMaxTextPixels;
}

// The share of a line's spare width that goes to its left: of 80 spare points, centred text is
// moved by 40, right-aligned by 80, left-aligned by 0.
float alignFactor(TextHAlignment a) {
  return a == TextHAlignment::CENTER ? 0.5f : a == TextHAlignment::RIGHT ? 1.0f : 0.0f;
}

// Width of a run of code points: advances plus kerning.
float measure(const BMFont& font, const std::u32string& run) {
  float pen = 0;
  char32_t previous = 0;
  for (char32_t cp : run) {
    const BMFontGlyph* glyph = font.getGlyph(cp);
    // A code point without a glyph takes no width and does not become `previous`, so its two
    // neighbours are kerned against each other. layoutBMFont walks its lines by the same rule;
    // change both together or the alignment drifts.
    if (!glyph) continue;
    if (previous) pen += font.getKerning(previous, cp);
    pen += glyph->xAdvance;
    previous = cp;
  }
  return pen;
}

// Breaks text at new lines, and at blanks (or anywhere, for a long word) past `maxWidth` when > 0.
std::vector<std::u32string> breakLines(const BMFont& font, const std::u32string& text, float maxWidth) {
  // Greedy: the current line is measured again after each code point. With advances of 10, no
  // kerning and a limit of 35, "aa bb" passes it at "aa b" (40), so "aa" is pushed and "b" starts
  // the next line.
  std::vector<std::u32string> lines;
  std::u32string current;
  // Set by a break for width and reset by a new line, so blanks typed at the start of the text or
  // right after a new line are kept.
  bool wrapped = false;
  for (char32_t cp : text) {
    if (cp == U'\n') {
      lines.push_back(current);
      current.clear();
      wrapped = false;
      continue;
    }
    if (cp == U' ' && current.empty() && wrapped) continue;  // no leading blank after a wrap
    current.push_back(cp);
    if (maxWidth <= 0 || measure(font, current) <= maxWidth) continue;
    wrapped = true;
    if (cp == U' ') {
      current.pop_back();
      lines.push_back(current);
      current.clear();
      continue;
    }
    // A blank at index 0 is no place to break, as it would leave an empty line. Without a usable
    // blank the word is cut before its newest code point; a lone code point wider than the limit
    // stays, so the loop cannot get stuck on it.
    size_t space = current.find_last_of(U' ');
    if (space != std::u32string::npos && space > 0) {
      lines.push_back(current.substr(0, space));
      current = current.substr(space + 1);
    } else if (current.size() > 1) {
      lines.push_back(current.substr(0, current.size() - 1));
      current = current.substr(current.size() - 1);
    }
  }
  // Pushed even when empty: empty text gives one empty line, and a new line at the end adds one
  // more.
  lines.push_back(current);
  return lines;
}

// Screen pixels per design point, as system-font text is rendered (at least 1, at most 4).
float pixelDensity(Renderer* renderer) {
  if (!renderer) return 1;
  // The root of the determinant is the mean scale of both axes: scales of 3 and 0.75 give
  // sqrt(2.25) = 1.5. A design shown at half size gives 0.5, which is raised to 1.
  AffineTransform t = renderer->getDesignToPixel();
  return std::min(4.0f, std::max(1.0f, std::sqrt(std::fabs(t.a * t.d - t.b * t.c))));
}

}  // namespace

Label::Label() = default;

Label::~Label() {
  for (Texture2D* page : pages_) page->release();
  assignRetained<Texture2D>(textTexture_, nullptr);
}

// Null when the font or one of its pages cannot be loaded. The label joins the autorelease pool
// only at the end, which is why the failure path may delete it directly. A negative line width
// becomes 0, meaning no wrapping.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth) {
  auto* label = new Label();
  if (!label->init() || !label->setBMFontFilePath(fntFile)) {
    delete label;
    return nullptr;
  }
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->hAlign_ = alignment;
  label->dimensions_.width = float(std::max(0, maxLineWidth));
  label->text_ = text;
  label->updateLayout();
  label->autorelease();
  return label;
}

// Null when no font file is found. The fields are written directly rather than through the
// setters, so the text is rendered once instead of once per setting.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  std::string path = resolveFontFile(font);
  if (path.empty()) {
    logError("render", "no font available for a label in '%s'", font.c_str());
    return nullptr;
  }
  auto* label = new Label();
  if (!label->init()) {
    delete label;
    return nullptr;
  }
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->fontName_ = font;
  label->fontPath_ = path;
  label->fontSize_ = fontSize;
  label->dimensions_ = dimensions;
  label->hAlign_ = hAlignment;
  label->vAlign_ = vAlignment;
  label->text_ = text;
  label->updateLayout();
  label->autorelease();
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

void Label::setString(const std::string& text) {
  // The same text is still laid out again when no texture came of it, so a render that failed
  // before gets another try.
  if (text == text_ && (bmFont_ || textTexture_ || text.empty())) return;  // counters set the same text often
  text_ = text;
  // A text set after the labels' language changed may need that language's font.
  if (!bmFont_ && !fontName_.empty()) fontPath_ = resolveFontFile(fontName_);
  updateLayout();
}

// All pages are loaded before any field changes, so on failure the label keeps its former font and
// pages.
bool Label::setBMFontFilePath(const std::string& fntFile) {
  std::shared_ptr<const BMFont> font = BMFont::load(fntFile);
  if (!font) return false;
  std::vector<Texture2D*> pages;
  for (const std::string& page : font->getPages()) {
    Texture2D* texture = page.empty() ? nullptr : TextureCache::getInstance()->addImage(page);
    if (!texture) {
      FileUtils* files = FileUtils::getInstance();
      logError("render", "bitmap font '%s': page '%s' cannot be loaded",
               files->nameInRoot(files->fullPathForFilename(fntFile)).c_str(), page.c_str());
      return false;
    }
    pages.push_back(texture);
  }
  // New pages are retained before the old ones are released: a page used by both fonts never drops
  // to zero references in between.
  for (Texture2D* page : pages) page->retain();
  for (Texture2D* page : pages_) page->release();
  pages_ = pages;
  bmFont_ = font;
  fntFile_ = fntFile;
  fontPath_.clear();
  assignRetained<Texture2D>(textTexture_, nullptr);
  updateLayout();
  return true;
}

void Label::setSystemFontName(const std::string& font) {
  if (bmFont_) return;
  fontName_ = font;
  fontPath_ = resolveFontFile(font);
  updateLayout();
}

void Label::setSystemFontSize(float size) {
  fontSize_ = size;
  updateLayout();
}

void Label::setAlignment(TextHAlignment alignment) {
  hAlign_ = alignment;
  updateLayout();
}

// Matters for system-font text, where draw() reads it; a bitmap font's first line starts at the
// top of the box whatever the value.
void Label::setVerticalAlignment(TextVAlignment alignment) {
  vAlign_ = alignment;
  updateLayout();
}

void Label::setMaxLineWidth(float width) {
  dimensions_.width = std::max(0.f, width);
  updateLayout();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
  updateLayout();
}

// Needs no new layout, because draw() multiplies the colour in.
void Label::setTextColor(const Color4B& color) { textColor_ = color; }

// Lists each missing code point once, in order of first appearance, and ignores new lines. When no
// font can be opened, every other code point of the text counts as missing.
std::u32string Label::missingGlyphs() const {
  // The glyph test needs a font open at some size; the size does not change the answer.
  TTF_Font* font =
      bmFont_ || text_.empty() ? nullptr : openFont(fontPath_, int(std::lround(std::max(1.f, fontSize_))));
  std::u32string missing;
  for (char32_t cp : utf8::decode(text_)) {
    if (cp == U'\n' || missing.find(cp) != std::u32string::npos) continue;
    const bool provided =
        bmFont_ ? bmFont_->getGlyph(cp) != nullptr : font && TTF_GlyphIsProvided32(font, Uint32(cp));
    if (!provided) missing += cp;
  }
  return missing;
}

void Label::updateLayout() {
  if (bmFont_) {
    layoutBMFont();
  } else {
    layoutSystemFont();
  }
}

void Label::layoutBMFont() {
  glyphs_.clear();
  const BMFont& font = *bmFont_;
  std::vector<std::u32string> lines = breakLines(font, utf8::decode(text_), dimensions_.width);
  float lineHeight = font.getLineHeight();
  // breakLines returns one line even for empty text, so the count is forced to 0 here; this also
  // keeps the loop below from running.
  lines_ = text_.empty() ? 0 : int(lines.size());
  std::vector<float> widths;
  float widest = 0;
  for (const auto& line : lines) {
    widths.push_back(measure(font, line));
    widest = std::max(widest, widths.back());
  }
  // A set width fixes the box, while a set height is only a minimum: three lines of 20 in a height
  // of 50 make it 60.
  float width = dimensions_.width > 0 ? dimensions_.width : widest;
  float height = std::max(float(lines_) * lineHeight, dimensions_.height);
  for (size_t l = 0; l < lines.size() && lines_ > 0; ++l) {
    float pen = (width - widths[l]) * alignFactor(hAlign_);
    // Y points up, so the first line hangs from the top of the box: at height 60 and line height
    // 20 the tops are 60, 40 and 20.
    float top = height - float(l) * lineHeight;
    char32_t previous = 0;
    for (char32_t cp : lines[l]) {
      const BMFontGlyph* glyph = font.getGlyph(cp);
      if (!glyph) continue;
      if (previous) pen += font.getKerning(previous, cp);
      previous = cp;
      LabelGlyph placed;
      placed.codePoint = cp;
      placed.texRect = glyph->rect;
      placed.page = glyph->page;
      placed.line = int(l);
      // yOffset counts down from the line's top, but a quad starts at its bottom edge: top 60,
      // offset 4 and glyph height 12 give a quad from 44 to 56.
      float glyphTop = top - glyph->yOffset;
      placed.quad = Rect(pen + glyph->xOffset, glyphTop - glyph->rect.size.height, glyph->rect.size.width,
                         glyph->rect.size.height);
      // A glyph with an empty rectangle gets no quad but still moves the pen.
      if (glyph->rect.size.width > 0 && glyph->rect.size.height > 0) glyphs_.push_back(placed);
      pen += glyph->xAdvance;
    }
  }
  setContentSize(Size(width, height));
}

void Label::layoutSystemFont() {
  glyphs_.clear();
  // Dropped first, so that blank text or a failed render leaves nothing old to draw.
  assignRetained<Texture2D>(textTexture_, nullptr);
  lines_ = 0;
  // Rendered at the screen's pixel density (never below one pixel per point) so text stays crisp.
  float scale = pixelDensity(Renderer::getCurrent());
  // Kept so that draw() can tell when the screen's density has moved away from that of this
  // picture.
  textScale_ = scale;
  TTF_Font* font = text_.empty() ? nullptr : openFont(fontPath_, int(std::lround(fontSize_ * scale)));
  SDL_Surface* rendered = nullptr;
  // In pixels, like the rendered font, and never negative since it is cast to unsigned below. At 0
  // SDL_ttf breaks only at new lines.
  const float wrapPixels = std::max(0.f, dimensions_.width * scale);
  if (font && !fitsTextPicture(font, text_, wrapPixels)) {
    logError("render", "text of %zu bytes at size %.0f is too large to draw; left blank", text_.size(),
             fontSize_);
    font = nullptr;
  }
  if (font) {
    // The alignment is a setting of the font itself, so it has to be made before the render call.
    TTF_SetFontWrappedAlign(font, hAlign_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                  : hAlign_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
    // Rendered in white, so that multiplying by the vertex colour in draw() gives exactly the
    // wanted tint.
    rendered = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                              Uint32(wrapPixels));
    if (!rendered) logError("render", "cannot render text \"%s\": %s", text_.c_str(), TTF_GetError());
  }
  SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  textSize_ = Size();
  if (rgba) {
    // A surface's rows may be padded (pitch larger than width times 4), so they are copied one by
    // one into a tightly packed buffer.
    std::vector<std::uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int row = 0; row < rgba->h; ++row) {
      SDL_memcpy(&pixels[size_t(row) * size_t(rgba->w) * 4],
                 static_cast<std::uint8_t*>(rgba->pixels) + size_t(row) * size_t(rgba->pitch),
                 size_t(rgba->w) * 4);
    }
    assignRetained(textTexture_, Texture2D::createWithPixels(pixels.data(), rgba->w, rgba->h));
    // Back from pixels to design points: a picture 270 pixels wide at density 1.5 is 180 points
    // wide.
    textSize_ = Size(float(rgba->w) / scale, float(rgba->h) / scale);
    int skip = std::max(1, TTF_FontLineSkip(font));
    // Counted from the picture's height, as SDL_ttf did the wrapping: 96 pixels at a line skip of
    // 32 are 3 lines.
    lines_ = std::max(1, int(std::lround(float(rgba->h) / float(skip))));
    SDL_FreeSurface(rgba);
  }
  // A set dimension wins over the text's own size, so text larger than the box reaches beyond it.
  setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                      dimensions_.height > 0 ? dimensions_.height : textSize_.height));
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!renderer) return;
  // The window went to another density (resize, fullscreen): render the text again to match.
  if (!bmFont_ && textTexture_ && std::fabs(pixelDensity(renderer) - textScale_) > 0.01f) layoutSystemFont();
  const Color3B& c = getDisplayedColor();
  // Each channel is a product scaled back to 0..255, with the fraction dropped: 200 * 128 / 255 =
  // 100.
  Color4B color(std::uint8_t(unsigned(c.r) * textColor_.r / 255),
                std::uint8_t(unsigned(c.g) * textColor_.g / 255),
                std::uint8_t(unsigned(c.b) * textColor_.b / 255),
                std::uint8_t(unsigned(getDisplayedOpacity()) * textColor_.a / 255));
  auto emit = [&](Texture2D* texture, const Rect& quad, const Rect& texRect) {
    const float tw = texture->getContentSize().width, th = texture->getContentSize().height;
    // Texture rows run downwards while node Y runs up, so the rectangle's smallest Y goes to the
    // quad's top corners. In a texture 256 wide, a glyph at x 64 and 32 wide spans 0.25 to 0.375.
    float l = texRect.getMinX() / tw, r = texRect.getMaxX() / tw;
    float t = texRect.getMinY() / th, b = texRect.getMaxY() / th;
    Vertex v[4] = {{nodeToWorld.apply(Vec2(quad.getMinX(), quad.getMinY())), color, Vec2(l, b)},
                   {nodeToWorld.apply(Vec2(quad.getMaxX(), quad.getMinY())), color, Vec2(r, b)},
                   {nodeToWorld.apply(Vec2(quad.getMaxX(), quad.getMaxY())), color, Vec2(r, t)},
                   {nodeToWorld.apply(Vec2(quad.getMinX(), quad.getMaxY())), color, Vec2(l, t)}};
    renderer->drawQuad(texture, BlendMode::Normal, v);
  };
  if (bmFont_) {
    for (const LabelGlyph& glyph : glyphs_) {
      // A glyph whose page index lies outside the loaded pages is skipped.
      if (size_t(glyph.page) < pages_.size()) emit(pages_[size_t(glyph.page)], glyph.quad, glyph.texRect);
    }
    return;
  }
  if (!textTexture_) return;
  const Size& content = getContentSize();
  float w = textSize_.width, h = textSize_.height;
  const float pw = textTexture_->getContentSize().width, ph = textTexture_->getContentSize().height;
  // The wrapped picture can be narrower than the box, so it is aligned as a whole here, besides
  // SDL_ttf aligning the lines inside it: 120 in a box of 200, right-aligned, starts at 80.
  float x = (content.width - w) * alignFactor(hAlign_);
  float y = vAlign_ == TextVAlignment::TOP      ? content.height - h
            : vAlign_ == TextVAlignment::CENTER ? (content.height - h) * 0.5f
                                                : 0.f;
  emit(textTexture_, Rect(x, y, w, h), Rect(0, 0, pw, ph));
}

}  // namespace engine
