// The screens opened over the game. Until a screen exists the game goes on without it:
// no cover means a game starts at once, no revive offer means a new game begins.
#include "BSKGameScene.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"

void BSKGameScene::showCover() { startGame(); }

void BSKGameScene::showReviveOffer() {
  engine::logInfo("game", "game over with %d points; a new game starts", score);
  // The next-throw step that ended the game is still running: start after it.
  gamePause(false);
  runAction(engine::CallFunc::create([this] { startGame(); }));
}

LayerImplement* BSKGameScene::createMenuPopup(MenuPopup) { return nullptr; }
