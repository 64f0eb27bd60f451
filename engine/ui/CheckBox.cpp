/*
 * Draws a two-state box from up to three pictures and flips its state when a touch is released on
 * it. The load calls fill the picture renderers and, while ignoreSize_ is set, give the box its
 * size: the background's when that loads, else the cross's. releaseUpEvent changes selected_ and
 * reports it to the callback, and draw reads selected_ together with the highlight state to choose
 * what to show.
 */
#include "engine/ui/CheckBox.h"

#include "PictureRenderer.h"
#include "WidgetDrawing.h"

namespace engine::ui {

CheckBox::CheckBox()
    : background_(std::make_unique<PictureRenderer>()),
      backgroundSelected_(std::make_unique<PictureRenderer>()),
      cross_(std::make_unique<PictureRenderer>()) {}

CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
  return create(background, "", cross, type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, TextureResType type) {
  CheckBox* box = create();
  if (!box) return nullptr;
  box->loadTextureBackGround(background, type);
  box->loadTextureBackGroundSelected(backgroundSelected, type);
  box->loadTextureFrontCross(cross, type);
  return box;
}

bool CheckBox::init() {
  if (!Widget::init()) return false;
  ignoreSize_ = true;
  setTouchEnabled(true);
  return true;
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
  if (name.empty()) return;
  // An empty name returns above and leaves picture and size as they were; a failed load leaves the
  // size alone too.
  if (background_->load(name, type) && ignoreSize_) adaptContentSize(background_->getSize());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
  if (!name.empty()) backgroundSelected_->load(name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
  if (name.empty()) return;
  // A box made of a cross alone takes the cross's size.
  if (cross_->load(name, type) && ignoreSize_ && !background_->isLoaded())
    adaptContentSize(cross_->getSize());
}

void CheckBox::setSelected(bool selected) { selected_ = selected; }

void CheckBox::releaseUpEvent() {
  // The new state is in place before any handler runs, so a handler may set it again.
  selected_ = !selected_;
  if (callback_) {
    // The call goes through a copy, so a handler that replaces callback_ does not destroy the
    // function object it is running in.
    Callback callback = callback_;
    callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
  }
  Widget::releaseUpEvent();
}

void CheckBox::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  // The zoom lives in the draw transform alone: a zoomScale_ of 0.1 draws a pressed box at 1.1
  // times its size, while contentSize_ stays the same.
  bool zoomed = highlighted_ && zoomScale_ != 0;
  AffineTransform toWorld =
      zoomed ? zoomAboutCentre(contentSize_, 1 + zoomScale_).concat(nodeToWorld) : nodeToWorld;
  Color4B color = displayedColor4B(this, !enabled_ || !bright_);
  Rect box(0, 0, contentSize_.width, contentSize_.height);
  // Without a loaded pressed picture the plain background stays in use, so the box does not vanish
  // while touched.
  const PictureRenderer* back =
      highlighted_ && backgroundSelected_->isLoaded() ? backgroundSelected_.get() : background_.get();
  back->draw(renderer, toWorld, box, color, false, Rect());
  if (selected_) cross_->draw(renderer, toWorld, box, color, false, Rect());
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget* model) {
  // A model of another type copies nothing.
  auto* box = dynamic_cast<const CheckBox*>(model);
  if (!box) return;
  background_->copyFrom(*box->background_);
  backgroundSelected_->copyFrom(*box->backgroundSelected_);
  cross_->copyFrom(*box->cross_);
  selected_ = box->selected_;
  zoomScale_ = box->zoomScale_;
}

}  // namespace engine::ui
