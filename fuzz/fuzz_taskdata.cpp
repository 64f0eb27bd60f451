// The task ladder ("taskdata.xml"): loaded, then a few levels played through to completion.
#include <cstdio>

#include "AchievementData.h"
#include "FuzzSupport.h"
#include "PlayerData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratchFile("taskdata.xml", fuzz::asText(data, size));
  // Without this, progress saved by an earlier input would decide the starting level of this one.
  std::remove((fuzz::scratchDir() + "savedata").c_str());
  AchievementData* tasks = AchievementData::getInstance();
  for (int round = 0; round < 3; ++round) {
    tasks->setGameData();
    // Read again each round, since finishing the tasks below may change the stored level.
    const int level = PlayerData::getInstance()->getDataInt(2);
    tasks->getPlayerIconRes(level);
    tasks->plusSpecialShoot(3, true, 2);
    tasks->plusMaxScore(100);
    for (const auto& task : tasks->getAchieveData(level)->taskNums) {
      tasks->getTaskShort(task.first, task.second);
      tasks->getTaskLong(task.first, task.second);
      // Adds just the gap to the target: with 10 wanted and 4 counted it adds 6.
      tasks->plusAchieve(task.first, task.second - tasks->getGameNum(task.first));
    }
  }
  AchievementData::purge();
  PlayerData::purge();
  return 0;
}
