// The game's shutdown routine, kept apart from the toolbox so it can change on its own.
#include <cstdio>
#include <utility>

#include "AchievementData.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"

namespace {

GameTool::ShutdownSteps& shutdownSteps() {
  static GameTool::ShutdownSteps steps;
  return steps;
}

void run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

void GameTool::setShutdownSteps(ShutdownSteps steps) { shutdownSteps() = std::move(steps); }

void GameTool::gameEnd() {
  // A replay still playing gives the player's own save values back first.
  run(shutdownSteps().beforeClosing);
  // The payload is taken before anything is purged, so it carries this moment's values.
  PlayerData* save = PlayerData::getInstance();
  char payload[160];
  std::snprintf(payload, sizeof payload, "player_%d_bk_%d_gold_%d_item_%d_%d_%d",
                save->getDataInt(SaveKey::kPlayer), save->getDataInt(SaveKey::kBackground),
                save->getDataInt(SaveKey::kGold), save->getDataInt(SaveKey::itemCount(0)),
                save->getDataInt(SaveKey::itemCount(1)), save->getDataInt(SaveKey::itemCount(2)));
  sendEvent("CloseGame", payload);

  AchievementData::purge();
  ShopData::purge();
  XMLTextData::purge();
  // The save data goes last: its destructor writes the save file.
  PlayerData::purge();
  run(shutdownSteps().afterSaving);
  engine::ArmatureDataManager::destroyInstance();

  engine::Director::getInstance()->end();
  run(shutdownSteps().afterEnding);

  delete gmtool;
  gmtool = nullptr;
}
