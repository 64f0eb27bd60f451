// The screens the game scene opens over itself: the cover at launch, the pause, help and shop
// popups from the heads-up buttons, and the revive offer when a game ends.
#include "BSKCoverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKGameScene.h"
#include "BSKPauseLayer.h"
#include "ScreenOpeners.h"
#include "engine/core/Director.h"

void BSKGameScene::showCover() {
  // The scene is still being built, so the cover goes into it rather than the running one.
  BSKCoverLayer* cover = BSKCoverLayer::create(this, true);
  getParent()->addChild(cover, 10);
  // A save that has not seen the tutorials starts from the cover.
  prepareTutorial();
}

void BSKGameScene::showReviveOffer() {
  BSKGameReviveLayer* revive = BSKGameReviveLayer::create(this, false);
  engine::Director::getInstance()->getRunningScene()->addChild(revive, 10);
}

void BSKGameScene::pauseWhenAway() {
  if (lockCount > 0 || getChildByName("RewardPanel")) return;
  openPausePopup();
}

LayerImplement* BSKGameScene::createMenuPopup(MenuPopup which) {
  switch (which) {
    case MenuPopup::Pause:
      return BSKPauseLayer::create(this, false);
    case MenuPopup::Help:
      return ScreenOpeners::createHelp(this);
    case MenuPopup::Shop:
      return ScreenOpeners::createShop(this, 0);
  }
  return nullptr;
}
