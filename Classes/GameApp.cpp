// Launch and the background and foreground hooks of the game.
#include "GameApp.h"

#include <cstdio>

#include "BSKGameScene.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/PlatformView.h"

void GameApp::initSurfaceAttributes() { engine::Application::setSurfaceAttributes(engine::SurfaceAttributes{}); }

bool GameApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  if (!director->getView()) {
    engine::View* view = engine::createPlatformView(GameConfig::displayName(), engine::Rect(0, 0, 480, 800), 1.0f);
    if (!view) return false;
    director->setView(view);
  }
  const engine::Size design = GameTool::getDesignSize();
  director->getView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
  engine::FileUtils::getInstance()->addSearchPath("res");
  director->runWithScene(BSKGameScene::createScene(true));

  PlayerData* data = PlayerData::getInstance();
  char payload[64];
  std::snprintf(payload, sizeof payload, "gold_%d_item_%d_%d_%d", data->getDataInt(0), data->getDataInt(100),
                data->getDataInt(101), data->getDataInt(102));
  GameTool::sendEvent("OpenGame", payload);
  return true;
}

void GameApp::applicationDidEnterBackground() {
  GameTool::sendEvent("Paused", "");
  // A phone may end a background process without warning: keep what this session earned.
  PlayerData::getInstance()->writePlayerData();
  engine::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
  GameTool::sendEvent("Resume", "");
  engine::Director::getInstance()->startAnimation();
}
