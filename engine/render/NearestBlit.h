// Small pictures drawn straight into a 32-bit frame, without a pixman image per draw: nearest samples
// through the same 16.16 map pixman steps along a row, then OVER or ADD, rounded as pixman rounds.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

struct pixman_transform;

namespace engine {

// Premultiplied texels in the frame's channel order, alpha in the top byte; samples outside read as clear.
struct BlitSource {
  const std::uint8_t* bits;
  int stride;  // bytes
  int width, height;
  bool redLow;  // a8b8g8r8 (red in the low byte), else a8r8g8b8
};

struct BlitTarget {
  std::uint8_t* bits;
  int stride;  // bytes
};

// Draws the pixels x0 <= x < x1, y0 <= y < y1 (already clipped): each takes the texel `map` sends its
// centre to, times `color` (straight, not premultiplied), added when `additive`, else OVER.
void blitNearest(const BlitSource& source, const pixman_transform& map, const BlitTarget& target, int x0, int y0,
                 int x1, int y1, const Color4B& color, bool additive);

}  // namespace engine
