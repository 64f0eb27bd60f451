/*
 * Adds a background and optional clipping to a plain widget. visit wraps the widget's own
 * traversal in a clip rectangle when clipping is on, and draw paints the solid colour first and
 * the image over it, both stretched over the content box. Colour and image are independent, so a
 * layout can show either, both or neither.
 */
#include "engine/ui/Layout.h"

#include "PictureRenderer.h"
#include "WidgetDrawing.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Layout::Layout() : bgImage_(std::make_unique<PictureRenderer>()) {}
Layout::~Layout() = default;

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint(Vec2(0, 0));
  return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
  bgColor_ = color;
  // Setting a colour also turns the fill on; draw ignores bgColor_ under other colour types.
  colorType_ = BackGroundColorType::SOLID;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
  if (name.empty()) {
    bgImage_->clear();
    return;
  }
  bgImage_->load(name, type);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) { bgScale9_ = enabled; }
void Layout::setBackGroundImageCapInsets(const Rect& insets) { bgCapInsets_ = insets; }
bool Layout::hasBackGroundImage() const { return bgImage_->isLoaded(); }
Size Layout::getBackGroundImageSize() const { return bgImage_->getSize(); }

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  // A hidden layout goes straight to the base class, so no clip rectangle is pushed for it.
  if (!clipping_ || !visible_) {
    Widget::visit(renderer, parentToWorld);
    return;
  }
  AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
  // The push must come before the base visit and the pop after it, so that the clip covers this
  // node's drawing and its children's, and siblings drawn later are not cut.
  renderer->pushClipRect(nodeToWorld.apply(Rect(0, 0, contentSize_.width, contentSize_.height)));
  Widget::visit(renderer, parentToWorld);
  renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  Rect box(0, 0, contentSize_.width, contentSize_.height);
  if (colorType_ == BackGroundColorType::SOLID && bgOpacity_ > 0 && box.size.width > 0 &&
      box.size.height > 0) {
    Color3B tint = getDisplayedColor();
    // Each channel is scaled by the tint out of 255, rounding down: a background of 200 under a
    // tint of 128 gives 25600 / 255 = 100. The products are computed as int, so they do not wrap
    // at 8 bits before the division.
    Color4B color(std::uint8_t(bgColor_.r * tint.r / 255), std::uint8_t(bgColor_.g * tint.g / 255),
                  std::uint8_t(bgColor_.b * tint.b / 255),
                  std::uint8_t(bgOpacity_ * getDisplayedOpacity() / 255));
    // The corners run around the edge of the box, starting at the origin, and each is transformed
    // on its own, so a rotated layout gets a rotated fill.
    const Vec2 corners[4] = {
        {0, 0}, {box.size.width, 0}, {box.size.width, box.size.height}, {0, box.size.height}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i].position = nodeToWorld.apply(corners[i]);
      quad[i].color = color;
    }
    renderer->drawQuad(nullptr, BlendMode::Normal, quad);
  }
  bgImage_->draw(renderer, nodeToWorld, box, displayedColor4B(this, false), bgScale9_, bgCapInsets_);
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* model) {
  auto* layout = dynamic_cast<const Layout*>(model);
  if (!layout) return;
  colorType_ = layout->colorType_;
  bgColor_ = layout->bgColor_;
  bgOpacity_ = layout->bgOpacity_;
  bgImage_->copyFrom(*layout->bgImage_);
  bgScale9_ = layout->bgScale9_;
  bgCapInsets_ = layout->bgCapInsets_;
}

}  // namespace engine::ui
