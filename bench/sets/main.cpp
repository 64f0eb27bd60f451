// A game frame (tick and draw) in a 480 x 800 and a 1080 x 1920 off-screen window, drawn from the
// picture set the engine chooses for the window and from the 1x set (the pictures every window
// used before there were sets), runs alternating. Prints milliseconds per frame, the ratio
// chosen / 1x, and the picture memory the scene's sprites hold from each. Then one whole seeded game
// self-played headless at 1080 x 1920 with the set chosen there: its frames against the 16.7 ms budget,
// the CPU time per minute of game time against the goal, and what the copies at drawn size cost.
// Usage: bench_sets [seed=1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BSKGameScene.h"
#include "BenchKit.h"
#include "FramePlay.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/engine.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

using benchkit::median;

constexpr int kRuns = 3;
constexpr int kFramesPerRun = 30;

struct Side {
  std::vector<double> msPerFrame;
  double pictureMegabytes = 0;
};

// Megabytes of RGBA pixels in the distinct pictures the scene's sprites show.
double spritePictureMegabytes(engine::Node* root) {
  std::set<const engine::Texture2D*> seen;
  double bytes = 0;
  std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
      const engine::Texture2D* t = sprite->getTexture();
      if (t && seen.insert(t).second) bytes += 4.0 * t->getPixelsWide() * t->getPixelsHigh();
    }
    for (engine::Node* child : node->getChildren()) walk(child);
  };
  walk(root);
  return bytes / (1024.0 * 1024.0);
}

// Builds a game scene from the set of `scale` and times frames of it.
void run(int scale, Side& side) {
  engine::Director* director = engine::Director::getInstance();
  engine::FileUtils::getInstance()->chooseContentScale(float(scale));
  GameTool::seedRandom(7);
  director->replaceScene(BSKGameScene::createScene(false));
  for (int i = 0; i < 3; ++i) director->tick();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerRun; ++i) director->tick();  // a tick draws the frame through the view
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  side.msPerFrame.push_back(spent.count() / kFramesPerRun);
  side.pictureMegabytes = spritePictureMegabytes(director->getRunningScene());
}

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kCpuGoalSecondsPerMinute = 10;

// One seeded game at 1080 x 1920, start-up and cover included, on a save of its own.
void playWholeGame(unsigned seed) {
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("threeboards-bench-sets-game-" + std::to_string(seed)))
          .string();
  std::filesystem::remove_all(dataDir);
  const engine::SizedCopyTotals copiesBefore = engine::Renderer::sizedCopyTotals();
  const PlayReport report = playSeededGames(1, seed, THREEBOARDS_RES_ROOT, dataDir, engine::Size(1080, 1920));
  const engine::SizedCopyTotals& copies = engine::Renderer::sizedCopyTotals();
  std::vector<double> drawing;
  int over = 0;
  for (const FrameTiming& f : report.frames) {
    drawing.push_back(1000 * f.draw);
    over += 1000 * (std::max(0.0, f.ticks - f.player) + f.draw) > kBudgetMs ? 1 : 0;
  }
  std::sort(drawing.begin(), drawing.end());
  const double gameMinutes = double(report.frames.size()) / 60.0 / 60.0;
  const double perMinute = gameMinutes > 0 ? report.cpuSeconds / gameMinutes : 0;
  std::printf("one whole game at 1080x1920 (seed %u, %dx set): %zu frames (%.1f min of game time)\n", seed,
              engine::FileUtils::getInstance()->getContentScale(), report.frames.size(), gameMinutes);
  if (drawing.empty()) return;
  std::printf(
      "  drawing p50 %.2f ms  p95 %.2f ms  max %.2f ms; frames over 16.7 ms (self-player left out): %d\n",
      drawing[drawing.size() / 2], drawing[drawing.size() * 95 / 100], drawing.back(), over);
  std::printf("  CPU %.1f s per minute of game time (whole run)   ratio to the goal of %.0f s = %.2f\n",
              perMinute, kCpuGoalSecondsPerMinute, perMinute / kCpuGoalSecondsPerMinute);
  std::printf(
      "  copies at drawn size: %lu made (%.1f GB written), %lu evicted, at most %.1f MB held; peak RSS %.1f "
      "MB\n",
      copies.made - copiesBefore.made, double(copies.bytesWritten - copiesBefore.bytesWritten) / 1e9,
      copies.evicted - copiesBefore.evicted, double(copies.peakBytesHeld) / (1024.0 * 1024.0),
      double(report.peakRssKb) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned seed = argc > 1 ? unsigned(std::atoi(argv[1])) : 1u;
  benchkit::useBuiltContent("sets");
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(engine::Scene::create());

  for (const engine::Size size : {engine::Size(480, 800), engine::Size(1080, 1920)}) {
    engine::DesktopView* window = engine::DesktopView::createHeadless(size);
    if (!window) return 1;
    director->setView(window);
    window->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
    const int chosen = engine::FileUtils::getInstance()->getContentScale();
    Side chosenSide, oneX;
    for (int r = 0; r < kRuns; ++r) {
      // Which side runs first alternates, so drift on a busy machine weighs on both alike.
      if (r % 2 == 0) {
        run(chosen, chosenSide);
        run(1, oneX);
      } else {
        run(1, oneX);
        run(chosen, chosenSide);
      }
    }
    const double a = median(chosenSide.msPerFrame), b = median(oneX.msPerFrame);
    std::printf("%dx%d window (chosen set %dx, %d runs of %d frames)\n", int(size.width), int(size.height),
                chosen, kRuns, kFramesPerRun);
    std::printf("  chosen set  %7.3f ms/frame  %6.1f MB of sprite pictures\n", a,
                chosenSide.pictureMegabytes);
    std::printf("  1x set      %7.3f ms/frame  %6.1f MB of sprite pictures   ratio chosen/1x = %.3f\n", b,
                oneX.pictureMegabytes, a / b);
  }
  director->end();
  director->tick();  // the ending frame lets the scene go
  engine::Director::destroyInstance();
  playWholeGame(seed);
  return 0;
}
