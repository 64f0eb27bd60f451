/*
 * Shows a single picture that fills the widget's area, optionally stretched with cap insets.
 * Loading a picture resizes the widget to fit while ignoreSize_ is set and scale9_ is not. Drawing
 * and cloning pass through the one PictureRenderer.
 */
#include "engine/ui/ImageView.h"

#include "PictureRenderer.h"
#include "WidgetDrawing.h"

namespace engine::ui {

ImageView::ImageView() : picture_(std::make_unique<PictureRenderer>()) {}
ImageView::~ImageView() = default;

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
  ImageView* view = create();
  if (view) view->loadTexture(name, type);
  return view;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  ignoreSize_ = true;
  return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  if (name.empty()) return;
  // A failed load leaves the size alone, and so does scale-9 mode, where the size is chosen by the
  // caller.
  if (picture_->load(name, type) && ignoreSize_ && !scale9_) adaptContentSize(picture_->getSize());
}

Size ImageView::getPictureSize() const { return picture_->getSize(); }

void ImageView::setScale9Enabled(bool enabled) {
  scale9_ = enabled;
  // From here on a newly loaded picture is stretched to the present size.
  if (enabled) ignoreSize_ = false;
}

void ImageView::setCapInsets(const Rect& insets) { capInsets_ = insets; }

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  if (ignore && picture_->isLoaded()) adaptContentSize(picture_->getSize());
}

void ImageView::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  // Only bright_ is passed on for greying; unlike in Button, enabled_ is not consulted here.
  picture_->draw(renderer, nodeToWorld, Rect(0, 0, contentSize_.width, contentSize_.height),
                 displayedColor4B(this, !bright_), scale9_, capInsets_);
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
  auto* view = dynamic_cast<const ImageView*>(model);
  if (!view) return;
  // Copied directly and not through loadTexture, so no resizing happens here.
  picture_->copyFrom(*view->picture_);
  scale9_ = view->scale9_;
  capInsets_ = view->capInsets_;
}

}  // namespace engine::ui
