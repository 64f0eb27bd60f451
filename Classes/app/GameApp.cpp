#include "GameApp.h"

#include "BSKGameScene.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "Languages.h"
#include "Notices.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "ReplayStore.h"
#include "Replays.h"
#include "SaveKey.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/PlatformView.h"

void GameApp::initSurfaceAttributes() { setSurfaceAttributes(engine::SurfaceAttributes{8, 8, 8, 8, 24, 8}); }

bool GameApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  engine::View* view = director->getView();
  if (!view) {
    view = engine::createPlatformView(GameConfig::displayName(), engine::Rect(0, 0, 480, 800), 1.0f);
    director->setView(view);
  }
  const engine::Size design = GameTool::getInstance()->getDesignSize();
  if (view) view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
  engine::FileUtils::getInstance()->addSearchPath("res");
  PlatformFunc::forwardGameEvents();
  Languages::chooseAtLaunch();
  // In the browser the language's pictures may have to come first; elsewhere this runs at once.
  PlatformFunc::fetchLanguagePictures(Languages::current(), [this] { startRun(); });
  return true;
}

void GameApp::startRun() {
  engine::Director* director = engine::Director::getInstance();
  if (!replayFile_.empty()) {
    // The replay builds its own scene from the next tick on; a refused file ends the run. A replay
    // run is no launch of the game: it sends nothing.
    std::string bytes, reason;
    const auto read = engine::SafeFile::read(replayFile_, ReplayStore::kMaxFileBytes, bytes, reason);
    if (read != engine::SafeFile::ReadStatus::Ok)
      engine::logError(
          "replay", "'%s' is refused: %s", engine::printable(replayFile_).c_str(),
          read == engine::SafeFile::ReadStatus::Missing ? "there is no such file" : reason.c_str());
    replayRefused_ = read != engine::SafeFile::ReadStatus::Ok || !Replays::playFile(bytes, replayFile_);
    if (replayRefused_) director->end();
    return;
  }
  engine::Scene* scene = BSKGameScene::createScene(true);
  director->runWithScene(scene);
  // Once the cover shows, a run that will keep no progress says why.
  scene->runAction(engine::CallFunc::create([] { Notices::showProgressNotKept(); }));

  PlayerData* data = PlayerData::getInstance();
  GameTool::sendEvent(GameEvent::kOpenGame,
                      GameEvent::goldItemsPayload(
                          data->getDataInt(SaveKey::kGold), data->getDataInt(SaveKey::itemCount(0)),
                          data->getDataInt(SaveKey::itemCount(1)), data->getDataInt(SaveKey::itemCount(2))));
}

namespace {

// The game layer of the running scene, or null (no scene yet, or another scene).
BSKGameScene* runningGame() {
  return BSKGameScene::findIn(engine::Director::getInstance()->getRunningScene());
}

}  // namespace

bool GameApp::replayFailed() const { return replayRefused_ || Replays::playbackDiverged(); }

void GameApp::applicationDidEnterBackground() {
  if (!engine::admitInput({engine::InputRecord::Kind::FocusLost, 0, engine::Vec2::ZERO, engine::Vec2::ZERO}))
    return;
  GameTool::sendEvent(GameEvent::kPaused, "");
  // Coming back must never drop the player into a running clock.
  if (BSKGameScene* game = runningGame()) game->pauseWhenAway();
  PlayerData::getInstance()->writePlayerData();
  engine::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
  if (!engine::admitInput(
          {engine::InputRecord::Kind::FocusGained, 0, engine::Vec2::ZERO, engine::Vec2::ZERO}))
    return;
  GameTool::sendEvent(GameEvent::kResume, "");
  engine::Director::getInstance()->startAnimation();
}
