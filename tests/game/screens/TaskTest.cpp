// The task ladder, the task panel, the pause screen's two level pictures and the revive
// screen's count of open tasks, each built from the save's level (key 2) and done mask (key 3);
// the ladder's texts fitting their rows and agreeing with their targets at every level.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BSKCoverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPauseLayer.h"
#include "BSKTaskLayer.h"
#include "ScreenFixture.h"
#include "ScreenKit.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// The tests put a level and a done mask into the save data, build a screen or panel from it, then
// walk the resulting nodes and compare positions, sprite frames and words with what that level
// calls for. The level has to be set before the screen is built. TaskTest works over a running
// game scene, adding a layer with open() or asking a static builder for a bare node, while
// TaskLadderTest goes through the cover's button. Nodes are recognised by type, z-order, tag or
// name, so a change to any of these in the screens shows up here.
constexpr float kNear = 0.5f;

// False also when the node is no sprite or the frame is not in the cache, so callers can pass any
// child, and an unloaded sheet fails a positive check instead of crashing.
bool showsFrame(engine::Node* node, const std::string& frame) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && wanted && sprite->isFrameDisplayed(wanted);
}

bool near(const engine::Vec2& a, const engine::Vec2& b) { return a.distance(b) < kNear; }

// Where the ladder puts level n's icon: rows of five from the top.
engine::Vec2 ladderSpot(int n) { return {375.0f + 138.0f * (n % 5 - 2), 1170.0f - 150.0f * (n / 5)}; }

class TaskTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    launch(false);  // loads the task sheet with the game scene
  }

  // Bit i of the mask marks task i of the level as done, the lowest bit being the first bar. Both
  // values are written each time, so no case inherits a mask from the one before.
  void atLevel(int level, int doneMask) {
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, doneMask);
  }

  // Opens a screen over the game, as the cover or the game does.
  template <class Screen>
  Screen* open() {
    // The scene holds the layer from here on; a test that opens several in a loop removes each one
    // before the next.
    Screen* layer = Screen::create(nullptr, false);
    director->getRunningScene()->addChild(layer, 20);
    ticks(1);
    return layer;
  }
};

TEST_F(TaskTest, LadderShadesLevelsAheadAndPointsAtTheNextOne) {
  // 13 is the last level with a next one to point at, 14 is the last icon, and 15 lies past the
  // end of the ladder.
  for (const int level : {0, 6, 13, 14, 15}) {
    SCOPED_TRACE(level);
    atLevel(level, 0);
    BSKTaskLayer* ladder = open<BSKTaskLayer>();
    std::set<int> icons;
    std::vector<engine::Vec2> masks;
    std::vector<engine::Node*> arrows;
    for (engine::Node* child : ladder->getChildren()) {
      if (auto* clip = dynamic_cast<engine::ClippingNode*>(child)) {
        masks.push_back(clip->getPosition());
      } else if (child->getLocalZOrder() == 5) {
        arrows.push_back(child);
      } else if (child->getLocalZOrder() == 0 && child->getTag() >= 0 && child->getTag() < 15) {
        // The tag is the level number. Fifteen distinct tags, all within 0 to 14, prove that no
        // level lacks its icon.
        const int n = child->getTag();
        icons.insert(n);
        // Icon 7, for example, is in column 2 of row 1, so it belongs at (375, 1020).
        EXPECT_TRUE(near(child->getPosition(), ladderSpot(n))) << "icon " << n;
        EXPECT_TRUE(showsFrame(child, AchievementData::getInstance()->getPlayerIconRes(n))) << "icon " << n;
      }
    }
    EXPECT_EQ(icons.size(), 15u);
    // Level 6 leaves 8 masks, on icons 7 to 14. The clamp keeps level 15 from asking for -1.
    const int ahead = level >= 14 ? 0 : 14 - level;
    ASSERT_EQ(static_cast<int>(masks.size()), ahead);
    // Relies on the masks being children in level order: at level 6, masks[0] covers icon 7.
    for (int k = 0; k < ahead; ++k) EXPECT_TRUE(near(masks[k], ladderSpot(level + 1 + k))) << "mask " << k;
    ASSERT_EQ(arrows.size(), level < 14 ? 1u : 0u);
    if (!arrows.empty()) {
      // Icons in a row are 138 apart, so 71 to the left falls about midway: from level 0 the arrow
      // is at x 166, between icons at 99 and 237.
      EXPECT_TRUE(near(arrows[0]->getPosition(), ladderSpot(level + 1) + engine::Vec2(-71, 0)));
    }
    ladder->removeFromParent();
  }
}

// Level 6 has four tasks (targets 40, 2, 3 and 1); level 2 has three, leaving the last bar empty.
TEST_F(TaskTest, PanelFillsOneBarPerTaskWithItsTargetAndTicksTheDoneOnes) {
  struct Case {
    int level;
    int mask;
    std::vector<int> targets;
  };
  // Mask 0b0101 marks the first and third tasks as done; 0b010 marks only the second.
  for (const Case& c : {Case{6, 0b0101, {40, 2, 3, 1}}, Case{2, 0b010, {30, 1, 1}}}) {
    SCOPED_TRACE(c.level);
    atLevel(c.level, c.mask);
    engine::Node* panel = BSKTaskLayer::createTaskInfoNode();
    for (int i = 0; i < 4; ++i) {
      // All four bars must exist even when the level has fewer tasks; the spare one is just empty.
      engine::Node* bar = panel->getChildByName("InfoBar" + std::to_string(i));
      ASSERT_NE(bar, nullptr) << i;
      EXPECT_TRUE(near(bar->getPosition(), {340.0f, 482.0f - 128.0f * i})) << i;
      std::string words;
      int ticksShown = 0;
      for (engine::Node* part : bar->getChildren()) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(part)) words = text->getString();
        ticksShown += showsFrame(part, "tasksign.png") ? 1 : 0;
      }
      if (i >= static_cast<int>(c.targets.size())) {
        EXPECT_EQ(bar->getChildrenCount(), 0u) << "bar " << i << " has no task";
        // Also keeps the checks below from indexing past the end of targets, as bar 3 would at
        // level 2.
        continue;
      }
      EXPECT_NE(words.find(std::to_string(c.targets[i])), std::string::npos) << words;
      EXPECT_EQ(words.find("@n"), std::string::npos) << words;
      // Compares a count, so a doubled tick fails too. For 0b0101 the bars show 1, 0, 1 and 0
      // ticks.
      EXPECT_EQ(ticksShown, (c.mask >> i) & 1) << "bar " << i;
    }
  }
}

TEST_F(TaskTest, PauseShowsThisLevelAndTheNextWithTheArrowBetween) {
  // Covers a pair in the middle, the last pair (13 and 14), the last level alone, and a level
  // beyond the pictures, which shows nothing.
  for (const int level : {3, 13, 14, 20}) {
    SCOPED_TRACE(level);
    atLevel(level, 0);
    engine::Node* progress = BSKPauseLayer::createSimpleTaskNode();
    std::vector<int> icons;
    int arrows = 0;
    for (engine::Node* child : progress->getChildren()) {
      // Sprites at z-order 0 are the level pictures, tagged with their level; anything that is not
      // a sprite counts as the arrow.
      if (dynamic_cast<engine::Sprite*>(child) && child->getLocalZOrder() == 0) {
        icons.push_back(child->getTag());
        const float x = child->getTag() == level ? -160.0f : 160.0f;
        EXPECT_TRUE(near(child->getPosition(), {x, 0.0f})) << "icon " << child->getTag();
        EXPECT_TRUE(showsFrame(child, AchievementData::getInstance()->getPlayerIconRes(child->getTag())));
      } else if (!dynamic_cast<engine::Sprite*>(child)) {
        ++arrows;
        EXPECT_TRUE(near(child->getPosition(), {0.0f, 0.0f}));
      }
    }
    if (level < 14) {
      // The vector comparison also fixes the order: the current level is added before the next.
      EXPECT_EQ(icons, (std::vector<int>{level, level + 1}));
      EXPECT_EQ(arrows, 1);
    } else {
      EXPECT_EQ(icons, level == 14 ? std::vector<int>{14} : std::vector<int>{});
      EXPECT_EQ(arrows, 0);
    }
  }
}

TEST_F(TaskTest, ReviveCountsTheTasksStillOpenAtThisLevel) {
  struct Case {
    int level;
    int mask;
    int open;
  };
  // The open count is the level's tasks less the set bits: four tasks with 0b0101 leave 2, three
  // tasks with 0b110 leave 1.
  for (const Case& c : {Case{6, 0b0101, 2}, Case{6, 0, 4}, Case{2, 0b110, 1}}) {
    SCOPED_TRACE(c.level);
    atLevel(c.level, c.mask);
    BSKGameReviveLayer* revive = open<BSKGameReviveLayer>();
    auto* text = dynamic_cast<engine::ui::Text*>(GameTool::findUINode(revive, "Text_Task"));
    ASSERT_NE(text, nullptr);
    const std::string words = text->getString();
    // The colon and space pin the start of the number, so a digit elsewhere in the sentence cannot
    // satisfy the check.
    EXPECT_NE(words.find(": " + std::to_string(c.open)), std::string::npos) << words;
    EXPECT_EQ(words.find("@n"), std::string::npos) << words;
    revive->removeFromParent();
  }
}

// The ladder reached from the cover with its tasks button.
class TaskLadderTest : public ScreenTest {
 protected:
  // Opens the ladder with the cover's tasks button at appellation `level`.
  BSKTaskLayer* openAtLevel(int level) {
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, 0);
    // The first call in a test finds no scene and launches; later calls swap in a fresh scene with
    // the cover, and the ticks let it take over before the cover is looked up.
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
      // A missing bar is skipped here and shows up as a wrong row count in the caller.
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
      {{2, 1}, "Play 1 final \nshot"},    {{6, 1}, "Play 2 final \nshots"},
      {{3, 2}, "Get 1 combo \nof three"}, {{7, 1}, "Get 2 combos \nof three"},
      {{2, 2}, "Sink 1 trick \nbasket"},  {{14, 1}, "Sink 4 clean \ncombo baskets"}};
  for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    BSKTaskLayer* ladder = openAtLevel(level);
    ASSERT_NE(ladder, nullptr);
    const std::vector<engine::ui::Text*> rows = rowTexts(ladder);
    // A text's index stands for its task row only while every task has exactly one text, which
    // this count supports.
    EXPECT_EQ(rows.size(), AchievementData::getInstance()->getAchieveData(level)->taskNums.size());
    for (size_t row = 0; row < rows.size(); ++row) {
      engine::Label* label = rows[row]->getLabel();
      ASSERT_NE(label, nullptr);
      const std::string& text = rows[row]->getString();
      EXPECT_LE(label->getStringNumLines(), 2) << text;
      EXPECT_LE(label->getContentSize().height, 116.0f) << text << " is taller than its bar";
      EXPECT_EQ(text.find('@'), std::string::npos) << text;
      // Only six rows have their exact wording checked, chosen to pair singular with plural; the
      // other rows get just the size and marker checks above.
      const auto wanted = worded.find({level, static_cast<int>(row)});
      if (wanted != worded.end()) {
        EXPECT_EQ(text, wanted->second);
      }
    }
  }
}

}  // namespace
