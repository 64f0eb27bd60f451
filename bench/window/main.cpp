// A game frame (tick, draw and present) in a real window on SDL's software renderer, as a desktop
// without a GPU shows the game: drawn by our compositor into the window's surface and, alternating, by
// SDL's own triangle path in the same window (how such a window drew before). Prints milliseconds per
// frame and the ratio. Uses the display it finds (DISPLAY, e.g. under Xvfb), else the off-screen driver.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BSKGameScene.h"
#include "BenchKit.h"
#include "GameTool.h"
#include "engine/engine.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Renderer.h"

namespace {

using benchkit::median;

constexpr int kRuns = 5;
constexpr int kFramesPerRun = 60;

// Milliseconds per frame of `frames` frames of the running scene, each ticked, drawn once by `renderer`
// and presented. The view's own renderer is ours: a tick draws and presents through it, so ours is
// timed as the game's loop runs it, and the triangle path ticks without drawing and then draws.
double timeFrames(engine::Renderer& renderer, SDL_Renderer* sdl, engine::DesktopView* view) {
  engine::Director* director = engine::Director::getInstance();
  const bool viewsOwn = &renderer == view->getRenderer();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerRun; ++i) {
    if (viewsOwn) {
      director->tick();
      continue;
    }
    director->tickWithoutDrawing();
    renderer.drawScreen(*view, director->getRunningScene());
    SDL_RenderPresent(sdl);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kFramesPerRun;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 480, height = argc > 2 ? std::atoi(argv[2]) : 800;
  if (!SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the work of a frame, not the display's pace
  benchkit::useBuiltContent("window");
  engine::Director* director = engine::Director::getInstance();
  engine::DesktopView* view =
      engine::DesktopView::createWindowed("bench_window", engine::Size(float(width), float(height)), false);
  if (!view) return 1;
  director->setView(view);
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  SDL_Renderer* sdl = view->getRenderer()->getSDLRenderer();
  int drawnW = 0, drawnH = 0;
  SDL_GetRendererOutputSize(sdl, &drawnW, &drawnH);
  // The same window and SDL renderer, drawn by SDL's triangle path: the baseline.
  engine::Renderer triangles(sdl);
  engine::Renderer& ours = *view->getRenderer();
  if (!ours.compositesOnCpu()) {
    std::printf("the window's renderer is not composited on the CPU; nothing to compare\n");
    return 1;
  }
  GameTool::seedRandom(7);
  director->runWithScene(BSKGameScene::createScene(false));
  for (int i = 0; i < 3; ++i) timeFrames(ours, sdl, view), timeFrames(triangles, sdl, view);
  std::vector<double> oursMs, trianglesMs;
  for (int r = 0; r < kRuns; ++r) {
    // Which side runs first alternates, so drift on a busy machine weighs on both alike.
    if (r % 2 == 0)
      oursMs.push_back(timeFrames(ours, sdl, view)), trianglesMs.push_back(timeFrames(triangles, sdl, view));
    else
      trianglesMs.push_back(timeFrames(triangles, sdl, view)), oursMs.push_back(timeFrames(ours, sdl, view));
  }
  const double a = median(oursMs), b = median(trianglesMs);
  std::printf(
      "%dx%d window on the %s video driver, software renderer (%d runs of %d frames, tick + draw + "
      "present)\n",
      drawnW, drawnH, SDL_GetCurrentVideoDriver(), kRuns, kFramesPerRun);
  std::printf("  composited into the window  %7.3f ms/frame (%5.1f%% of 16.7 ms)\n", a, a / 16.67 * 100);
  std::printf(
      "  SDL's triangle path         %7.3f ms/frame (%5.1f%% of 16.7 ms)   ratio ours/triangles = %.3f\n", b,
      b / 16.67 * 100, a / b);
  director->end();
  return 0;
}
