/*
 * Builds the cover from its layout file and turns its buttons into popups over the cover or the
 * start of a game. init creates the node tree and passes it to attachHandlers, which wires the
 * buttons by node name and reads the save data to decide what they show. Handlers that open a
 * popup or start the game first ask takeDecision and do nothing when it refuses. The task, shop
 * and about handlers then hide the cover and leave it to the popup's closing callback to show it
 * again. The sound box and the share button skip that step, since they leave the cover open.
 */
#include "BSKCoverLayer.h"

#include "BSKGameScene.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"

using ScreenKit::find;
using ScreenKit::onButtonEnded;

BSKCoverLayer* BSKCoverLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKCoverLayer>(parent, flag);
}

bool BSKCoverLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Cover.csb");
  root->setName("UINode");
  addChild(root, 1);

  ScreenKit::addBadgeAndIcon(find(root, "Sprite_Mask"));

  attachHandlers(root);

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  GameTool::sendEvent(GameEvent::kCoverPush, "");
  return true;
}

void BSKCoverLayer::attachHandlers(engine::Node* root) {
  PlayerData* data = PlayerData::getInstance();

  if (engine::Node* present = find(root, "Button_Present")) {
    if (data->getDataBool(8)) {
      present->removeFromParentAndCleanup(true);
    } else {
      // The cover stays visible under this popup, so the callback only has to look at key 8 again.
      // ScreenOpeners::show runs the callback at once when there is no popup, which is still
      // inside this button's own handler; the button is therefore removed through an action rather
      // than directly.
      onButtonEnded(present, [this, present] {
        if (!takeDecision()) return;
        ScreenOpeners::show(ScreenOpeners::createPresent(this, 1), [present] {
          if (PlayerData::getInstance()->getDataBool(8)) present->runAction(engine::RemoveSelf::create());
        }, 20);
      });
      // Wobble now and then to draw the eye.
      present->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::RotateTo::create(0.1f, 15), engine::RotateTo::create(0.1f, -10), engine::RotateTo::create(0.1f, 5),
           engine::RotateTo::create(0.02f, 0), engine::DelayTime::create(2.0f)})));
    }
  }

  // Captured by value in the handlers below, because this local is gone by the time a popup
  // closes.
  auto showAgain = [this] { setVisible(true); };
  onButtonEnded(find(root, "Button_Achieve"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createTask(this), showAgain, 20);
  });
  onButtonEnded(find(root, "Button_Shop"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createShop(this, 0), showAgain, 20);
  });
  onButtonEnded(find(root, "Button_Start"), [this] {
    if (!takeDecision()) return;
    removeOnNext();
    // The cast gives null when the cover was opened by something other than the game scene; the
    // cover then just closes and no game starts.
    if (auto* game = dynamic_cast<BSKGameScene*>(parent)) game->startGame();
    GameTool::sendEvent(GameEvent::kCoverPop, "");
  });

  engine::Node* bottom = find(root, "Sprite_Bottom");
  if (!bottom) return;
  if (auto* box = dynamic_cast<engine::ui::CheckBox*>(find(bottom, "Box_Sound"))) {
    // PlayerData::init fills a missing key 5 with "1", so the box starts selected on a first
    // launch.
    box->setSelected(data->getDataBool(5));
    box->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
      onSoundBox(type == engine::ui::CheckBox::EventType::SELECTED);
    });
  }
  onButtonEnded(find(bottom, "Button_Share"), [] {
    GameTool::sendEvent(GameEvent::kOpenUrl, "");
    PlatformFunc::openUrl(GameConfig::storePageUrl());
  });
  onButtonEnded(find(bottom, "Button_About"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createAbout(this), showAgain, 20);
  });
}

void BSKCoverLayer::onSoundBox(bool on) {
  // Stored before the sound calls, so code that reads key 5 from here on sees the new choice. It
  // reaches the save file only with the next PlayerData::writePlayerData.
  PlayerData::getInstance()->setData(5, on ? 1 : 0);
  if (on) {
    GameTool::checkToPlaySound("button", false);
  } else {
    engine::AudioEngine::getInstance()->stopAllEffects();
  }
}

void BSKCoverLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
  if (key != engine::KeyCode::Back) return;
  PlatformFunc::exitGame();
}
