/*
 * Loads the level ladder and the task texts from "taskdata.xml", then counts one game's progress
 * against the current level's tasks. setGameData has to run before counting, because it takes the
 * level and the finished tasks from the save. The counting calls raise gameNums and end in
 * checkAchieve, which tells the listener and stores either the new done mask or the next level. A
 * mask bit is a task's position in the id-sorted map, so loading and saving must walk that map in
 * the same order.
 */
#include "AchievementData.h"

#include <algorithm>
#include <cstdio>

#include "Languages.h"
#include "PlayerData.h"
#include "Plurals.h"
#include "SaveKey.h"
#include "Translations.h"
#include "XmlFileReader.h"
#include "engine/core/Log.h"

namespace {

const char kLogModule[] = "AchievementData";

// Gold given instead of a player figure the player already owns.
constexpr int kOwnedPlayerGold = 1000;
// The done mask keeps one bit per task of a level in a positive int.
constexpr size_t kMaxTasksPerLevel = 30;

// A task text's forms; logged as missing when the file has no element `name` for it.
TaskWording readWording(XmlFileReader& reader, const tinyxml2::XMLElement* data, const char* name) {
  if (!data->FirstChildElement(name)) reader.child(data, name);
  return TaskWording::read(data, name);
}

}  // namespace

AchievementData* AchievementData::achdt = nullptr;

AchievementData* AchievementData::getInstance() {
  if (!achdt) {
    achdt = new AchievementData();
    achdt->setupData();
  }
  return achdt;
}

void AchievementData::purge() {
  delete achdt;
  achdt = nullptr;
}

void AchievementData::setupData() {
  XmlFileReader reader(kLogModule, "taskdata.xml");
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  // A failed load leaves both maps empty: every level is then undefined, nothing counts and
  // untranslated texts come out empty.
  if (!reader.load(document)) return;

  if (const tinyxml2::XMLElement* levels = reader.section(document, "appellation")) {
    for (auto* data = levels->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      // A level listed twice shares one entry: the later name and player replace the earlier ones,
      // and the tasks merge.
      AchieveStruct& entry = achieveMap[reader.intAttribute(data, "level")];
      entry.name = reader.textAttribute(data, "name");
      entry.playerId = data->IntAttribute("playerid", -1);
      bool reportedExtra = false;
      for (auto* task = data->FirstChildElement("task"); task; task = task->NextSiblingElement("task")) {
        const int id = reader.intAttribute(task, "id");
        // A repeated id passes even at the limit, since it only replaces its target. With 30 tasks
        // the completion test shifts to 1 << 30, which still fits an int; one more would overflow
        // it.
        if (!entry.taskNums.count(id) && entry.taskNums.size() >= kMaxTasksPerLevel) {
          if (!reportedExtra) {
            engine::logError(kLogModule,
                             "'taskdata.xml': level '%s' has more than %zu tasks; the rest are ignored",
                             entry.name.c_str(), kMaxTasksPerLevel);
          }
          reportedExtra = true;
          continue;
        }
        entry.taskNums[id] = reader.intAttribute(task, "num");
      }
    }
  }
  if (const tinyxml2::XMLElement* texts = reader.section(document, "description")) {
    for (auto* data = texts->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      const int id = reader.intAttribute(data, "id");
      TaskWording shortText = readWording(reader, data, "short");
      descriptions[id] = {std::move(shortText), readWording(reader, data, "long")};
    }
  }
}

void AchievementData::setUpdateLayer(AchievementListener* layer) { updateLayer = layer; }

// Tasks left unfinished in an earlier game start again from 0. With task ids 0, 5 and 8, a mask of
// 5 (binary 101) starts tasks 0 and 8 at their targets and task 5 at nothing.
void AchievementData::setGameData() {
  PlayerData* save = PlayerData::getInstance();
  level = save->getDataInt(SaveKey::kLevel);
  gameNums.clear();
  const int mask = save->getDataInt(SaveKey::kDoneTaskMask);
  int bit = 0;
  for (const auto& task : getAchieveData(level)->taskNums) {
    if (mask & (1 << bit)) gameNums[task.first] = task.second;
    ++bit;
  }
}

// Looks up without inserting, so asking for an unknown level doesn't grow the ladder. All misses
// share one static entry, reset each time so that changes made through an earlier pointer don't
// linger.
AchievementData::AchieveStruct* AchievementData::getAchieveData(int wanted) {
  static AchieveStruct undefined;
  const auto found = achieveMap.find(wanted);
  if (found == achieveMap.end()) {
    undefined = AchieveStruct();
    return &undefined;
  }
  return &found->second;
}

int AchievementData::getGameNum(int id) {
  const auto found = gameNums.find(id);
  return found == gameNums.end() ? 0 : found->second;
}

int AchievementData::getGameMaxNum(int id) {
  const auto& tasks = getAchieveData(level)->taskNums;
  const auto found = tasks.find(id);
  return found == tasks.end() ? 0 : found->second;
}

const TaskWording* AchievementData::shownWording(int id, bool isShort) const {
  if (const TaskWording* translated = isShort ? Translations::taskShort(id) : Translations::taskLong(id))
    return translated;
  const auto found = descriptions.find(id);
  if (found == descriptions.end()) return nullptr;
  return isShort ? &found->second.first : &found->second.second;
}

std::string AchievementData::getTaskShort(int id) {
  const TaskWording* wording = shownWording(id, true);
  return wording ? wording->general : "";
}

std::string AchievementData::getTaskLong(int id) {
  const TaskWording* wording = shownWording(id, false);
  return wording ? wording->general : "";
}

std::string AchievementData::getTaskShort(int id, int count) {
  const TaskWording* wording = shownWording(id, true);
  return wording ? wording->forCount(count, Plurals::of(Languages::current().code, count)) : "";
}

std::string AchievementData::getTaskLong(int id, int count) {
  const TaskWording* wording = shownWording(id, false);
  return wording ? wording->forCount(count, Plurals::of(Languages::current().code, count)) : "";
}

// Negative levels show as 0 and 20 shows as 14.
int AchievementData::getPictureLevel(int wanted) { return std::min(std::max(wanted, 0), kLastPictureLevel); }

std::string AchievementData::getPlayerIconRes(int wanted) {
  const int shown = getPictureLevel(wanted);
  const int playerId = getAchieveData(shown)->playerId;
  char name[48];
  if (playerId >= 1) {
    std::snprintf(name, sizeof name, "taskbt_player%d.png", playerId);
  } else {
    // Whole division gives three neighbouring levels one picture: 0 to 2 use "taskbt0.png", 14
    // uses "taskbt4.png".
    std::snprintf(name, sizeof name, "taskbt%d.png", shown / 3);
  }
  return name;
}

// The target is looked up first so that gameNums gets no entry for a task the level lacks.
// Progress may pass the target: 9 of 10 plus 3 is kept as 12, which still counts as done, and
// later calls return before another check.
void AchievementData::plusAchieve(int id, int amount) {
  const auto& tasks = getAchieveData(level)->taskNums;
  const auto task = tasks.find(id);
  if (task == tasks.end()) return;
  int& progress = gameNums[id];
  if (progress >= task->second) return;
  progress += amount;
  checkAchieve();
}

// The score replaces the progress instead of adding to it, until the target is reached.
void AchievementData::plusMaxScore(int best) {
  const auto& tasks = getAchieveData(level)->taskNums;
  const auto task = tasks.find(0);
  if (task == tasks.end() || getGameNum(0) >= task->second) return;
  gameNums[0] = best;
  checkAchieve();
}

// One basket can count for several kinds, each with its own check and save. A combo of 3 that
// isn't clean, with special 1, counts for 5, 8 and 9; a clean one with special 2 counts for all
// nine.
void AchievementData::plusSpecialShoot(int combo, bool clean, int special) {
  const bool triple = combo > 2;
  if (triple) plusAchieve(5, 1);
  if (clean) plusAchieve(6, 1);
  if (clean && triple) plusAchieve(7, 1);
  if (special < 1) return;
  plusAchieve(8, 1);
  if (triple) plusAchieve(9, 1);
  if (clean) plusAchieve(10, 1);
  if (triple && clean) plusAchieve(11, 1);
  if (special != 2) return;
  plusAchieve(12, 1);
  if (clean) plusAchieve(13, 1);
}

void AchievementData::checkAchieve() {
  if (updateLayer) updateLayer->taskChange();
  // The finish test stands first so that progress is saved even without a listener. By the time
  // taskOver runs, the save already holds the new level.
  if (isLevelAchieveFinish() && updateLayer) updateLayer->taskOver();
}

// Rebuilds the mask from gameNums: with three tasks the full mask is (1 << 3) - 1 = 7, so 3 means
// the last is still open. The member `level` keeps the old level until setGameData runs again.
bool AchievementData::isLevelAchieveFinish() {
  const auto& tasks = getAchieveData(level)->taskNums;
  int mask = 0;
  int bit = 0;
  for (const auto& task : tasks) {
    if (getGameNum(task.first) >= task.second) mask |= 1 << bit;
    ++bit;
  }
  // A level without tasks (past the ladder's end) has nothing to finish.
  const bool finished = !tasks.empty() && mask == (1 << tasks.size()) - 1;
  PlayerData* save = PlayerData::getInstance();
  if (finished) {
    save->setData(SaveKey::kLevel, level + 1);
    // The old bits refer to the finished level's tasks and would mark the new level's tasks as
    // done.
    save->setData(SaveKey::kDoneTaskMask, 0);
    // Past the last level this reads the undefined entry, whose player is -1, so no reward is
    // given.
    const int playerId = getAchieveData(level + 1)->playerId;
    if (playerId > 0) {
      const int ownedKey = SaveKey::playerOwned(playerId);
      if (save->getDataBool(ownedKey)) {
        save->addData(SaveKey::kGold, kOwnedPlayerGold);
      } else {
        save->setData(ownedKey, 1);
      }
    }
  } else {
    save->setData(SaveKey::kDoneTaskMask, mask);
  }
  save->writePlayerData();
  return finished;
}
