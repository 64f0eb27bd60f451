// Set-up shared by the game's fixtures: the built content tree as the game reads it, a save that
// skips the tutorials, and the portrait design view.
#pragma once

#include <filesystem>

#include "AchievementData.h"
#include "DesignView.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "ReplayStore.h"
#include "Replays.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"

// A fresh FileUtils over the built content tree (root and "res" searched), writing to `dataDir`.
inline void useBuiltContent(const std::filesystem::path& dataDir) {
  engine::FileUtils::destroyInstance();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(THREEBOARDS_RES_ROOT);
  files->addSearchPath("res");
  files->setWritablePath(dataDir.string() + "/");
}

// An emptied `dataDir` as the writable directory over the built content tree, with nothing on the
// search paths: the launch adds "res" itself, as it does on a device.
inline void freshLaunchDirectory(const std::filesystem::path& dataDir) {
  ReplayStore::finishWriting();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::FileUtils::destroyInstance();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(THREEBOARDS_RES_ROOT);
  files->setWritablePath(dataDir.string() + "/");
}

// Deletes the data singletons, so their next use reads the files afresh; a replay still being
// written is written first, and the run's replay state (a --replay run, the last game) ends as the
// game's shutdown ends it, so the next case records and sends as a fresh launch. The audio engine
// ends too: headless ticks outrun the sound, so the effects a case started would still hold their
// channels and leave the next case none free.
inline void purgeGameData() {
  ReplayStore::finishWriting();
  Replays::runEnded();
  engine::AudioEngine::end();
  AchievementData::purge();
  ShopData::purge();
  XMLTextData::purge();
  PlayerData::purge();
}

// Marks both tutorials seen, so a game shows only the play, and seeds the game's random numbers.
inline void skipTutorialsAndSeed() {
  PlayerData::getInstance()->setData(6, 1);
  PlayerData::getInstance()->setData(7, 1);
  GameTool::seedRandom(20261223);
}
