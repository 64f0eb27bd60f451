// Nearest sampling as pixman does it: each row's first pixel centre through the 16.16 map, then the map's
// first column added per pixel; a sample falls on texel floor(position - 1/65536).
#include "AffineBlend.h"

#include <pixman.h>

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

#if defined(__SSE2__)

// Four channels widened to 16 bits each.
inline __m128i widened(std::uint32_t pixel) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), _mm_setzero_si128());
}

// a * b / 255 rounded, channel by channel, as pixman's SSE2 code multiplies.
inline __m128i times(__m128i a, __m128i b) {
  const __m128i product = _mm_adds_epu16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(product, _mm_set1_epi16(0x101));
}

inline std::uint32_t narrowed(__m128i wide) {
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(wide, wide)));
}

// `dest` plus `texel` times `color`, or `texel` times `color` laid over `dest`; untinted (a white,
// unfaded `color`) the texel is taken as it is, as times 255 leaves it.
template <bool Untinted>
inline std::uint32_t blended(std::uint32_t dest, std::uint32_t texel, __m128i color, bool additive) {
  const __m128i src = Untinted ? widened(texel) : times(widened(texel), color);
  const __m128i d = _mm_cvtsi32_si128(int(dest));
  if (additive) return std::uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(src, src), d)));
  const __m128i keep = _mm_xor_si128(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_epi16(0xff));
  const __m128i kept = times(_mm_unpacklo_epi8(d, _mm_setzero_si128()), keep);
  return std::uint32_t(
      _mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(src, src), _mm_packus_epi16(kept, kept))));
}

using Colour = __m128i;
inline Colour colourOf(std::uint32_t color) { return widened(color); }

#else

// a * b / 255 rounded, as pixman multiplies two 8-bit channels.
inline std::uint32_t times(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 0x80;
  return (t + (t >> 8)) >> 8;
}

template <bool Untinted>
inline std::uint32_t blended(std::uint32_t dest, std::uint32_t texel, std::uint32_t color, bool additive) {
  std::uint32_t src = Untinted ? texel : 0;
  for (int shift = 0; shift < 32 && !Untinted; shift += 8)
    src |= times((texel >> shift) & 0xff, (color >> shift) & 0xff) << shift;
  const std::uint32_t keep = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t d = (dest >> shift) & 0xff;
    const std::uint32_t sum = ((src >> shift) & 0xff) + (additive ? d : times(d, keep));
    out |= (sum > 255 ? 255 : sum) << shift;
  }
  return out;
}

using Colour = std::uint32_t;
inline Colour colourOf(std::uint32_t color) { return color; }

#endif

template <bool Untinted>
void blendRows(const AffineSource& source, const pixman_transform& map, std::uint32_t color, bool additive,
               const AffineTarget& target) {
  const pixman_fixed_t stepX = map.matrix[0][0], stepY = map.matrix[1][0];
  const Colour colour = colourOf(color);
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
      if (texel == 0) continue;  // clear: adds nothing, covers nothing
      std::uint32_t* at = reinterpret_cast<std::uint32_t*>(row) + x;
      // An untinted solid texel laid over covers: the frame's pixel times 0 adds nothing.
      if (Untinted && !additive && texel >> 24 == 0xff)
        *at = texel;
      else
        *at = blended<Untinted>(*at, texel, colour, additive);
    }
  }
}

}  // namespace

void blendAffine(const AffineSource& source, const pixman_transform& map, std::uint32_t color, bool additive,
                 const AffineTarget& target) {
  if (color == 0xffffffffu)
    blendRows<true>(source, map, color, additive, target);
  else
    blendRows<false>(source, map, color, additive, target);
}

}  // namespace engine
