// What one more piece on the screen costs the headless 480 x 800 frame: balls (a turning sprite),
// spectators (an armature figure playing) and ball-tail emitters (a moving particle system), swept
// from none to many of one kind at a time. Prints the drawing time per frame at each count and the
// added cost per piece (the least-squares slope), best of alternating rounds.
// Usage: bench_pieces [rounds=3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BSKArt.h"
#include "BenchKit.h"
#include "engine/engine.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr int kCounts[] = {0, 10, 20, 40};
constexpr int kWarmTicks = 90;  // emitters fill their tails, copies are made
constexpr int kTimedFrames = 120;

struct Kind {
  const char* name;
  std::function<engine::Node*()> make;
};

// Milliseconds of drawing per frame of a scene holding `count` pieces made by `make`, laid on a grid.
double drawingMs(engine::DesktopView* view, const Kind& kind, int count) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = engine::Scene::create();
  for (int i = 0; i < count; ++i) {
    engine::Node* piece = kind.make();
    piece->setPosition(engine::Vec2(80.0f + float(i % 5) * 150.0f, 150.0f + float(i / 5) * 140.0f));
    scene->addChild(piece);
  }
  director->replaceScene(scene);
  for (int i = 0; i < kWarmTicks; ++i) director->tick();
  double seconds = 0;
  for (int i = 0; i < kTimedFrames; ++i) {
    director->tickWithoutDrawing();
    seconds += benchkit::seconds([&] { view->render(director->getRunningScene()); });
  }
  return 1000 * seconds / kTimedFrames;
}

// Microseconds a piece adds: the least-squares slope of milliseconds against count.
double microsecondsPerPiece(const std::vector<double>& ms) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = double(ms.size());
  for (size_t i = 0; i < ms.size(); ++i) {
    const double x = kCounts[i];
    sx += x, sy += ms[i], sxx += x * x, sxy += x * ms[i];
  }
  return 1000 * (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  benchkit::useBuiltContent("pieces");
  engine::Director* director = engine::Director::getInstance();
  engine::DesktopView* view = engine::DesktopView::createHeadless(engine::Size(480, 800));
  if (!view) return 1;
  director->setView(view);
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  director->runWithScene(engine::Scene::create());
  if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("gametex.plist")) {
    std::fprintf(stderr, "bench_pieces: the game's sheet did not load\n");
    return 1;
  }
  bskart::loadArmatureFile("animal/animal2.ExportJson");

  const std::vector<Kind> kinds = {
      {"ball",
       [] {
         engine::Sprite* ball = engine::Sprite::createWithSpriteFrameName("basketball.png");
         ball->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
         return ball;
       }},
      {"spectator",
       [] {
         engine::Node* figure = bskart::createArmature("animal2");
         bskart::playAnimation(figure, 0);
         return figure;
       }},
      {"tail emitter",
       [] {
         engine::Node* holder = engine::Node::create();
         engine::Node* tail = bskart::createParticles("particle/balltail1.plist");
         holder->addChild(tail);
         // Moving, as a flying ball's tail does, so that it trails particles behind it.
         tail->runAction(engine::RepeatForever::create(
             engine::Sequence::create({engine::MoveBy::create(0.5f, engine::Vec2(60, 40)),
                                       engine::MoveBy::create(0.5f, engine::Vec2(-60, -40))})));
         return holder;
       }},
  };
  std::printf("per-piece sweep, 480x800 headless (%d frames per count, best of %d rounds)\n", kTimedFrames,
              rounds);
  for (const Kind& kind : kinds) {
    std::vector<double> best(std::size(kCounts), 1e9);
    for (int round = 0; round < rounds; ++round) {
      // Counts in turn, the order reversed every other round so that drift weighs on all alike.
      for (size_t k = 0; k < best.size(); ++k) {
        const size_t i = round % 2 == 0 ? k : best.size() - 1 - k;
        best[i] = std::min(best[i], drawingMs(view, kind, kCounts[i]));
      }
    }
    std::printf("  %-13s", kind.name);
    for (size_t i = 0; i < best.size(); ++i) std::printf("  %2d: %6.3f ms", kCounts[i], best[i]);
    std::printf("   added per piece %6.1f us\n", microsecondsPerPiece(best));
  }
  director->end();
  return 0;
}
