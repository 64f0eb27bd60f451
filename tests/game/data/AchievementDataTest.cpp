/*
 * Drives AchievementData through small fixture tables and checks what it answers, what it saves
 * and what it tells its listener. A typical test stores a level and a completion mask in
 * PlayerData, starts a game from them, reports shots or scores, and then reads progress from the
 * task data and results from the save. The recording listener counts the notifications on the way.
 * The order matters: the save entries must be set before the game data is, because progress starts
 * from them.
 */
#include <fstream>

#include "DataTestSupport.h"

namespace {

// Records what the task data tells the game scene.
struct RecordingScene : AchievementListener {
  void taskChange() override { ++changes; }
  void taskOver() override { ++overs; }
  int changes = 0;
  int overs = 0;
};

}  // namespace

class AchievementDataTest : public DataTest {
 protected:
  // Starts a game at `level` with the completion mask `mask`.
  AchievementData* startGame(int level, int mask) {
    // Entry 2 of the save holds the level and entry 3 the mask of completed tasks. Both are
    // written before setGameData, which starts the game from them.
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, mask);
    AchievementData* tasks = AchievementData::getInstance();
    tasks->setUpdateLayer(&scene);
    tasks->setGameData();
    return tasks;
  }

  // The entry text of the save file as written last.
  std::string storedText() {
    std::string text;
    static_cast<void>(PlayerData::getInstance()->readFileData("savedata", text, true));  // none: empty
    return text;
  }

  // Belongs to the fixture, so its counters add up over several startGame calls within one test.
  RecordingScene scene;
};

TEST_F(AchievementDataTest, ReadsLevelsAndTexts) {
  AchievementData* tasks = AchievementData::getInstance();
  EXPECT_EQ(AchievementData::achdt, tasks);
  const AchievementData::AchieveStruct* first = tasks->getAchieveData(0);
  EXPECT_EQ(first->name, "Rookie");
  EXPECT_EQ(first->playerId, -1);
  // The map goes from task kind to target. Its key order also fixes the positions in the
  // completion mask: kinds 0, 1 and 5 take bits 0, 1 and 2.
  EXPECT_EQ(first->taskNums, (std::map<int, int>{{0, 100}, {1, 20}, {5, 2}}));
  EXPECT_EQ(tasks->getAchieveData(1)->playerId, 2);
  // A level that the table lacks still gives a valid entry, with no tasks and no player.
  EXPECT_TRUE(tasks->getAchieveData(7)->taskNums.empty());
  EXPECT_EQ(tasks->getAchieveData(7)->playerId, -1);

  EXPECT_EQ(tasks->getTaskShort(1), "Win @n seconds");
  EXPECT_EQ(tasks->getTaskLong(1), "Win @n seconds\\nof time bonus in one game");
  EXPECT_EQ(tasks->getTaskShort(9), "");

  // Forms for exact counts; every other count reads the general form.
  const struct {
    int id, count;
    const char* shortText;
    const char* longText;
  } forms[] = {{4, 1, "Play @n final shot", "Final shots: @n"},
               {4, 2, "Play a pair of final shots", "Final shots: @n"},
               {4, 3, "Play @n final shots", "Final shots: @n"},
               {4, 0, "Play @n final shots", "Final shots: @n"},
               {1, 1, "Win @n seconds", "Win @n seconds\\nof time bonus in one game"},
               {9, 1, "", ""}};
  // Kind 4 has short forms of its own for 1 and 2, while 3 and 0 fall back to the general one and
  // its long text stays the same. Kind 1 has no special forms, and the unknown kind 9 gives empty
  // texts.
  for (const auto& c : forms) {
    EXPECT_EQ(tasks->getTaskShort(c.id, c.count), c.shortText) << c.id << " for " << c.count;
    EXPECT_EQ(tasks->getTaskLong(c.id, c.count), c.longText) << c.id << " for " << c.count;
  }
  EXPECT_EQ(tasks->getTaskShort(4), "Play @n final shots");

  const struct {
    int level;
    const char* icon;
  } icons[] = {{0, "taskbt0.png"},        {1, "taskbt_player2.png"},  {2, "taskbt0.png"},
               {3, "taskbt1.png"},        {14, "taskbt_player5.png"}, {15, "taskbt_player5.png"},
               {40, "taskbt_player5.png"}};
  // Levels 15 and 40 answer like 14, so past the end of the ladder the last icon stays.
  for (const auto& c : icons) EXPECT_EQ(tasks->getPlayerIconRes(c.level), c.icon) << c.level;
}

TEST_F(AchievementDataTest, CountingStopsAtCompletionAndSavesTheMask) {
  AchievementData* tasks = startGame(0, 0);
  tasks->plusAchieve(1, 10);
  EXPECT_EQ(tasks->getGameNum(1), 10);
  EXPECT_EQ(scene.changes, 1);
  // The target is 20, so 10 + 15 completes the task at 25. The step is not cut down to the target,
  // and it still counts as a change.
  tasks->plusAchieve(1, 15);
  EXPECT_EQ(tasks->getGameNum(1), 25) << "progress may pass the target";
  EXPECT_EQ(scene.changes, 2);
  tasks->plusAchieve(1, 5);
  // Kind 7 is not among the tasks of level 0, so it is neither counted nor announced.
  tasks->plusAchieve(7, 1);
  EXPECT_EQ(tasks->getGameNum(1), 25);
  EXPECT_EQ(tasks->getGameNum(7), 0);
  EXPECT_EQ(scene.changes, 2) << "complete or foreign tasks change nothing";
  EXPECT_EQ(scene.overs, 0);
  EXPECT_EQ(tasks->getGameMaxNum(1), 20);
  EXPECT_EQ(tasks->getGameMaxNum(7), 0);
  EXPECT_NE(storedText().find("3:2;"), std::string::npos) << "task 1 sits in position 1";
}

TEST_F(AchievementDataTest, CompletedTasksStartAtTheirTarget) {
  // The mask 5 is binary 101, which marks positions 0 and 2 as done: kinds 0 and 5 start at their
  // targets of 100 and 2, while kind 1 in position 1 starts at 0.
  AchievementData* tasks = startGame(0, 5);
  EXPECT_EQ(tasks->getGameNum(0), 100);
  EXPECT_EQ(tasks->getGameNum(1), 0);
  EXPECT_EQ(tasks->getGameNum(5), 2);
  tasks->plusMaxScore(500);
  EXPECT_EQ(tasks->getGameNum(0), 100) << "a complete best-score task stays";
  EXPECT_EQ(scene.changes, 0);
}

TEST_F(AchievementDataTest, FinishingALevelRaisesItAndGivesThePlayer) {
  AchievementData* tasks = startGame(0, 0);
  // A score of 40 leaves the target of 100 open; the 150 below passes it.
  tasks->plusMaxScore(40);
  EXPECT_EQ(tasks->getGameNum(0), 40);
  tasks->plusMaxScore(150);
  tasks->plusAchieve(1, 20);
  tasks->plusSpecialShoot(3, false, 0);
  EXPECT_EQ(scene.overs, 0);
  // Kind 5 needs two shots with a combo of 3 or more. This second one closes the last open task,
  // so the level ends here and not on the call before.
  tasks->plusSpecialShoot(4, false, 0);
  EXPECT_EQ(scene.overs, 1);

  PlayerData* save = PlayerData::getInstance();
  EXPECT_EQ(save->getDataInt(2), 1);
  // The mask belongs to one level, so it is cleared when the level rises.
  EXPECT_EQ(save->getDataInt(3), 0);
  EXPECT_TRUE(save->getDataBool(203)) << "level 1 gives player 2";
  EXPECT_EQ(save->getDataInt(0), 0);
  EXPECT_EQ(tasks->getGameNum(1), 20) << "the old level answers until the next game";
  EXPECT_EQ(tasks->getGameMaxNum(5), 2);

  // Only this call moves the running game to level 1, whose tasks include kind 6 with a target of
  // 1.
  tasks->setGameData();
  EXPECT_EQ(tasks->getGameNum(1), 0);
  EXPECT_EQ(tasks->getGameMaxNum(6), 1);
}

TEST_F(AchievementDataTest, AnOwnedRewardPlayerGivesGoldInstead) {
  // Marks the reward player of level 1 as owned already, the same entry that the test above sees
  // set on reaching it.
  PlayerData::getInstance()->setData(203, 1);
  PlayerData::getInstance()->setData(0, 40);
  // The mask 3 is binary 011: kinds 0 and 1 are done, so two counts of kind 5 finish the level.
  AchievementData* tasks = startGame(0, 3);
  tasks->plusAchieve(5, 2);
  EXPECT_EQ(scene.overs, 1);
  // The 40 stored before plus 1000 in place of the player.
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 1040);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(2), 1);
}

TEST_F(AchievementDataTest, SpecialShotsCountTheirKinds) {
  const struct {
    int combo;
    bool clean;
    int special;
    std::vector<int> kinds;
  } cases[] = {
      {1, false, 0, {}},
      {3, false, 0, {5}},
      {1, true, 0, {6}},
      {3, true, 0, {5, 6, 7}},
      {2, false, 1, {8}},
      {3, true, 1, {5, 6, 7, 8, 9, 10, 11}},
      {1, true, 2, {6, 8, 10, 12, 13}},
      {3, false, 2, {5, 8, 9, 12}},
  };
  // A combo of 3 or more counts kind 5, a clean shot 6, and both together 7. A special of 1 or 2
  // counts 8, with the combo 9, with clean 10, with both 11. A special of 2 adds 12, and 13 when
  // clean. So {1, true, 2} gives 6, 8, 10, 12 and 13.
  for (const auto& c : cases) {
    // Starting again clears the progress, so each case counts from zero.
    AchievementData* tasks = startGame(3, 0);
    tasks->plusSpecialShoot(c.combo, c.clean, c.special);
    std::vector<int> counted;
    for (int kind = 5; kind <= 13; ++kind) {
      if (tasks->getGameNum(kind) == 1) counted.push_back(kind);
    }
    EXPECT_EQ(counted, c.kinds) << c.combo << " " << c.clean << " " << c.special;
  }
}

TEST_F(AchievementDataTest, ALevelPastTheLadderHasNothingToFinish) {
  AchievementData* tasks = startGame(15, 0);
  tasks->plusAchieve(4, 1);
  // An empty task list must not pass as a finished one, or the level would go on rising past the
  // ladder.
  EXPECT_FALSE(tasks->isLevelAchieveFinish());
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(2), 15);
  EXPECT_EQ(scene.changes, 0);
}

TEST_F(AchievementDataTest, ALevelKeepsOnlyTheTasksItsDoneMaskCanHold) {
  std::string many;
  for (int id = 0; id < 40; ++id) many += "<task id=\"" + std::to_string(id) + "\" num=\"1\"/>";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader opens it.
  std::ofstream(writableDir_ / "taskdata.xml")
      << "<root><appellation><data level=\"0\" name=\"Many\">" << many << "</data></appellation></root>";
  // Has to come before the first getInstance of the test, which startGame makes, so that the
  // tables are read from the new file.
  engine::FileUtils::getInstance()->setResourceRoot(writableDir_.string());

  AchievementData* tasks = startGame(0, 0);
  EXPECT_EQ(tasks->getAchieveData(0)->taskNums.size(), 30u);
  EXPECT_EQ(linesWith("more than 30 tasks"), 1);
  // Kinds 0 to 28 fill the lowest 29 bits, and the mask becomes (1 << 29) - 1. Kind 29 is the
  // thirtieth and last task kept, so completing it raises the level.
  for (int id = 0; id < 29; ++id) tasks->plusAchieve(id, 1);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(3), (1 << 29) - 1);
  tasks->plusAchieve(29, 1);
  EXPECT_EQ(scene.overs, 1);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(2), 1);
}

TEST_F(AchievementDataTest, MalformedTaskFileGivesNoLevelsAndOneLine) {
  useResources("bad");
  AchievementData* tasks = AchievementData::getInstance();
  EXPECT_TRUE(tasks->getAchieveData(0)->taskNums.empty());
  EXPECT_EQ(tasks->getTaskShort(1), "");
  EXPECT_EQ(tasks->getPlayerIconRes(0), "taskbt0.png");
  // Several lookups leave a single line in the log, so the broken file is reported once and not on
  // each access.
  EXPECT_EQ(linesWith("taskdata.xml"), 1);
}
