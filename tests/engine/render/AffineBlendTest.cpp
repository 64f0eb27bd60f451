// Our loop for small turned pieces must put down exactly what pixman's transformed composite does.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AffineBlend.h"

namespace {

// Each case draws one small picture, turned, scaled and coloured, over two equal copies of a
// backdrop: once through pixman and once through blendAffine. Both sides get the same fixed-point
// matrix and the same texels, so a differing pixel can only come from sampling or blending. The
// comparison is exact, with no tolerance, and a second count makes sure that the case drew
// something.
constexpr int kFrame = 48, kPicture = 13;

// A larger scale draws a smaller picture, since it counts texels per pixel: at 1.7 the 13 texels
// span about 7.6 pixels, at 0.45 about 29.
struct Case {
  const char* name;
  double turn, scale;       // degrees, texels per pixel
  double centreX, centreY;  // where the picture's centre lands in the frame
  std::uint8_t r, g, b, a;  // the draw's colour, before premultiplying
  bool additive;
};

// A premultiplied picture with clear, see-through and solid texels.
std::vector<std::uint32_t> picture() {
  // Colour must not exceed alpha in premultiplied texels, so each channel is a fraction of a: i =
  // 1 gives a = 37, r = 3, g = 9, b = 18.
  std::vector<std::uint32_t> texels(kPicture * kPicture);
  for (int i = 0; i < kPicture * kPicture; ++i) {
    const std::uint32_t a = i % 7 == 0 ? 0 : i % 3 == 0 ? 255 : std::uint32_t(i * 37 % 256);
    const std::uint32_t r = a * std::uint32_t(i % 11) / 10, g = a * std::uint32_t(i % 5) / 4, b = a / 2;
    texels[size_t(i)] = a << 24 | r << 16 | g << 8 | b;
  }
  return texels;
}

// A busy background, so that every blend of source and destination is exercised.
std::vector<std::uint32_t> background() {
  std::vector<std::uint32_t> pixels(kFrame * kFrame);
  for (int i = 0; i < kFrame * kFrame; ++i) {
    // Alpha runs from 56 to 255, so the backdrop is never fully clear.
    const std::uint32_t a = 255 - std::uint32_t(i * 13 % 200);
    pixels[size_t(i)] =
        a << 24 | (a * std::uint32_t(i % 9) / 8) << 16 | (a / 3) << 8 | (a * std::uint32_t(i % 4) / 3);
  }
  return pixels;
}

// Pixman wants the map from destination to source, so this goes from frame pixels to texels. The
// translation sends (centreX, centreY) to the picture's middle, (6.5, 6.5).
pixman_transform_t frameToPicture(const Case& c) {
  const double turn = c.turn * M_PI / 180, cosT = std::cos(turn) * c.scale, sinT = std::sin(turn) * c.scale;
  pixman_f_transform_t map{};
  map.m[0][0] = cosT, map.m[0][1] = sinT;
  map.m[1][0] = -sinT, map.m[1][1] = cosT;
  map.m[0][2] = kPicture / 2.0 - cosT * c.centreX - sinT * c.centreY;
  map.m[1][2] = kPicture / 2.0 + sinT * c.centreX - cosT * c.centreY;
  map.m[2][2] = 1;
  pixman_transform_t fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &map);
  return fixed;
}

TEST(AffineBlendTest, PutsDownWhatPixmansTransformedCompositeDoes) {
  // In the quarter turn about (24, 24), the pixel centre (24.5, 24.5) lands on texel position (7,
  // 6), a corner between texels, so the way ties are rounded shows.
  const Case cases[] = {
      {"turned, untinted", 33, 1.0, 24, 24, 255, 255, 255, 255, false},
      {"turned and shrunk, faded", 71, 1.7, 20, 26, 255, 255, 255, 120, false},
      {"turned and grown, tinted", 200, 0.45, 24, 22, 250, 160, 50, 255, false},
      {"tinted and faded", 305, 0.8, 25, 25, 90, 200, 255, 70, false},
      {"additive, tinted and faded", 17, 0.6, 23, 24, 255, 150, 40, 230, true},
      {"additive, untinted", 128, 1.2, 24, 25, 255, 255, 255, 255, true},
      {"a quarter turn, samples on texel edges", 90, 1.0, 24, 24, 255, 255, 255, 255, false},
      {"half a turn at half size, samples on texel edges", 180, 0.5, 24, 24, 255, 255, 255, 255, true},
      {"past the top left corner", 45, 0.5, 2, 3, 200, 255, 255, 255, false},
      {"past the bottom right corner, additive", 260, 0.5, 46, 45, 255, 255, 255, 180, true},
  };
  std::vector<std::uint32_t> texels = picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> ours = background(), theirs = background();
    const pixman_transform_t map = frameToPicture(c);
    // Premultiplying rounds down: 90 at alpha 70 becomes 24.
    const std::uint32_t pr = c.r * c.a / 255u, pg = c.g * c.a / 255u, pb = c.b * c.a / 255u;

    pixman_image_t* frame =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrame, kFrame, theirs.data(), kFrame * 4);
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kPicture, kPicture, texels.data(), kPicture * 4);
    pixman_image_set_transform(source, &map);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Multiplying by 257 widens 8 bits to 16 exactly, taking 255 to 65535.
    pixman_color_t wide{std::uint16_t(pr * 257), std::uint16_t(pg * 257), std::uint16_t(pb * 257),
                        std::uint16_t(c.a * 257)};
    pixman_image_t* tint = pixman_image_create_solid_fill(&wide);
    // Without this the mask would scale the source by its alpha alone and the tint would be lost.
    pixman_image_set_component_alpha(tint, 1);
    if (c.additive) {
      pixman_image_composite32(PIXMAN_OP_ADD, source, tint, frame, 0, 0, 0, 0, 0, 0, kFrame, kFrame);
    } else {
      // A tinted normal draw is the picture times the colour, then laid over the frame.
      pixman_image_t* coloured = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrame, kFrame, nullptr, 0);
      // Pixels outside the picture come out clear here, so the OVER step leaves the frame
      // unchanged there.
      pixman_image_composite32(PIXMAN_OP_SRC, source, tint, coloured, 0, 0, 0, 0, 0, 0, kFrame, kFrame);
      pixman_image_composite32(PIXMAN_OP_OVER, coloured, nullptr, frame, 0, 0, 0, 0, 0, 0, kFrame, kFrame);
      pixman_image_unref(coloured);
    }
    pixman_image_unref(tint);
    pixman_image_unref(source);
    pixman_image_unref(frame);

    engine::blendAffine(
        engine::AffineSource{reinterpret_cast<const std::uint8_t*>(texels.data()), kPicture * 4, kPicture,
                             kPicture},
        map, c.a << 24 | pr << 16 | pg << 8 | pb, c.additive,
        engine::AffineTarget{reinterpret_cast<std::uint8_t*>(ours.data()), kFrame * 4, 0, 0, kFrame, kFrame});
    int changed = 0, differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      // Counted against a fresh backdrop, because two sides that both drew nothing would also
      // agree.
      changed += theirs[i] != background()[i];
      differ += ours[i] != theirs[i];
    }
    EXPECT_GT(changed, 20) << "the case must draw something";
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
