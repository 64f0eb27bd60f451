/*
 * Draws a touchable button from up to three pictures (normal, pressed and disabled) with an
 * optional title centred on top. Loading the normal picture sets the button's size unless that is
 * switched off, and a size change moves the title back to the centre. On each draw the state flags
 * choose the picture, a possible zoom and a grey tint, and the title is drawn with the same
 * transform. The title label is created only when text is first set, so font, size and colour are
 * kept in fields until then and passed on directly afterwards.
 */
#include "engine/ui/Button.h"

#include "PictureRenderer.h"
#include "WidgetDrawing.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"

namespace engine::ui {

// All three renderers exist from the start, loaded or not, so the other methods use them without
// null checks.
Button::Button()
    : normal_(std::make_unique<PictureRenderer>()),
      pressed_(std::make_unique<PictureRenderer>()),
      disabled_(std::make_unique<PictureRenderer>()) {}

// Gives back the reference taken in ensureTitle.
Button::~Button() {
  if (title_) title_->release();
}

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  Button* button = create();
  if (button) button->loadTextures(normal, pressed, disabled, type);
  return button;
}

bool Button::init() {
  if (!Widget::init()) return false;
  ignoreSize_ = true;
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

// Only the normal picture sets the button's size; the pressed and disabled ones are drawn into
// that same size. An empty name leaves the current picture in place.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  if (name.empty()) return;
  if (normal_->load(name, type) && ignoreSize_) adaptContentSize(normal_->getSize());
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  if (!name.empty()) pressed_->load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  if (!name.empty()) disabled_->load(name, type);
}

// Switching the adaptation on takes effect at once if there is a picture to measure.
void Button::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  if (ignore && normal_->isLoaded()) adaptContentSize(normal_->getSize());
}

// Call this before loading to keep a size set by hand: loadTextureNormal no longer adapts
// afterwards. Switching it off does not bring the adaptation back; that takes
// ignoreContentAdaptWithSize(true).
void Button::setScale9Enabled(bool enabled) {
  scale9_ = enabled;
  // A stretched button keeps the size it has now.
  if (enabled) ignoreSize_ = false;
}

void Button::setCapInsets(const Rect& insets) { capInsets_ = insets; }

// If no label can be made, title_ stays null and the next setTitleText tries again.
void Button::ensureTitle() {
  if (title_) return;
  title_ = engine::Label::createWithSystemFont("", titleFont_, titleFontSize_);
  if (!title_) {
    logWarn("ui", "button '%s': no font for its title", name_.c_str());
    return;
  }
  title_->retain();
  title_->setColor(titleColor_);
  // The label missed the size changes made before it existed, so it is placed now.
  applyLayout();
}

void Button::setTitleText(const std::string& text) {
  ensureTitle();
  if (title_) title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
  titleFont_ = font;
  if (title_) title_->setSystemFontName(font);
}

void Button::setTitleFontSize(float size) {
  titleFontSize_ = size;
  if (title_) title_->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  if (title_) title_->setColor(color);
}

engine::Label* Button::getTitleRenderer() const { return title_; }

void Button::onSizeChanged() { applyLayout(); }

// The anchor is the label's middle, so text of any length stays centred: a 120x40 button puts it
// at (60, 20).
void Button::applyLayout() {
  if (title_) {
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    title_->setPosition(Vec2(contentSize_.width / 2, contentSize_.height / 2));
  }
}

// Disabled or not bright comes before pressed. A state without its own picture falls back to the
// normal one, which is returned even when it is not loaded.
PictureRenderer* Button::currentPicture() const {
  if (!enabled_ || !bright_) return disabled_->isLoaded() ? disabled_.get() : normal_.get();
  if (highlighted_ && pressed_->isLoaded()) return pressed_.get();
  return normal_.get();
}

// The zoom applies to this drawing only and leaves contentSize_ alone: a zoomScale_ of 0.1 draws
// at 1.1 times the size around the centre, and the node's own transform follows.
void Button::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  bool zoomed = highlighted_ && pressedActionEnabled_ && zoomScale_ != 0;
  AffineTransform toWorld =
      zoomed ? zoomAboutCentre(contentSize_, 1 + zoomScale_).concat(nodeToWorld) : nodeToWorld;
  PictureRenderer* picture = currentPicture();
  // Grey stands in for a missing disabled picture; a loaded one is drawn in its normal colours.
  bool greyed = (!enabled_ || !bright_) && !disabled_->isLoaded();
  Color4B color = displayedColor4B(this, greyed);
  picture->draw(renderer, toWorld, Rect(0, 0, contentSize_.width, contentSize_.height), color, scale9_,
                capInsets_);
  if (title_) {
    // The button visits its title itself, so it first passes on its own displayed colour and
    // opacity; a faded button fades its text too.
    title_->updateDisplayedColor(displayedColor_);
    title_->updateDisplayedOpacity(displayedOpacity_);
    title_->visit(renderer, toWorld);
  }
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
  auto* button = dynamic_cast<const Button*>(model);
  if (!button) return;
  normal_->copyFrom(*button->normal_);
  pressed_->copyFrom(*button->pressed_);
  disabled_->copyFrom(*button->disabled_);
  scale9_ = button->scale9_;
  capInsets_ = button->capInsets_;
  zoomScale_ = button->zoomScale_;
  pressedActionEnabled_ = button->pressedActionEnabled_;
  titleFont_ = button->titleFont_;
  titleFontSize_ = button->titleFontSize_;
  titleColor_ = button->titleColor_;
  // Comes last, because creating the title uses the font, size and colour copied above. A model
  // without a title creates none here.
  if (button->title_) setTitleText(button->title_->getString());
}

}  // namespace engine::ui
