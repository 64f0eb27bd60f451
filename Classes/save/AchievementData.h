// Appellation levels and their tasks from "taskdata.xml", the progress of the current game,
// task completion and level-up (stored in the save data: keys 0, 2, 3 and 201 + player).
#pragma once

#include <map>
#include <string>
#include <utility>

#include "AchievementListener.h"
#include "TaskWording.h"

class AchievementData {
 public:
  // One appellation level.
  struct AchieveStruct {
    std::string name;
    int playerId = -1;            // player figure given on reaching the level; -1 for none
    std::map<int, int> taskNums;  // task id -> target count, ascending id = bit order
  };

  // Highest level that has pictures; higher levels show the pictures of this one.
  static constexpr int kLastPictureLevel = 14;

  // The instance, created and loaded on first use; owned by the class until purge.
  // Engine thread only, like every operation below.
  static AchievementData* getInstance();
  // Deletes the instance (if any); the next getInstance builds and loads a fresh one.
  static void purge();

  // Parses "taskdata.xml" (through the search paths) into the definitions.
  void setupData();
  // The object notified of progress (the game scene; not owned; null for none).
  void setUpdateLayer(AchievementListener* layer);
  AchievementListener* getUpdateLayer() const { return updateLayer; }
  // Starts a new game's progress from keys 2 and 3: completed tasks start at their target.
  void setGameData();

  // The level's definition (owned by this object); an empty one for a level not in the file.
  AchieveStruct* getAchieveData(int level);
  // Progress of task `id` in this game (0 when not counted).
  int getGameNum(int id);
  // Target of task `id` in the current level (0 when the level has no such task).
  int getGameMaxNum(int id);
  // Texts of task kind `id` in the shown language (English where it has none), in their general
  // form (empty when not in the file).
  std::string getTaskShort(int id);
  std::string getTaskLong(int id);
  // The same texts worded for the number `count` shows in them ("Play 1 final shot"): the form
  // written for exactly that count when the file has one, else the one of the count's plural
  // category in the shown language, else the general form.
  std::string getTaskShort(int id, int count);
  std::string getTaskLong(int id, int count);
  // Icon frame name of a level: "taskbt_player%d.png" or "taskbt%d.png", levels above 14 as 14.
  std::string getPlayerIconRes(int level);
  // The level whose pictures show for `level`: past the ladder's end (all done) the last one.
  static int getPictureLevel(int level);

  // Counts `amount` for task `id` of the current level, unless absent or already complete.
  void plusAchieve(int id, int amount);
  // Reports the best score for task 0.
  void plusMaxScore(int best);
  // Counts task kinds 5 to 13 for one basket (combo so far, rim untouched, special 0-2).
  void plusSpecialShoot(int combo, bool clean, int special);
  // Notifies the listener and checks for level-up.
  void checkAchieve();
  // Recomputes and saves the completion mask; on completion raises the level and rewards.
  bool isLevelAchieveFinish();

  // The instance getInstance built (owned by the class), or null before it or after purge.
  static AchievementData* achdt;

 private:
  AchievementData() = default;
  // The shown language's forms of task kind `id`, else the English ones; null when neither exists.
  const TaskWording* shownWording(int id, bool isShort) const;

  std::map<int, AchieveStruct> achieveMap;
  std::map<int, std::pair<TaskWording, TaskWording>> descriptions;  // task id -> (short, long)
  int level = 0;
  AchievementListener* updateLayer = nullptr;
  std::map<int, int> gameNums;
};
