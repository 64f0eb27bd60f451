// The task ladder opened from the cover: the rows of every level read right for their targets
// and fit their boxes.
#include <map>
#include <utility>

#include "BSKCoverLayer.h"
#include "BSKTaskLayer.h"
#include "ScreenFixture.h"
#include "ScreenKit.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"

namespace {

class TaskLadderTest : public ScreenTest {
 protected:
  // Opens the ladder with the cover's tasks button at appellation `level`.
  BSKTaskLayer* openAtLevel(int level) {
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, 0);
    if (director->getRunningScene()) {
      director->replaceScene(BSKGameScene::createScene(true));
      ticks(2);
    } else {
      launch(true);
    }
    tap(screen<BSKCoverLayer>(), "Button_Achieve");
    return screen<BSKTaskLayer>();
  }

  // The task text of each bar that holds one, top down.
  static std::vector<engine::ui::Text*> rowTexts(engine::Node* ladder) {
    std::vector<engine::ui::Text*> texts;
    for (int i = 0; i < 4; ++i) {
      engine::Node* bar = GameTool::findUINode(ladder, ScreenKit::format("InfoBar%d", i).c_str());
      if (!bar) continue;
      for (engine::Node* child : bar->getChildren()) {
        if (auto* words = dynamic_cast<engine::ui::Text*>(child)) texts.push_back(words);
      }
    }
    return texts;
  }
};

TEST_F(TaskLadderTest, RowsOfEveryLevelTakeAtMostTwoLinesAndAgreeWithTheirTargets) {
  // (level, row) -> text, for targets of one and of more.
  const std::map<std::pair<int, int>, std::string> worded = {
      {{2, 1}, "Play 1 final \nshot"},        {{6, 1}, "Play 2 final \nshots"},
      {{3, 2}, "Get 1 combo \nof three"},     {{7, 1}, "Get 2 combos \nof three"},
      {{2, 2}, "Sink 1 trick \nbasket"},      {{14, 1}, "Sink 4 clean \ncombo baskets"}};
  for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    BSKTaskLayer* ladder = openAtLevel(level);
    ASSERT_NE(ladder, nullptr);
    const std::vector<engine::ui::Text*> rows = rowTexts(ladder);
    EXPECT_EQ(rows.size(), AchievementData::getInstance()->getAchieveData(level)->taskNums.size());
    for (size_t row = 0; row < rows.size(); ++row) {
      engine::Label* label = rows[row]->getLabel();
      ASSERT_NE(label, nullptr);
      const std::string& text = rows[row]->getString();
      EXPECT_LE(label->getStringNumLines(), 2) << text;
      EXPECT_LE(label->getContentSize().height, 116.0f) << text << " is taller than its bar";
      EXPECT_EQ(text.find('@'), std::string::npos) << text;
      const auto wanted = worded.find({level, static_cast<int>(row)});
      if (wanted != worded.end()) EXPECT_EQ(text, wanted->second);
    }
  }
}

}  // namespace
