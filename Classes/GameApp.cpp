/*
 * Starts the game and carries it through the background and back. Launch sets up the view, the
 * design size and the search path, then runs the first scene and reports the saved gold and item
 * counts. Going to the background pauses the game layer found by runningGame, writes the save and
 * stops the frame loop. Coming back restarts only the frame loop.
 */
#include "GameApp.h"

#include "BSKGameScene.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/PlatformView.h"

void GameApp::initSurfaceAttributes() { setSurfaceAttributes(engine::SurfaceAttributes{8, 8, 8, 8, 24, 8}); }

bool GameApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  engine::View* view = director->getView();
  // A view already set on the director is kept; the 480 by 800 window is made only when there is
  // none.
  if (!view) {
    view = engine::createPlatformView(GameConfig::displayName(), engine::Rect(0, 0, 480, 800), 1.0f);
    director->setView(view);
  }
  const engine::Size design = GameTool::getInstance()->getDesignSize();
  if (view) view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
  // Added before the scene is created, so that assets named relative to "res" can be found while
  // it is built.
  engine::FileUtils::getInstance()->addSearchPath("res");

  director->runWithScene(BSKGameScene::createScene(true));

  PlayerData* data = PlayerData::getInstance();
  GameTool::sendEvent(GameEvent::kOpenGame,
                      GameEvent::goldItemsPayload(data->getDataInt(0), data->getDataInt(100), data->getDataInt(101),
                                                  data->getDataInt(102)));
  return true;
}

namespace {

// The game layer of the running scene, or null (no scene yet, or another scene).
BSKGameScene* runningGame() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  // Looks only at the scene's direct children, so the game layer must stay one of them to be
  // paused in the background.
  for (engine::Node* child : scene->getChildren()) {
    if (auto* game = dynamic_cast<BSKGameScene*>(child)) return game;
  }
  return nullptr;
}

}  // namespace

void GameApp::applicationDidEnterBackground() {
  GameTool::sendEvent(GameEvent::kPaused, "");
  // Coming back must never drop the player into a running clock.
  if (BSKGameScene* game = runningGame()) game->pauseWhenAway();
  // Written here because the system may end a process in the background without running the
  // PlayerData destructor. It comes after the pause, so values changed by pausing are saved too.
  PlayerData::getInstance()->writePlayerData();
  engine::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
  GameTool::sendEvent(GameEvent::kResume, "");
  engine::Director::getInstance()->startAnimation();
}
