// The game's shutdown routine, kept apart from the toolbox so it can change on its own.
#include <cstdio>

#include "AchievementData.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "replay/ReplayStore.h"
#include "replay/Replays.h"

void GameTool::gameEnd() {
  // A replay still playing gives the player's own save values back first.
  Replays::stop();
  // The payload is taken before anything is purged, so it carries this moment's values.
  PlayerData* save = PlayerData::getInstance();
  char payload[160];
  std::snprintf(payload, sizeof payload, "player_%d_bk_%d_gold_%d_item_%d_%d_%d", save->getDataInt(SaveKey::kPlayer),
                save->getDataInt(SaveKey::kBackground), save->getDataInt(SaveKey::kGold),
                save->getDataInt(SaveKey::itemCount(0)), save->getDataInt(SaveKey::itemCount(1)),
                save->getDataInt(SaveKey::itemCount(2)));
  sendEvent("CloseGame", payload);

  AchievementData::purge();
  ShopData::purge();
  XMLTextData::purge();
  // The save data goes last: its destructor writes the save file.
  PlayerData::purge();
  ReplayStore::finishWriting();
  engine::ArmatureDataManager::destroyInstance();

  engine::Director::getInstance()->end();
  Replays::runEnded();

  delete gmtool;
  gmtool = nullptr;
}
