// What the task data notifies while tasks are counted: the game scene implements it.
#pragma once

class AchievementListener {
 public:
  // A task's progress changed: refresh the counters, start the completion handling.
  virtual void taskChange() = 0;
  // Every task of the level is done (keys 2 and 3 already hold the new level): show the reward.
  virtual void taskOver() = 0;

 protected:
  ~AchievementListener() = default;
};
