// A game layer in a running scene on a 750 x 1334 view, driven frame by frame with the fixed
// step, with a fresh save in a per-test writable directory and the built content tree.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "CaseDirectory.h"
#include "GameTestSetup.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "ShopData.h"
#include "engine/engine.h"
#include "engine/render/SpriteFrameCache.h"

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = freshCaseDirectory();
    useBuiltContent(dataDir);
    skipTutorialsAndSeed();

    director = engine::Director::getInstance();
    setDesignView(director);
    scene = engine::Scene::create();
    BSKGameScene::loadSceneContent();
    layer = BSKGameScene::create(nullptr, false);
    scene->addChild(layer);
    director->runWithScene(scene);
    director->tick();
    sinkId =
        engine::addLogSink([this](engine::LogLevel, const std::string& module, const std::string& message) {
          if (module == "assert") asserts.push_back(message);
        });
  }

  void TearDown() override {
    engine::removeLogSink(sinkId);
    engine::Director::destroyInstance();
    purgeGameData();
  }

  // Replaces the running scene with a new one holding a new game layer, as each return to
  // the game does.
  void freshLayer() {
    scene = engine::Scene::create();
    layer = BSKGameScene::create(nullptr, false);
    scene->addChild(layer);
    director->replaceScene(scene);
    director->tick();
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }

  // Starts a game with a fresh countdown, as a new scene has, and lets the new baskets settle
  // on their panels; the first piece is in hand.
  void startGame(bool withBaskets = true) {
    layer->unschedule("TimeUpdate");
    layer->startGame();
    if (!withBaskets) layer->resetBasket(true);
    ticks(30);
  }

  // Moves the piece in hand (and its preview copy) to `points`, with no wind, so a scripted
  // throw does not depend on where the random hand-out put it.
  BSKUnit* holdAt(const engine::Vec2& points) {
    BSKUnit* unit = layer->getThrowUnit();
    const b2Vec2 at = GameTool::pix2phy(points);
    unit->getMainPhy()->SetTransform(at, 0.0f);
    layer->getPreviewUnit()->getMainPhy()->SetTransform(at, 0.0f);
    layer->setWindArrow(0.0f);
    return unit;
  }

  void touch(engine::EventTouch::Phase phase, const engine::Vec2& at) {
    engine::Touch finger;
    finger.setTouchInfo(0, at);
    engine::EventTouch event(phase, {&finger});
    director->getEventDispatcher()->dispatchTouchEvent(&event);
  }

  // A whole drag: down at `from`, moved to and lifted at `to`.
  void drag(const engine::Vec2& from, const engine::Vec2& to) {
    touch(engine::EventTouch::Phase::Began, from);
    touch(engine::EventTouch::Phase::Moved, to);
    touch(engine::EventTouch::Phase::Ended, to);
  }

  // Runs frames until a new piece is handed out after `old`; returns the frames run, or -1.
  int runUntilNextPiece(const BSKUnit* old, int maxFrames = 900) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      director->tick();
      if (layer->getThrowUnit() && layer->getThrowUnit() != old && !layer->getIsThrowing()) return frame;
    }
    return -1;
  }

  // Where the basket hung on panel i is now, in points.
  engine::Vec2 basketCentre(int i) const {
    return GameTool::phy2pix(layer->getPanel(i)->getLinkBasket()->getMainPhy()->GetPosition());
  }

  // Makes the piece in hand fly from `points` with `velocity` (m/s), as if just released.
  void launch(const engine::Vec2& points, const b2Vec2& velocity) {
    BSKUnit* unit = holdAt(points);
    unit->setVisible(true);
    unit->setAllPhyActive(true);
    unit->getMainPhy()->SetLinearVelocity(velocity);
  }

  std::filesystem::path dataDir;
  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;
  BSKGameScene* layer = nullptr;
  std::vector<std::string> asserts;
  int sinkId = 0;
};
