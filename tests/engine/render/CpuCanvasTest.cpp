// The compositor over a frame whose surface is made again on the same pixels, as a window's is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CpuCanvas.h"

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

}  // namespace
