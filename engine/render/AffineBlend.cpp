// Nearest sampling as pixman does it: each row's first pixel centre through the 16.16 map, then the map's
// first column added per pixel; a sample falls on texel floor(position - 1/65536).
#include "AffineBlend.h"

#include <pixman.h>

#include <cstring>

namespace engine {

namespace {

// a * b / 255 rounded, as pixman multiplies two 8-bit channels.
inline std::uint32_t times(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 0x80;
  return (t + (t >> 8)) >> 8;
}

// Each channel of `pixel` times the same channel of `color`.
inline std::uint32_t tinted(std::uint32_t pixel, std::uint32_t color) {
  if (color == 0xffffffffu) return pixel;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= times((pixel >> shift) & 0xff, (color >> shift) & 0xff) << shift;
  return out;
}

inline std::uint32_t added(std::uint32_t dest, std::uint32_t src) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((dest >> shift) & 0xff) + ((src >> shift) & 0xff);
    out |= (sum > 255 ? 255 : sum) << shift;
  }
  return out;
}

inline std::uint32_t over(std::uint32_t dest, std::uint32_t src) {
  const std::uint32_t keep = 255 - (src >> 24);
  if (keep == 0) return src;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((src >> shift) & 0xff) + times((dest >> shift) & 0xff, keep);
    out |= (sum > 255 ? 255 : sum) << shift;
  }
  return out;
}

}  // namespace

void blendAffine(const AffineSource& source, const pixman_transform& map, std::uint32_t color, bool additive,
                 const AffineTarget& target) {
  const pixman_fixed_t stepX = map.matrix[0][0], stepY = map.matrix[1][0];
  for (int y = target.y0; y < target.y1; ++y) {
    pixman_vector_t centre{{pixman_int_to_fixed(target.x0) + pixman_fixed_1 / 2,
                            pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
    if (!pixman_transform_point_3d(&map, &centre)) continue;  // off pixman's range: pixman leaves it too
    pixman_fixed_t u = centre.vector[0] - pixman_fixed_e, v = centre.vector[1] - pixman_fixed_e;
    std::uint8_t* row = target.bits + std::ptrdiff_t(y) * target.stride;
    for (int x = target.x0; x < target.x1; ++x, u += stepX, v += stepY) {
      const int tu = pixman_fixed_to_int(u), tv = pixman_fixed_to_int(v);
      if (tu < 0 || tv < 0 || tu >= source.width || tv >= source.height) continue;
      std::uint32_t texel;
      std::memcpy(&texel, source.bits + std::ptrdiff_t(tv) * source.stride + std::ptrdiff_t(tu) * 4, 4);
      if (texel == 0) continue;
      const std::uint32_t src = tinted(texel, color);
      std::uint32_t* at = reinterpret_cast<std::uint32_t*>(row) + x;
      *at = additive ? added(*at, src) : over(*at, src);
    }
  }
}

}  // namespace engine
