// Prints how much a game frame and an aiming preview cost against plain Box2D doing the same
// stepping: a full scene (three hung baskets with nets, a ball in flight) against a bare world
// built from the same pieces, and the 200-step preview against 200 bare steps of its world.
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "BenchKit.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/engine.h"

namespace {

using benchkit::median;
using benchkit::seconds;

constexpr int kRuns = 31;
constexpr int kFramesPerRun = 60;  // the ball is still in the air after these
constexpr int kPreviewsPerRun = 20;
const b2Vec2 kBallStart(3.0f, 8.0f);      // metres, left of the baskets
const b2Vec2 kBallVelocity(4.0f, 30.0f);  // m/s, a high arc clear of the baskets
const b2Vec2 kPreviewForce(900.0f, 9000.0f);

// A bare world holding the same bodies and joints as the scene's play world.
struct PlainPlayWorld {
  b2World world{b2Vec2(0.0f, BSKGameScene::kGravity)};
  std::vector<engine::RefPtr<BSKUnit>> pieces;

  PlainPlayWorld() {
    world.SetAllowSleeping(true);
    world.SetContinuousPhysics(true);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0.0f, 70.0f / 32.0f), b2Vec2(1.5f * 750.0f / 32.0f, 70.0f / 32.0f));
    ground->CreateFixture(&edge, 0.0f);
    // In the game's order: the panels at set-up, their baskets when the game starts.
    std::vector<engine::RefPtr<BSKPanel>> panels;
    for (float y : {577.0f, 770.0f, 963.0f}) {
      panels.emplace_back(BSKPanel::create());
      panels.back()->createPhy(&world, GameTool::pix2phy(612.0f, y));
      pieces.push_back(panels.back().get());
    }
    for (const engine::RefPtr<BSKPanel>& panel : panels) {
      engine::RefPtr<BSKBasket> basket(BSKBasket::create());
      const b2Vec2 p = panel->getMainPhy()->GetPosition();
      basket->createPhyLink(&world, panel->getHangPoint(p.x));
      panel->setLinkBasket(basket.get(), p.x);
      pieces.push_back(basket.get());
    }
    engine::RefPtr<BSKBall> ball(BSKBall::create());
    ball->createPhy(&world, kBallStart, true);
    ball->getMainPhy()->SetLinearVelocity(kBallVelocity);
    pieces.push_back(ball.get());
  }
};

// A game layer in a running scene with its three baskets and a ball just thrown.
BSKGameScene* buildGame() {
  engine::Scene* scene = engine::Scene::create();
  BSKGameScene* layer = BSKGameScene::create(nullptr, false);
  scene->addChild(layer);
  engine::Director::getInstance()->replaceScene(scene);
  engine::Director::getInstance()->tick();
  layer->startGame();
  engine::Director::getInstance()->tick();
  BSKUnit* ball = layer->getThrowUnit();
  ball->getMainPhy()->SetTransform(kBallStart, 0.0f);
  ball->setAllPhyActive(true);
  ball->getMainPhy()->SetLinearVelocity(kBallVelocity);
  return layer;
}

}  // namespace

int main() {
  const auto dataDir = std::filesystem::temp_directory_path() / "threeboards-bench-physics";
  std::filesystem::create_directories(dataDir);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths(
      {std::string(THREEBOARDS_RES_ROOT) + "/", std::string(THREEBOARDS_RES_ROOT) + "/res/"});
  files->setWritablePath(dataDir.string() + "/");
  engine::setLogLevel(engine::LogLevel::Error);
  PlayerData::getInstance()->setData(6, 1);
  PlayerData::getInstance()->setData(7, 1);
  engine::Director* director = engine::Director::getInstance();
  engine::View* view = engine::View::createWithFrameSize(engine::Size(750, 1334));
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  director->setView(view);
  director->runWithScene(engine::Scene::create());
  director->tick();
  BSKGameScene::loadSceneContent();

  std::vector<double> frameGame, framePlain, previewGame, previewPlain;
  for (int run = 0; run < kRuns; ++run) {
    // Both start from the same state; which runs first alternates, so drift on a busy machine
    // weighs on both alike.
    BSKGameScene* layer = buildGame();
    PlainPlayWorld plain;
    auto timeGame = [&] {
      frameGame.push_back(seconds([layer] {
        for (int i = 0; i < kFramesPerRun; ++i) layer->update(BSKGameScene::kStepSeconds);
      }));
    };
    auto timePlain = [&] {
      framePlain.push_back(seconds([&plain] {
        for (int i = 0; i < kFramesPerRun; ++i)
          plain.world.Step(BSKGameScene::kStepSeconds, BSKGameScene::kVelocityIterations,
                           BSKGameScene::kPositionIterations);
      }));
    };
    if (run % 2 == 0) {
      timeGame();
      timePlain();
    } else {
      timePlain();
      timeGame();
    }

    // The preview runs all 200 steps when its stop speed is never reached.
    layer->setLineEndSpeed(-1.0e9f);
    b2Body* preview = layer->getPreviewUnit()->getMainPhy();
    b2World* previewWorld = layer->getPreviewWorld();
    const b2Vec2 from = layer->getThrowUnit()->getMainPhy()->GetPosition();
    previewGame.push_back(seconds([&] {
      for (int i = 0; i < kPreviewsPerRun; ++i) layer->simulateLinePoint(from, kPreviewForce);
    }));
    previewPlain.push_back(seconds([&] {
      for (int i = 0; i < kPreviewsPerRun; ++i) {
        preview->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        preview->SetAngularVelocity(0.0f);
        preview->SetTransform(from, 0.0f);
        preview->ApplyForceToCenter(kPreviewForce, true);
        for (int step = 0; step < 200; ++step)
          previewWorld->Step(BSKGameScene::kStepSeconds, BSKGameScene::kVelocityIterations,
                             BSKGameScene::kPositionIterations);
      }
    }));
  }

  const double frameRatio = median(frameGame) / median(framePlain);
  const double previewRatio = median(previewGame) / median(previewPlain);
  std::printf("game frame      %8.1f us   plain Box2D step %8.1f us   ratio %.3f (goal <= 1.10)\n",
              median(frameGame) / kFramesPerRun * 1e6, median(framePlain) / kFramesPerRun * 1e6, frameRatio);
  std::printf("aiming preview  %8.1f us   plain 200 steps  %8.1f us   ratio %.3f (goal <= 1.10)\n",
              median(previewGame) / kPreviewsPerRun * 1e6, median(previewPlain) / kPreviewsPerRun * 1e6,
              previewRatio);
  engine::Director::destroyInstance();
  PlayerData::purge();
  return 0;
}
