// Blends a picture sampled through an affine map, nearest texel, times a colour, into a frame's box: the
// same samples and products as pixman's nearest affine fetch and its OVER and ADD combiners, without
// their per-call set-up, which outweighs the pixels of a small turned piece.
#pragma once

#include <cstdint>

struct pixman_transform;

namespace engine {

struct AffineSource {
  const std::uint8_t* bits;  // premultiplied a8r8g8b8
  int stride;                // bytes a row
  int width, height;         // samples outside read as clear
};

struct AffineTarget {
  std::uint8_t* bits;  // the frame's pixels, premultiplied a8r8g8b8 (or x8r8g8b8)
  int stride;
  int x0, y0, x1, y1;  // the pixel box drawn, already inside the frame
};

// `map` takes frame pixel centres to source texels; `color` is premultiplied a8r8g8b8.
void blendAffine(const AffineSource& source, const pixman_transform& map, std::uint32_t color, bool additive,
                 const AffineTarget& target);

}  // namespace engine
