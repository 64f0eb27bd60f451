// A solid colour layer.
#include "engine/render/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
  Size size = Director::getInstance()->getWinSize();
  // Falls back to a fixed size while the window reports none, so the layer is never created empty
  // here.
  if (size.width <= 0 || size.height <= 0) size = Size(750, 1334);
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  // The colour is split into node colour and opacity, so later tints and fades act on the layer as
  // on other nodes.
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!renderer) return;
  // Uses the displayed values rather than those given at creation.
  Color4B color(getDisplayedColor(), getDisplayedOpacity());
  const Size& size = getContentSize();
  // Corners go bottom left, bottom right, top right, top left, the order drawQuad() expects. With
  // no texture the quad is a plain fill, so the texture coordinates stay at their default.
  Vertex quad[4] = {{nodeToWorld.apply(Vec2(0, 0)), color, Vec2()},
                    {nodeToWorld.apply(Vec2(size.width, 0)), color, Vec2()},
                    {nodeToWorld.apply(Vec2(size.width, size.height)), color, Vec2()},
                    {nodeToWorld.apply(Vec2(0, size.height)), color, Vec2()}};
  renderer->drawQuad(nullptr, BlendMode::Normal, quad);
}

}  // namespace engine
