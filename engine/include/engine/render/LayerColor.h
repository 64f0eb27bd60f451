// A layer filled with one colour (full screen unless resized), e.g. a popup's dark mask.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // A layer of the design size (from the director's view, else 750 x 1334) in `color`. Autoreleased.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  LayerColor() = default;
};

}  // namespace engine
