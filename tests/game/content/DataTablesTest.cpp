// The data tables of the built tree, read through the game's own loaders, hold what the screens
// and the task rules need.
#include <set>

#include "ContentFixture.h"
#include "TipsDict.h"
#include "XMLTextData.h"

namespace {

using DataTablesTest = ContentFixture;

TEST_F(DataTablesTest, ShopCatalogueHasPlayersBackgroundsAndPacks) {
  ShopData* shop = ShopData::getInstance();
  // The minimum counts stop the test at once, because the loops below would pass without checking
  // anything on an empty catalogue.
  ASSERT_GE(shop->getPlayerCount(), 4);
  ASSERT_GE(shop->getBackgroundCount(), 6);
  for (int i = 0; i < shop->getPlayerCount(); ++i) {
    EXPECT_FALSE(shop->getPlayerName(i).empty()) << "player " << i;
    // The shop turns the first backslash-n into a line break: one per description.
    EXPECT_NE(shop->getPlayerInfo(i).find("\\n"), std::string::npos) << "player " << i;
  }
  for (int i = 0; i < shop->getBackgroundCount(); ++i) EXPECT_FALSE(shop->getBackgroundName(i).empty()) << i;

  ASSERT_GE(shop->getGoldPackCount(), 1);
  for (int id = 0; id < shop->getGoldPackCount(); ++id) {
    // Sizes must rise strictly with the id. Pack 0 is compared with 0, so it only has to be
    // positive; packs of 10, 10 would fail at id 1.
    EXPECT_GT(shop->getGoldPackNum(id), id > 0 ? shop->getGoldPackNum(id - 1) : 0) << "gold pack " << id;
  }
  for (int id : {300, 301}) {
    const std::vector<int>* pack = shop->getPresentPack(id);
    // Fatal, since the lines below dereference the pointer.
    ASSERT_NE(pack, nullptr) << "gift pack " << id;
    ASSERT_EQ(pack->size(), 4u);
    for (int amount : *pack) EXPECT_GT(amount, 0) << "gift pack " << id;
  }
  EXPECT_EQ(shop->getItemCost(0), 30);
  EXPECT_EQ(shop->getItemCost(2), 20);
}

TEST_F(DataTablesTest, AppellationLadderUsesEveryTaskKindWithRisingTargets) {
  AchievementData* tasks = AchievementData::getInstance();
  const int players = ShopData::getInstance()->getPlayerCount();
  std::set<int> kinds;
  std::map<int, int> lastTarget;
  for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) {
    const auto* data = tasks->getAchieveData(level);
    EXPECT_GE(data->taskNums.size(), 1u) << "level " << level;
    EXPECT_LE(data->taskNums.size(), 4u) << "level " << level;
    // An id of -1, which stands for no player, passes this bound; with 4 players, ids from 4 up
    // fail.
    EXPECT_LT(data->playerId, players) << "level " << level << " gives an unknown player";
    for (const auto& [kind, target] : data->taskNums) {
      kinds.insert(kind);
      EXPECT_GT(target, 0) << "level " << level << " kind " << kind;
      // The map gives 0 for a kind not met before, so its first target passes. Later targets may
      // stay equal but not drop: 20, 20, 30 holds, while 20, 10 fails. Levels in between that lack
      // the kind do not reset it.
      EXPECT_GE(target, lastTarget[kind])
          << "level " << level << " kind " << kind << " is easier than before";
      lastTarget[kind] = target;
    }
  }
  // A set counts a kind once however many levels use it, so this asks for fourteen different
  // kinds, as many as the text test below walks through.
  EXPECT_EQ(kinds.size(), 14u);
  EXPECT_EQ(tasks->getAchieveData(0)->playerId, -1) << "the first level gives nothing on reaching it";
  // The level after the last one must still answer with a usable, empty entry and not a null
  // pointer.
  EXPECT_TRUE(tasks->getAchieveData(AchievementData::kLastPictureLevel + 1)->taskNums.empty());
}

TEST_F(DataTablesTest, EveryTaskKindHasItsTextsForOneAndForMore) {
  AchievementData* tasks = AchievementData::getInstance();
  for (int kind = 0; kind < 14; ++kind) {
    for (int count : {1, 2}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " for " + std::to_string(count));
      const std::string shortText = tasks->getTaskShort(kind, count);
      const std::string longText = tasks->getTaskLong(kind, count);
      EXPECT_NE(shortText.find("@n"), std::string::npos) << shortText;
      // The in-game tip drops the backslash-n, so a space must stand before it.
      const auto brk = shortText.find("\\n");
      // Fatal, because the next line uses the position as an index and npos would lie far outside
      // the text.
      ASSERT_NE(brk, std::string::npos) << shortText;
      // The test for brk > 0 comes first, so a text that opens with the break fails here without
      // reading before its start.
      EXPECT_TRUE(brk > 0 && shortText[brk - 1] == ' ') << shortText;
      // The help page puts the target in and shows no other sign.
      EXPECT_NE(longText.find("@n"), std::string::npos) << longText;
      EXPECT_EQ(longText.find("\\n"), std::string::npos) << longText;
    }
    EXPECT_NE(tasks->getTaskShort(kind, 1), tasks->getTaskShort(kind, 2))
        << "kind " << kind << " has a form for one";
  }
}

TEST_F(DataTablesTest, LabelAndTextTablesLoad) {
  EXPECT_FALSE(TipsDict::getInstance()->getTips(1).empty());
  EXPECT_FALSE(TipsDict::getInstance()->getTips(2).empty());
  XMLTextData* texts = XMLTextData::getInstance();
  EXPECT_FALSE(texts->getDocument().Error());
  EXPECT_NE(texts->getDocument().RootElement(), nullptr);
  // The fixture's TearDown purges the achievement and shop data but not these texts, so the test
  // drops them itself.
  XMLTextData::purge();
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
