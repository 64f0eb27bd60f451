// Every screen drawn twice on the CPU, by SDL's triangle path and by the compositor that replaces it
// on the screen, must look the same but for edge pixels that moved by at most one pixel.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "ScreenFixture.h"
#include "engine/render/Renderer.h"

namespace {

// A software renderer over its own 750 x 1334 surface, composited on the CPU or not; a window's surface
// has its own channel order.
struct Frame {
  explicit Frame(bool composited, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, format);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (sdl)
      renderer = composited ? std::make_unique<engine::Renderer>(sdl, surface)
                            : std::make_unique<engine::Renderer>(sdl);
  }
  ~Frame() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  // Draws the running scene as the desktop view does.
  void draw(engine::Director* director, engine::View* view) {
    renderer->drawScreen(*view, director->getRunningScene());
  }
  // The red, green and blue of the pixel at (x, y), origin top left.
  std::array<int, 3> at(int x, int y) const {
    Uint32 pixel;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return {r, g, b};
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
};

class LookTest : public ScreenTest {
 protected:
  // Pixels of `drawn` unlike the pixels of `reference` around the same place: each channel must lie within
  // what the reference's 3 x 3 neighbourhood spans (so an edge may move a pixel, or lose a blended row).
  static int pixelsOffByMoreThanAnEdge(const Frame& reference, const Frame& drawn) {
    constexpr int kTolerance = 24;  // per channel: blends round a little differently
    const int w = reference.surface->w, h = reference.surface->h;
    int off = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::array<int, 3> mine = drawn.at(x, y);
        const std::array<int, 3> same = reference.at(x, y);
        if (std::abs(mine[0] - same[0]) <= kTolerance && std::abs(mine[1] - same[1]) <= kTolerance &&
            std::abs(mine[2] - same[2]) <= kTolerance)
          continue;  // most pixels: as they were
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
          for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
            for (int k = 0; k < 3; ++k) {
              low[k] = std::min(low[k], int(reference.at(nx, ny)[k]));
              high[k] = std::max(high[k], int(reference.at(nx, ny)[k]));
            }
        bool inside = true;
        for (int k = 0; k < 3; ++k)
          inside = inside && mine[k] + kTolerance >= low[k] && mine[k] <= high[k] + kTolerance;
        off += inside ? 0 : 1;
      }
    }
    return off;
  }

  void expectSameLook(const char* screenName) {
    geometry.draw(director, view);
    // A stray pixel in five thousand: a big picture the triangle path drew in pieces may shift a row there.
    const int allowed = geometry.surface->w * geometry.surface->h / 5000;
    for (Frame* drawn : {&composited, &windowSurface}) {
      drawn->draw(director, view);
      const char* kind = drawn == &composited ? " (composited)" : " (a window's surface)";
      EXPECT_LE(pixelsOffByMoreThanAnEdge(geometry, *drawn), allowed) << screenName << kind;
      EXPECT_LE(pixelsOffByMoreThanAnEdge(*drawn, geometry), allowed) << screenName << kind;
    }
  }

  Frame geometry{false};
  Frame composited{true};
  Frame windowSurface{true, SDL_PIXELFORMAT_XRGB8888};
};

TEST_F(LookTest, EveryScreenLooksAsOnTheTrianglePath) {
  ASSERT_TRUE(geometry.renderer && composited.renderer && windowSurface.renderer) << SDL_GetError();
  launch(true);
  ticks(60);
  expectSameLook("cover");
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  ASSERT_NE(cover, nullptr);
  // Each popup of the cover, then of the game, opened, drawn half-way into its entrance and settled.
  auto popups = [this](engine::Node* from, std::initializer_list<const char*> buttons) {
    for (const char* button : buttons) {
      tap(from, button);
      ticks(8);
      expectSameLook(button);
      ticks(40);
      expectSameLook(button);
      engine::Node* popup = director->getRunningScene()->getChildren().back();
      if (GameTool::findUINode(popup, "Button_Back")) tap(popup, "Button_Back");
      ticks(30);
    }
  };
  popups(cover, {"Button_Shop", "Button_Achieve", "Button_Present", "Button_About"});
  tap(cover, "Button_Start");
  ticks(120);
  expectSameLook("game");
  popups(game(), {"Button_Help", "Button_Shop"});
}

TEST_F(LookTest, EndOfGameScreensLookAsOnTheTrianglePath) {
  ASSERT_TRUE(geometry.renderer && composited.renderer && windowSurface.renderer) << SDL_GetError();
  PlayerData::getInstance()->setData(1, 80);
  launch(false);
  game()->scoreChange(35);
  game()->gameoverCallback();
  ticks(30);
  expectSameLook("revive");
  tap(screen<BSKGameReviveLayer>(), "Button_Back");
  ticks(40);
  expectSameLook("game over");
  ASSERT_NE(screen<BSKGameOverLayer>(), nullptr);
  tap(screen<BSKGameOverLayer>(), "Button_Share");
  ticks(30);
  expectSameLook("share");
}

}  // namespace
