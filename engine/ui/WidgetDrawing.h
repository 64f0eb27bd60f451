// Small drawing helpers shared by the widgets.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine::ui {

// Scales by `zoom` about the centre of a box of `size` (the pressed look of buttons).
inline AffineTransform zoomAboutCentre(const Size& size, float zoom) {
  AffineTransform t;
  t.a = zoom;
  t.d = zoom;
  t.tx = size.width * 0.5f * (1 - zoom);
  t.ty = size.height * 0.5f * (1 - zoom);
  return t;
}

// The node's displayed colour and opacity; darkened for the disabled look without its own picture.
inline Color4B displayedColor4B(const Node* node, bool greyed) {
  Color3B c = node->getDisplayedColor();
  if (greyed)
    c = Color3B(std::uint8_t(c.r * 166 / 255), std::uint8_t(c.g * 166 / 255), std::uint8_t(c.b * 166 / 255));
  return Color4B(c, node->getDisplayedOpacity());
}

}  // namespace engine::ui
