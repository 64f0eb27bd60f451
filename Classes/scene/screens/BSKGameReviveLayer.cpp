/*
 * Builds the popup that stands between a finished game and its summary, and acts on the player's
 * choice. Paying takes the gold, saves the new balance and resumes the game scene behind the
 * popup; declining puts the summary over the running scene. Both handlers begin with takeDecision,
 * so two presses in one frame cannot pay and decline at once.
 */
#include "BSKGameReviveLayer.h"

#include "AchievementData.h"
#include "BSKGameOverLayer.h"
#include "BSKGameScene.h"
#include "BSKPauseLayer.h"
#include "GameTool.h"
#include "Notices.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "XMLTextData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

BSKGameReviveLayer* BSKGameReviveLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKGameReviveLayer>(parent, flag);
}

bool BSKGameReviveLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);
  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Revive.csb");
  addChild(root);

  engine::Node* progress = BSKPauseLayer::createSimpleTaskNode();
  progress->setPosition(375, 978);
  addChild(progress);

  if (auto* text = dynamic_cast<engine::ui::Text*>(ScreenKit::find(root, "Text_Task"))) {
    std::string words = text->getString();
    // The layout's text holds a placeholder, which is replaced here by the number of open tasks.
    XMLTextData::replaceSign(words, getTaskNum());
    text->setString(words);
  }
  ScreenKit::onButtonEnded(ScreenKit::find(root, "Button_Gold"), [this] { onGold(); });
  ScreenKit::closeOnBack(this, ScreenKit::find(root, "Button_Back"), [this] { onBack(); });

  GameTool::sendEvent(GameEvent::kRevivePush, "");
  return true;
}

int BSKGameReviveLayer::getTaskNum() {
  PlayerData* data = PlayerData::getInstance();
  const int tasks = static_cast<int>(
      AchievementData::getInstance()->getAchieveData(data->getDataInt(SaveKey::kLevel))->taskNums.size());
  const int mask = data->getDataInt(SaveKey::kDoneTaskMask);
  // Bit i of the mask is set once task i is done. With 3 tasks and a mask of 5 (binary 101), tasks
  // 0 and 2 are done and the result is 1.
  int open = 0;
  for (int i = 0; i < tasks; ++i) {
    if ((mask & (1 << i)) == 0) ++open;
  }
  return open;
}

void BSKGameReviveLayer::onGold() {
  if (!takeDecision()) return;
  PlayerData* data = PlayerData::getInstance();
  const int gold = data->getDataInt(SaveKey::kGold);
  // Exactly 50 gold is enough and leaves 0. With 49 the popup is not closed, so the player can
  // still choose after dealing with the gift pack.
  if (gold < kReviveCost) {
    // Say why before the gift pack covers the offer.
    Notices::show(Notices::kNotEnoughGold);
    ScreenOpeners::show(ScreenOpeners::createPresent(this, 0), nullptr, 20);
    return;
  }
  data->setData(SaveKey::kGold, gold - kReviveCost);
  data->writePlayerData();
  goldNumUpdate();
  LayerImplement* game = parent;
  removeOnNext();
  if (auto* scene = dynamic_cast<BSKGameScene*>(game)) scene->continueGame();
  GameTool::sendEvent(GameEvent::kRevivePop, "");
}

void BSKGameReviveLayer::onBack() {
  if (!takeDecision()) return;
  LayerImplement* game = parent;
  removeOnNext();
  auto* over = BSKGameOverLayer::create(game, false);
  engine::Director::getInstance()->getRunningScene()->addChild(over, 10);
  GameTool::sendEvent(GameEvent::kRevivePop, "");
}
