// The game layer's construction, set-up order and per-frame step.
#include "BSKGameScene.h"

#include <box2d/box2d.h>

#include "AchievementData.h"
#include "BSKPhysicsOverlay.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PhysicsCensus.h"
#include "PlayerData.h"
#include "Replays.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kRestSpeed = 0.1f;  // m/s
constexpr int kRestFrames = 30;     // half a second

}  // namespace

engine::Scene* BSKGameScene::createScene(bool withCover) {
  // Seeds the random engine for this scene's game and starts its recording (or its playback).
  Replays::sceneStarting(withCover);
  return buildScene(withCover);
}

engine::Scene* BSKGameScene::buildScene(bool withCover) {
  loadSceneContent();
  engine::Scene* scene = engine::Scene::create();
  BSKGameScene* layer = BSKGameScene::create(nullptr, false);
  Replays::sceneBuilt(*layer);
  scene->addChild(layer);
  AchievementData::getInstance()->setUpdateLayer(layer);
  if (withCover) {
    layer->showCover();
  } else {
    layer->startGame();
  }
  return scene;
}

BSKGameScene* BSKGameScene::findIn(engine::Node* scene) {
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren()) {
    if (auto* game = dynamic_cast<BSKGameScene*>(child)) return game;
  }
  return nullptr;
}

BSKGameScene* BSKGameScene::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKGameScene>(parent, flag);
}

BSKGameScene::BSKGameScene() = default;

BSKGameScene::~BSKGameScene() {
  // The worlds go first; their bodies' sprites are still alive in the node tree.
  if (phyWorld) phyWorld->SetContactListener(nullptr);
  PhysicsCensus::untrack(phyWorld);
  PhysicsCensus::untrack(previewWorld);
  delete phyWorld;
  delete previewWorld;
  Replays::sceneGone(*this);
  // The task data must not call back into a layer that is gone.
  if (AchievementData::achdt && AchievementData::achdt->getUpdateLayer() == this) {
    AchievementData::achdt->setUpdateLayer(nullptr);
  }
}

bool BSKGameScene::init() {
  if (!engine::Layer::init()) return false;
  contentScale = engine::FileUtils::getInstance()->getContentScale();
  setPhy();

  lineNode = engine::Node::create();
  addChild(lineNode, 10);

  setScenery();
  setHud();

  auto* touches = engine::EventListenerTouchAllAtOnce::create();
  touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    touchesBegan(t, e);
  };
  touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    touchesMoved(t, e);
  };
  touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    touchesEnded(t, e);
  };
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { keyReleased(key, e); };
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

  scheduleUpdate();
  preloadLaterPictures();
  return true;
}

void BSKGameScene::onEnter() {
  engine::Layer::onEnter();
  enterCallback();
}

void BSKGameScene::update(float) {
  {
    // A goal can finish several tasks inside one step, each asking for the save to be written.
    PlayerData::SaveBatch oneSave;
    phyWorld->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  }
  for (b2Body* body = phyWorld->GetBodyList(); body; body = body->GetNext()) {
    engine::Sprite* sprite = BSKUnit::getBodySprite(body);
    if (!sprite) continue;
    sprite->setPosition(GameTool::phy2pix(body->GetPosition()));
    sprite->setRotation(-(body->GetAngle() * kRadiansToDegrees));
    if (throwUnit && sprite->getParent() == throwUnit) applyOutOfScreenRules(body->GetPosition());
  }
  endThrowAtRest();
  if (physicsOverlay) physicsOverlay->refresh();
}

void BSKGameScene::applyOutOfScreenRules(const b2Vec2& position) {
  const bool outAtSide = position.x > kRightLimit || position.x < kLeftLimit;
  const bool overTop = position.y > kTopLimit;
  if (auto* ball = dynamic_cast<BSKBall*>(throwUnit)) {
    if (outAtSide) {
      checkThrowOver(ball, 0.0f);
    } else if (overTop && !ball->getIsOverTop()) {
      ball->setIsOverTop(true);
      ball->startTail(player ? player->getTag() : 0);
      noteOverShoot();
      shockScreen();
      putSoundSign(ball, "ballovershoot");
    }
  } else if (outAtSide) {
    nextThrow(0.0f);
  }
}

void BSKGameScene::endThrowAtRest() {
  // A released piece that has come to rest anywhere (lodged on a rim, lying on the ground
  // without a last bounce) ends its throw, so play always goes on. Nets may jitter for ever,
  // so rest is judged by the main body's speed rather than by Box2D's sleeping.
  b2Body* body = throwUnit && isThrowing ? throwUnit->getMainPhy() : nullptr;
  if (!body || !body->IsEnabled() || body->GetLinearVelocity().Length() > kRestSpeed) {
    restFrames = 0;
    return;
  }
  if (++restFrames < kRestFrames) return;
  if (auto* ball = dynamic_cast<BSKBall*>(throwUnit)) {
    checkThrowOver(ball, 0.0f);
  } else {
    nextThrow(0.0f);
  }
}

void BSKGameScene::keyReleased(engine::KeyCode key, engine::Event*) {
  if (key == engine::KeyCode::Back) {
    openPausePopup();
  } else if (key == engine::KeyCode::F1) {
    togglePhysicsOverlay();
  }
}

void BSKGameScene::togglePhysicsOverlay() {
  if (!physicsOverlay) {
    physicsOverlay = BSKPhysicsOverlay::create(phyWorld);
    addChild(physicsOverlay, 100);
    physicsOverlay->refresh();
    return;
  }
  physicsOverlay->setVisible(!physicsOverlay->isVisible());
  physicsOverlay->refresh();
}
