/*
 * Checks the shop singleton in three states: its item prices, the catalogue read from the fixture
 * XML, and the empty collections left when the files are malformed or absent. The tests get the
 * object through getInstance and compare its lookups, then use linesWith to check how many lines
 * the failures produced.
 */
#include "DataTestSupport.h"

using ShopDataTest = DataTest;

TEST_F(ShopDataTest, ItemCostsAndTheAssertionForOtherItems) {
  ShopData* shop = ShopData::getInstance();
  // Items 3 and -1 sit just outside the priced range 0 to 2 and give -1. Each accounts for one
  // line, hence the 2 expected below.
  const struct {
    int item;
    int cost;
  } cases[] = {{0, 30}, {1, 35}, {2, 20}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(shop->getItemCost(c.item), c.cost) << c.item;
  EXPECT_EQ(linesWith("getItemCost"), 2);
}

TEST_F(ShopDataTest, ReadsTheCatalogue) {
  ShopData* shop = ShopData::getInstance();
  EXPECT_EQ(ShopData::shopdt, shop);

  EXPECT_EQ(shop->getGoldPackCount(), 3);
  EXPECT_EQ(shop->getGoldPackNum(0), 100);
  EXPECT_EQ(shop->getGoldPackNum(1), 350) << "a repeated id: the later one wins";
  EXPECT_EQ(shop->getGoldPackNum(2), 800);
  EXPECT_EQ(shop->getGoldPackNum(3), 0);

  ASSERT_NE(shop->getPresentPack(300), nullptr);
  EXPECT_EQ(*shop->getPresentPack(300), (std::vector<int>{2, 2, 2, 100}));
  ASSERT_NE(shop->getPresentPack(301), nullptr);
  EXPECT_EQ(*shop->getPresentPack(301), (std::vector<int>{1, 5, 0, 0}))
      << "a text that is no number and a missing fourth amount read as 0";
  EXPECT_EQ(shop->getPresentPack(302), nullptr);

  ASSERT_EQ(shop->getPlayerCount(), 2);
  EXPECT_EQ(shop->getPlayerName(0), "Tom");
  // The doubled backslash makes this a backslash followed by the letter n, so the stored text is
  // returned without turning the pair into a line break.
  EXPECT_EQ(shop->getPlayerInfo(0), "Quick hands\\nsteady eyes");
  EXPECT_EQ(shop->getPlayerName(1), "Ann");
  EXPECT_EQ(shop->getPlayerInfo(1), "");
  EXPECT_EQ(shop->getPlayerName(2), "");

  ASSERT_EQ(shop->getBackgroundCount(), 5);
  EXPECT_EQ(shop->getBackgroundName(0), "Random");
  // A blank name still takes up its index: "Roof" stays at 4 instead of moving down to 3.
  EXPECT_EQ(shop->getBackgroundName(3), "");
  EXPECT_EQ(shop->getBackgroundName(4), "Roof");

  // One line per file for the values that were missing.
  EXPECT_EQ(linesWith("'paydata.xml'"), 1);
  EXPECT_EQ(linesWith("'shopdata.xml'"), 1) << "Ann has no info";
}

TEST_F(ShopDataTest, MalformedOrMissingFilesLeaveEmptyCollections) {
  for (const char* sub : {"bad", "none"}) {
    lines_.clear();
    useResources(sub);
    ShopData* shop = ShopData::getInstance();
    EXPECT_EQ(shop->getGoldPackCount(), 0);
    EXPECT_EQ(shop->getPresentPack(300), nullptr);
    EXPECT_EQ(shop->getPlayerCount(), 0);
    EXPECT_EQ(shop->getBackgroundCount(), 0);
    EXPECT_EQ(linesWith("paydata.xml"), 1) << sub;
    EXPECT_EQ(linesWith("shopdata.xml"), 1) << sub;
    // Purging inside the loop makes the second pass build a new instance from its own directory
    // instead of reusing the first.
    ShopData::purge();
    EXPECT_EQ(ShopData::shopdt, nullptr);
  }
}
