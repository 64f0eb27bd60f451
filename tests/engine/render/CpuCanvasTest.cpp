// The compositor over a frame whose surface is made again on the same pixels, as a window's is, and
// pictures drawn from their copies at drawn size by bands, cut by the clip and the frame's edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CpuCanvas.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace {

TEST(CpuCanvasTest, ClearsAFrameMadeAgainOnTheSamePixels) {
  std::vector<std::uint32_t> pixels(16 * 16);
  auto surface = [&pixels] {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 16, 16, 32, 16 * 4, SDL_PIXELFORMAT_XRGB8888);
  };
  SDL_Surface* first = surface();
  ASSERT_NE(first, nullptr) << SDL_GetError();
  engine::CpuCanvas canvas(first);
  ASSERT_TRUE(canvas.isUsable());
  // The old surface goes (and with it its pixel format, whose memory is then written over by whatever
  // the program allocates next), a new one takes the same pixels.
  SDL_FreeSurface(first);
  std::vector<std::vector<std::uint8_t>> overwritten;
  for (int i = 0; i < 64; ++i) overwritten.emplace_back(sizeof(SDL_PixelFormat), std::uint8_t(0xff));
  SDL_Surface* second = surface();
  ASSERT_NE(second, nullptr) << SDL_GetError();
  canvas.setFrame(second);
  EXPECT_TRUE(canvas.clear(engine::Color4B(10, 20, 30, 255)));
  for (std::uint32_t pixel : pixels) ASSERT_EQ(pixel & 0xffffffu, 0x0a141eu);
  SDL_FreeSurface(second);
}

// A picture of clear rows, a see-through strip with clear columns beside it, solid rows and a clear rest
// with one solid column: bands of every kind.
std::vector<std::uint8_t> bandedPicture(int w, int h) {
  std::vector<std::uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      const bool strip = y >= 10 && y < 20 && x >= 5 && x < 15;
      const bool solid = (y >= 20 && y < 56) || (y >= 56 && x == w - 1);
      if (!strip && !solid) continue;
      p[0] = std::uint8_t(40 + x * 4), p[1] = std::uint8_t(200 - y * 2), p[2] = 90;
      p[3] = solid ? 255 : 128;
    }
  return rgba;
}

TEST(CpuCanvasTest, APictureDrawnFromItsCopyByBandsLooksAsDrawnScaled) {
  struct Case {
    const char* name;
    Uint32 format;
    engine::BlendMode blend;
    std::uint8_t alpha;
    bool clipped;
    float left;  // where the picture's left edge lands
  };
  const Case cases[] = {
      {"laid over a frame without alpha", SDL_PIXELFORMAT_XRGB8888, engine::BlendMode::Normal, 255, false,
       30},
      {"laid over, inside the frame across", SDL_PIXELFORMAT_ARGB8888, engine::BlendMode::Normal, 255, false,
       6},
      {"laid over, clipped", SDL_PIXELFORMAT_ARGB8888, engine::BlendMode::Normal, 255, true, 30},
      {"faded, clipped", SDL_PIXELFORMAT_XRGB8888, engine::BlendMode::Normal, 140, true, 30},
      {"added, clipped", SDL_PIXELFORMAT_ARGB8888, engine::BlendMode::Additive, 255, true, 30},
  };
  constexpr int kSide = 100, kPictureW = 40, kPictureH = 72;
  const std::vector<std::uint8_t> rgba = bandedPicture(kPictureW, kPictureH);
  engine::RefPtr<engine::Texture2D> texture(
      engine::Texture2D::createWithPixels(rgba.data(), kPictureW, kPictureH));
  ASSERT_TRUE(texture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> pixels(kSide * kSide);
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32, kSide * 4, c.format);
    ASSERT_NE(frame, nullptr) << SDL_GetError();
    engine::CpuCanvas canvas(frame);
    ASSERT_TRUE(canvas.isUsable());
    // Twice the picture's size, running off the frame's bottom edge (and its right one from the left of
    // 30); the clip cuts through the see-through strip and the solid rows.
    const float x0 = c.left, y0 = 12, x1 = x0 + 2 * kPictureW, y1 = y0 + 2 * kPictureH;
    const engine::Color4B color(255, 255, 255, c.alpha);
    const engine::Vertex quad[4] = {{{x0, y1}, color, {0, 1}},
                                    {{x1, y1}, color, {1, 1}},
                                    {{x1, y0}, color, {1, 0}},
                                    {{x0, y0}, color, {0, 0}}};
    const engine::Rect clip(41, 25, 50, 60);
    std::vector<std::uint32_t> scaled;
    // The first frame draws the picture scaled; from the second on it comes from its copy.
    for (int round = 0; round < 3; ++round) {
      canvas.clear(engine::Color4B(30, 60, 120, 255));
      canvas.beginFrame();
      canvas.setClip(c.clipped ? &clip : nullptr);
      ASSERT_TRUE(canvas.drawQuad(texture.get(), c.blend, quad));
      if (round == 0) {
        scaled = pixels;
        continue;
      }
      int differ = 0;
      for (size_t i = 0; i < pixels.size(); ++i) differ += (pixels[i] & 0xffffffu) != (scaled[i] & 0xffffffu);
      EXPECT_EQ(differ, 0) << "round " << round;
    }
    const std::uint32_t background = scaled[0] & 0xffffffu;
    int drawn = 0;
    for (std::uint32_t pixel : scaled) drawn += (pixel & 0xffffffu) != background;
    EXPECT_GT(drawn, 500) << "the picture must show";
    SDL_FreeSurface(frame);
  }
}

}  // namespace
