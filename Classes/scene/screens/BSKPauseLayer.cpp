/*
 * Puts the pause screen together from a title, the task panel, the appellation progress and two
 * buttons. Home swaps the running scene for a newly created game scene, while back closes the
 * popup and leaves the game scene in place. Both go through takeDecision first, so pressing them
 * in the same frame has one effect.
 */
#include "BSKPauseLayer.h"

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "BSKTaskLayer.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

BSKPauseLayer* BSKPauseLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKPauseLayer>(parent, flag);
}

bool BSKPauseLayer::init() {
  if (!Layer::init()) return false;
  const float width = GameTool::getDesignSize().width;
  createBlackMask(150);

  if (auto* title = engine::Sprite::create("res/res_ch/title.png")) {
    title->setPosition(375, 1124);
    addChild(title);
  }
  engine::Node* tasks = BSKTaskLayer::createTaskInfoNode();
  tasks->setPosition(width * 0.5f, 472);
  addChild(tasks);
  engine::Node* progress = createSimpleTaskNode();
  progress->setPosition(375, 838);
  addChild(progress);

  auto* home = engine::ui::Button::create("homebt.png");
  home->setPosition(engine::Vec2(170, 100));
  addChild(home);
  ScreenKit::onButtonEnded(home, [this] {
    if (!takeDecision()) return;
    // Replacing the scene ends the paused game and takes this popup with it, so there is no
    // removeOnNext here.
    engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(true));
  });

  auto* back = engine::ui::Button::create("res/common/backbt.png");
  back->setPosition(engine::Vec2(375, 100));
  addChild(back);
  ScreenKit::closeOnBack(this, back, [this] {
    if (!takeDecision()) return;
    removeOnNext();
    GameTool::sendEvent(GameEvent::kPausePop, "");
  });

  GameTool::sendEvent(GameEvent::kPausePush, "");
  return true;
}

// Draws the saved level and the one after it around the node's own origin, so callers place the
// pair by its middle: the first picture is at x -160, the second at 160.
engine::Node* BSKPauseLayer::createSimpleTaskNode() {
  const int level = PlayerData::getInstance()->getDataInt(SaveKey::kLevel);
  engine::Node* container = engine::Node::create();
  for (int i = 0; i < 2; ++i) {
    const int n = level + i;
    // At the last level with a picture the loop stops before its second pass, which leaves one
    // picture at x -160 and no arrow.
    if (n > AchievementData::kLastPictureLevel) break;
    engine::Vec2 at(320.0f * i - 160.0f, 0);
    if (auto* icon =
            engine::Sprite::createWithSpriteFrameName(AchievementData::getInstance()->getPlayerIconRes(n))) {
      // The level number is the icon's tag, so the picture can be found by level.
      icon->setTag(n);
      icon->setPosition(at);
      container->addChild(icon);
    }
    if (auto* ring =
            engine::Sprite::createWithSpriteFrameName(ScreenKit::format("appellation%d_circle.png", n))) {
      ring->setPosition(at);
      container->addChild(ring, 1);
    }
    if (i == 1) {
      engine::Node* arrow = BSKTaskLayer::createArrowNode();
      arrow->setPosition(0, 0);
      container->addChild(arrow);
    }
  }
  return container;
}
