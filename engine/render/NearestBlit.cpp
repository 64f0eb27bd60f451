#include "NearestBlit.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// a * b / 255, rounded as pixman rounds.
inline std::uint32_t mulUn8(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 0x80;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xff; }

}  // namespace

void blitNearest(const BlitSource& source, const pixman_transform& map, const BlitTarget& target, int x0, int y0,
                 int x1, int y1, const Color4B& color, bool additive) {
  // The colour as the solid mask it stood for: straight channels times alpha, cut down, alpha as it is.
  // By byte from the lowest (24 bits up: alpha), in the texels' order.
  const std::uint32_t alpha = color.a;
  std::uint32_t mask[4];
  const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  {
    // Both orders keep alpha on top and green in the middle; red and blue swap.
    const std::uint32_t low = source.redLow ? color.r : color.b, high = source.redLow ? color.b : color.r;
    mask[0] = low * alpha / 255, mask[1] = std::uint32_t(color.g) * alpha / 255, mask[2] = high * alpha / 255;
    mask[3] = alpha;
  }
  const pixman_fixed_t ux = map.matrix[0][0], uy = map.matrix[1][0];
  for (int y = y0; y < y1; ++y) {
    pixman_vector_t v{{pixman_int_to_fixed(x0) + pixman_fixed_1 / 2, pixman_int_to_fixed(y) + pixman_fixed_1 / 2,
                       pixman_fixed_1}};
    if (!pixman_transform_point_3d(&map, &v)) return;
    pixman_fixed_t tx = v.vector[0], ty = v.vector[1];
    auto* row = reinterpret_cast<std::uint32_t*>(target.bits + std::ptrdiff_t(y) * target.stride);
    for (int x = x0; x < x1; ++x, tx += ux, ty += uy) {
      const int u = pixman_fixed_to_int(tx - pixman_fixed_e), w = pixman_fixed_to_int(ty - pixman_fixed_e);
      if (u < 0 || w < 0 || u >= source.width || w >= source.height) continue;
      std::uint32_t s;
      std::memcpy(&s, source.bits + std::ptrdiff_t(w) * source.stride + std::ptrdiff_t(u) * 4, 4);
      if (!plain)
        s = mulUn8(channel(s, 0), mask[0]) | mulUn8(channel(s, 8), mask[1]) << 8 | mulUn8(channel(s, 16), mask[2]) << 16 |
            mulUn8(channel(s, 24), mask[3]) << 24;
      if (s == 0) continue;
      const std::uint32_t d = row[x];
      const std::uint32_t keep = additive ? 255 : 255 - channel(s, 24);
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t dc = channel(d, shift);
        out |= std::min<std::uint32_t>(255, channel(s, shift) + (additive ? dc : mulUn8(dc, keep))) << shift;
      }
      row[x] = out;
    }
  }
}

}  // namespace engine
