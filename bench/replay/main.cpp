// Prints what recording costs a game tick: ticks of a game whose piece is dragged (a touch move
// every tick, so every tick records an input) with the recorder on, as every game is played,
// against the same ticks with the input gate bare, as before replays existed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BSKGameScene.h"
#include "BenchKit.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/core/InputGate.h"
#include "engine/engine.h"

namespace {

using benchkit::median;
using benchkit::seconds;

constexpr int kRuns = 31;
constexpr int kTicksPerRun = 120;

// The running game's layer once its first piece waits in the hand.
BSKGameScene* startedGame() {
  engine::Director* director = engine::Director::getInstance();
  director->replaceScene(BSKGameScene::createScene(false));
  BSKGameScene* layer = nullptr;
  for (int i = 0; i < 120 && !(layer && layer->getThrowUnit() && !layer->getIsThrowing()); ++i) {
    director->tick();
    layer = BSKGameScene::findIn(director->getRunningScene());
  }
  return layer;
}

// Presses near the piece in hand, then drags a little every tick (the aiming line is redrawn each
// time), and lets the touch go without a throw.
void dragFor(int ticks) {
  engine::Director* director = engine::Director::getInstance();
  engine::View* view = director->getView();
  const engine::Vec2 start(230.0f, 305.0f);
  view->handleTouchesAt(engine::EventTouch::Phase::Began, {0}, {start});
  for (int i = 0; i < ticks; ++i) {
    view->handleTouchesAt(engine::EventTouch::Phase::Moved, {0},
                          {start + engine::Vec2(2.0f * (i % 20), 300.0f)});
    director->tick();
  }
  view->handleTouchesAt(engine::EventTouch::Phase::Cancelled, {0}, {start});
}

}  // namespace

int main() {
  benchkit::useBuiltContent("replay");
  engine::Director* director = engine::Director::getInstance();
  engine::View* view = engine::View::createWithFrameSize(engine::Size(750, 1334));
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  director->setView(view);

  std::vector<double> recorded, bare;
  for (int run = 0; run < kRuns; ++run) {
    // Each timing gets a fresh game (recording is on from the scene's build; the bare timing takes
    // the gate's watcher away). Which runs first alternates, so drift on a busy machine weighs on
    // both alike.
    auto timeOne = [](bool record, std::vector<double>& into) {
      if (!startedGame()) return false;
      if (!record) engine::setInputWatcher({});
      into.push_back(seconds([] { dragFor(kTicksPerRun); }));
      return true;
    };
    const bool recordFirst = run % 2 == 0;
    if (!timeOne(recordFirst, recordFirst ? recorded : bare) ||
        !timeOne(!recordFirst, recordFirst ? bare : recorded)) {
      std::fprintf(stderr, "bench_replay: the game did not hand out a piece\n");
      return 1;
    }
  }
  const double perTickRecorded = median(recorded) / kTicksPerRun * 1e6;
  const double perTickBare = median(bare) / kTicksPerRun * 1e6;
  std::printf("game tick with a drag, recorded: %.1f us, unrecorded: %.1f us, ratio %.3f\n", perTickRecorded,
              perTickBare, perTickRecorded / perTickBare);
  return 0;
}
