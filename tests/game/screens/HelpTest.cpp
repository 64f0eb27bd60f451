/*
 * Checks what the four task bars of the help popup show against the level's entry in the
 * achievement data. Player data key 2 picks the level and key 3 holds the bit mask of finished
 * tasks. The parameterised cases build the panel on its own with createHelpNode, while the other
 * tests open the popup from a running game with Button_Help and close it with Button_Back. Where a
 * test sets these keys, it does so before the game scene is created.
 */
#include <map>
#include <utility>

#include "BSKHelpLayer.h"
#include "ScreenFixture.h"
#include "ScreenKit.h"
#include "engine/render/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

class HelpTest : public ScreenTest {
 protected:
  // The long texts shown on the four bars, "" for an empty bar.
  std::vector<std::string> barTexts(engine::Node* panel) {
    // One entry per bar, in bar order, so the result compares directly with a four-entry
    // expectation. A missing bar gives "(no bar)" rather than "", otherwise it would pass for an
    // empty one.
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
      engine::Node* bar = GameTool::findUINode(panel, ScreenKit::format("InfoBar%d", i).c_str());
      if (!bar) {
        texts.push_back("(no bar)");
        continue;
      }
      std::string text;
      for (engine::Node* child : bar->getChildren()) {
        if (auto* words = dynamic_cast<engine::ui::Text*>(child)) text = words->getString();
      }
      texts.push_back(text);
    }
    return texts;
  }
};

struct UnfinishedTasks {
  int level;
  // Bit i stands for the level's i-th task in id order, not for task id i. Level 6 holds 1, 4, 8
  // and 9, so 0b1001 finishes tasks 1 and 9 and leaves 4 and 8 to be shown.
  int doneMask;
  std::vector<int> shownIds;  // by bar, the rest empty
};

class HelpBarsTest : public HelpTest, public ::testing::WithParamInterface<UnfinishedTasks> {};

TEST_P(HelpBarsTest, UnfinishedTasksFillTheBarsInOrder) {
  const UnfinishedTasks& c = GetParam();
  PlayerData::getInstance()->setData(2, c.level);
  PlayerData::getInstance()->setData(3, c.doneMask);
  launch(false);
  AchievementData* achievements = AchievementData::getInstance();
  // Starts as four empty texts, so bars past the end of shownIds must be empty too; with mask
  // 0b111 on level 1 that is all four.
  std::vector<std::string> expected(4, "");
  for (size_t i = 0; i < c.shownIds.size(); ++i) {
    // The lookup is by task id and throws if the level does not hold that id, so a wrong case
    // table cannot pass quietly.
    const int target = achievements->getAchieveData(c.level)->taskNums.at(c.shownIds[i]);
    expected[i] = achievements->getTaskLong(c.shownIds[i], target);
    XMLTextData::replaceSign(expected[i], target);
  }
  // If the task texts failed to load, expected and shown could both be empty and the comparison
  // below would prove nothing.
  EXPECT_FALSE(expected.front().empty() && !c.shownIds.empty()) << "task texts are loaded";
  EXPECT_EQ(barTexts(BSKHelpLayer::createHelpNode()), expected);
}

// Level 1 holds tasks 0, 1 and 6; level 6 holds 1, 4, 8 and 9.
INSTANTIATE_TEST_SUITE_P(Cases, HelpBarsTest,
                         ::testing::Values(UnfinishedTasks{1, 0, {0, 1, 6}},
                                           UnfinishedTasks{1, 0b010, {0, 6}}, UnfinishedTasks{1, 0b111, {}},
                                           UnfinishedTasks{6, 0b1001, {4, 8}},
                                           UnfinishedTasks{6, 0, {1, 4, 8, 9}}));

TEST_F(HelpTest, EveryLevelsRowsNameTheirTargetsInAtMostThreeLines) {
  // (level, bar) -> text, for targets of one and of more.
  const std::map<std::pair<int, int>, std::string> worded = {
      {{2, 1}, "Play 1 final shot: when the clock runs out, the ball in your hand is the final shot."},
      {{6, 1}, "Play 2 final shots: when the clock runs out, the ball in your hand is the final shot."}};
  for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    PlayerData::getInstance()->setData(2, level);
    // The first round launches the game; later rounds swap in a new game scene, so the popup is
    // opened from a game created after the level was set.
    if (director->getRunningScene()) {
      director->replaceScene(BSKGameScene::createScene(false));
      ticks(2);
    } else {
      launch(false);
    }
    tap(game(), "Button_Help");
    BSKHelpLayer* help = screen<BSKHelpLayer>();
    ASSERT_NE(help, nullptr);
    // Counts along taskNums in step with the bars. No task is marked done here, so the n-th entry
    // belongs on InfoBar n.
    int bar = 0;
    for (const auto& [id, target] : AchievementData::getInstance()->getAchieveData(level)->taskNums) {
      engine::Node* row = GameTool::findUINode(help, ScreenKit::format("InfoBar%d", bar).c_str());
      ASSERT_NE(row, nullptr) << "bar " << bar;
      engine::ui::Text* words = nullptr;
      for (engine::Node* child : row->getChildren()) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(child)) words = text;
      }
      ASSERT_NE(words, nullptr) << "bar " << bar;
      const std::string& text = words->getString();
      // The spaces make the target match as a whole number: a target of 1 is found in "Play 1
      // final" but not in "Play 10 final".
      EXPECT_NE(text.find(" " + std::to_string(target) + " "), std::string::npos) << text;
      EXPECT_EQ(text.find('@'), std::string::npos) << text;
      EXPECT_LE(words->getLabel()->getStringNumLines(), 3) << text;
      EXPECT_LE(words->getLabel()->getContentSize().height, 116.0f) << text << " is taller than its bar";
      const auto wanted = worded.find({level, bar});
      if (wanted != worded.end()) {
        EXPECT_EQ(text, wanted->second);
      }
      ++bar;
    }
    tap(help, "Button_Back");
    ticks(2);
  }
}

TEST_F(HelpTest, OpensOverAPausedGameWithThisGamesCountsAndBackResumesIt) {
  // Level 1 holds tasks 0, 1 and 6, which puts task 1 second, on InfoBar1.
  PlayerData::getInstance()->setData(2, 1);
  launch(false);
  // Counted after the launch and before the popup opens, so the 4 on the bar can only come from
  // the running game's counts.
  AchievementData::getInstance()->plusAchieve(1, 4);
  tap(game(), "Button_Help");
  BSKHelpLayer* help = screen<BSKHelpLayer>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(count("HelpPush"), 1);
  EXPECT_GE(game()->getLockCount(), 1);

  // Task 1 sits on bar 1; its counter is the label in the icon frame.
  engine::Node* bar = GameTool::findUINode(help, "InfoBar1");
  ASSERT_NE(bar, nullptr);
  std::string shown;
  for (engine::Node* child : bar->getChildren()) {
    for (engine::Node* grand : child->getChildren()) {
      if (auto* label = dynamic_cast<engine::ui::TextBMFont*>(grand)) shown = label->getString();
    }
  }
  EXPECT_EQ(shown, "4");

  // The pop is counted during the tap itself, but the layer is looked for only after two ticks,
  // when its removal is done and its lock given back.
  tap(help, "Button_Back");
  EXPECT_EQ(count("HelpPop"), 1);
  ticks(2);
  EXPECT_EQ(screen<BSKHelpLayer>(), nullptr);
  EXPECT_EQ(game()->getLockCount(), 0);
  EXPECT_TRUE(GameTool::findUINode(game(), "GameHighUI")->isVisible());
}

}  // namespace
