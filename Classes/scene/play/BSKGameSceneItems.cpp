// The three in-game items of the heads-up buttons: a basket instead of the waiting ball, a
// longer aiming line, and a screen against the wind. Each use is paid from stock or with gold;
// with neither, the gift pack is offered over the paused game.

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "Notices.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "ShopData.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kItemCount = SaveKey::kItemKinds;
constexpr int kAnimBasketHandOut = 3;
// The long line runs until the previewed ball falls at this speed (m/s).
constexpr float kLongLineEndSpeed = -20.0f;
constexpr int kPresentType = 0;
constexpr int kPopupZOrder = 10;
constexpr int kWindScreenZOrder = 5;

bool holdsBall(const BSKUnit* unit) {
  const engine::Sprite* sprite = unit ? BSKUnit::getBodySprite(unit->getMainPhy()) : nullptr;
  return sprite && sprite->getName() == "Ball";
}

}  // namespace

void BSKGameScene::attachItemButton(int index, engine::Node* button) {
  // One decision per frame: a second press before a frame passes would pay again.
  ScreenKit::onButtonEnded(button, [this, index, button] {
    if (takeDecision()) itemButtonPressed(index, button);
  });
}

bool BSKGameScene::itemCheck(int index) {
  if (index < 0 || index >= kItemCount) {
    engine::logError("BSKGameScene", "itemCheck: no item %d", index);
    return false;
  }
  PlayerData* data = PlayerData::getInstance();
  const int key = SaveKey::itemCount(index);
  const std::string payload = GameEvent::itemUsePayload(key, timeCount, score);
  const int stock = data->getDataInt(key);
  if (stock > 0) {
    data->setData(key, stock - 1);
    data->writePlayerData();
    itemNumUpdate();
    itemCount[index] += 1;
    GameTool::sendEvent(GameEvent::kUseItem, payload);
    return true;
  }
  const int cost = ShopData::getInstance()->getItemCost(index);
  const int gold = data->getDataInt(SaveKey::kGold);
  if (gold >= cost) {
    data->setData(SaveKey::kGold, gold - cost);
    data->writePlayerData();
    goldNumUpdate();
    itemCount[index] += 1;
    GameTool::sendEvent(GameEvent::kUseItemByGold, payload);
    return true;
  }
  gamePause(true);
  ScreenOpeners::show(
      ScreenOpeners::createPresent(this, kPresentType), [this] { gamePause(false); }, kPopupZOrder);
  GameTool::sendEvent(GameEvent::kUseItemPushPresent, payload);
  return false;
}

void BSKGameScene::itemButtonPressed(int index, engine::Node* button) {
  if (isThrowing) {
    // The shield is the press a player makes at a flying ball: say why it waits.
    if (index == 2) Notices::show(Notices::kWaitForTheThrow);
    return;
  }
  switch (index) {
    case 0:
      if (getBasketNum() == 3) {
        Notices::show(Notices::kAllBoardsHoldAHoop);
        return;
      }
      if (!holdsBall(throwUnit)) return;
      break;
    case 1:
      if (lineEndSpeed != 0.0f) return;
      break;
    case 2:
      if (windPower == 0.0f) {
        Notices::show(Notices::kNoWindToBlock);
        return;
      }
      break;
    default:
      return;
  }
  if (!itemCheck(index)) return;
  noteItem(button->getParent() ? button->getParent()->convertToWorldSpace(button->getPosition())
                               : button->getPosition());

  switch (index) {
    case 0: {
      // The waiting ball and its copy go (bodies first); a basket is handed out in their place.
      if (player) clearSoundSign(player);
      for (BSKUnit** unit : {&throwUnit, &previewUnit}) {
        if (!*unit) continue;
        (*unit)->clearPhy();
        (*unit)->removeFromParent();
        *unit = nullptr;
      }
      setBasketLine();
      const engine::Vec2 hand = player ? player->getPosition() : engine::Vec2(200.0f, 70.0f);
      putThrowBasket(GameTool::pix2phy(hand + engine::Vec2(50.0f, 80.0f)));
      tutorialCheck(1);
      playPlayerAnimation(kAnimBasketHandOut);
      break;
    }
    case 1:
      lineEndSpeed = kLongLineEndSpeed;
      break;
    case 2:
      setWindScreen();
      break;
  }
}

void BSKGameScene::setWindScreen() {
  windPower = 0.0f;
  if (!windArrow) return;
  engine::Sprite* screen = BSKUnit::createPieceSprite("windscreen.png");
  const engine::Size size = windArrow->getContentSize();
  screen->setPosition(size.width * 0.5f, size.height * 0.5f);
  windArrow->addChild(screen, kWindScreenZOrder);
}
