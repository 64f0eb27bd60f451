/*
 * Opens the shop over the cover or over a running game, presses its buttons and checks the shown
 * pages, the saved gold and choices, and the counters of the game beneath. The openers save the
 * gold first, launch the scene and tap the button that leads to the shop; nodes are then found by
 * name inside a page or row. Saved values are mostly read back through savedInt, so a change kept
 * only in memory fails. Buy and use presses count once a frame, so a tick goes between two
 * decisions.
 */
#include "BSKCoverLayer.h"
#include "BSKShopLayer.h"
#include "ConfirmCard.h"
#include "ScreenFixture.h"
#include "ScreenKit.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Save keys the tests use: 0 is the gold, 100 + i the count of item i, 200 the player in use and
// 300 the background in use. Ownership is 201 + i for players and 301 + i for backgrounds, so
// player 1 is key 202 and background 5 is key 306.
class ShopTest : public ScreenTest {
 protected:
  // The shop as the cover's shop button opens it, with `gold` saved first.
  BSKShopLayer* openFromCover(int gold = 0) {
    PlayerData::getInstance()->setData(0, gold);
    launch(true);
    cover = screen<BSKCoverLayer>();
    tap(cover, "Button_Shop");
    return screen<BSKShopLayer>();
  }
  // The shop opened by the heads-up shop button during a game.
  BSKShopLayer* openDuringGame(int gold) {
    PlayerData::getInstance()->setData(0, gold);
    launch(false);
    tap(game(), "Button_Shop");
    return screen<BSKShopLayer>();
  }
  engine::Node* page(BSKShopLayer* shop, int i) {
    return GameTool::findUINode(shop, ScreenKit::format("Panel_%d", i).c_str());
  }
  // Looked up inside its page, because pages 1 to 3 each name their rows Image_Bar0, Image_Bar1
  // and so on. Null when the page has no such row.
  engine::Node* row(BSKShopLayer* shop, int pageIndex, int i) {
    return GameTool::findUINode(page(shop, pageIndex), ScreenKit::format("Image_Bar%d", i).c_str());
  }
  std::string bmText(engine::Node* root, const char* name) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(root, name));
    return label ? label->getString() : "(none)";
  }
  std::string lastPayload(const std::string& name) const {
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
      if (e->first == name) return e->second;
    }
    return "(not sent)";
  }
  // Only page `shown` visible, and only its tab selected.
  void expectPage(BSKShopLayer* shop, int shown) {
    // All four are checked, so a page left visible by the previous tab is caught. The assertion
    // below leaves only this helper, not the calling test.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(page(shop, i)->isVisible(), i == shown) << "panel " << i;
      auto* tab = dynamic_cast<engine::ui::CheckBox*>(
          GameTool::findUINode(shop, ScreenKit::format("Box_%d", i).c_str()));
      ASSERT_NE(tab, nullptr);
      EXPECT_EQ(tab->isSelected(), i == shown) << "tab " << i;
    }
  }
  BSKCoverLayer* cover = nullptr;
};

TEST_F(ShopTest, OpensOnTheItemsPageOverTheHiddenCoverAndBackBringsTheCoverBack) {
  BSKShopLayer* shop = openFromCover(123);
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(cover->isVisible());
  expectPage(shop, 0);
  EXPECT_FALSE(GameTool::findUINode(shop, "Button_Reset")->isVisible());
  EXPECT_EQ(bmText(shop, "Num_Gold"), "123");
  const char* costs[3] = {"30", "35", "20"};
  for (int i = 0; i < 3; ++i) {
    engine::Node* bar = GameTool::findUINode(shop, ScreenKit::format("Sprite_Bar%d", i).c_str());
    EXPECT_EQ(bmText(bar, "Num_Cost"), costs[i]);
  }
  EXPECT_EQ(count("ShopPush"), 1);

  tap(shop, "Button_Back");
  // The pop event comes with the tap; the layer is looked for two ticks later, and no lock may be
  // left on the cover.
  EXPECT_EQ(count("ShopPop"), 1);
  ticks(2);
  EXPECT_EQ(screen<BSKShopLayer>(), nullptr);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(cover->getLockCount(), 0);
}

TEST_F(ShopTest, TabsShowTheirPageAndTheSelectedTabStaysSelectedWhenTappedAgain) {
  BSKShopLayer* shop = openFromCover();
  tap(shop, "Box_3");
  expectPage(shop, 3);
  // A plain toggle would switch the tab off here and leave none selected.
  tap(shop, "Box_3");
  expectPage(shop, 3);
  tap(shop, "Box_1");
  expectPage(shop, 1);
}

// One press on an item's buy button: the gold before, the item and what must follow. With bought
// false the gold stays as it was and the shop turns to the gold page.
struct ItemPurchase {
  int gold;
  int item;
  bool bought;
  int goldAfter;
  const char* event;
  // Carries the item and the gold left after the press: 35 - 35 gives index_1_gold_0, a refused 29
  // gives index_0_gold_29.
  const char* payload;
};

class ItemPurchaseTest : public ShopTest, public ::testing::WithParamInterface<ItemPurchase> {};

TEST_P(ItemPurchaseTest, GoldPaysForAnItemOrTheGoldPageShows) {
  const ItemPurchase& c = GetParam();
  BSKShopLayer* shop = openDuringGame(c.gold);
  ASSERT_NE(shop, nullptr);
  engine::Node* bar = GameTool::findUINode(shop, ScreenKit::format("Sprite_Bar%d", c.item).c_str());
  tap(bar, "Button_Buy");
  EXPECT_EQ(shop->getTypePage(), c.bought ? 0 : 2);
  EXPECT_EQ(lastPayload(c.event), c.payload);
  EXPECT_EQ(savedInt(0), c.goldAfter);
  EXPECT_EQ(savedInt(100 + c.item), c.bought ? 1 : 0);
  // The counters of the shop and of the game beneath it.
  const std::string gold = std::to_string(c.goldAfter), items = c.bought ? "1" : "0";
  EXPECT_EQ(bmText(shop, "Num_Gold"), gold);
  EXPECT_EQ(
      bmText(GameTool::findUINode(shop, ScreenKit::format("Sprite_Item%d", c.item).c_str()), "Num_Item"),
      items);
  // Num_Gold exists in the shop and in the game's own bar, so each is searched from its own root.
  EXPECT_EQ(bmText(GameTool::findUINode(game(), "GameHighUI"), "Num_Gold"), gold);
  engine::Node* hudItem = GameTool::findUINode(game(), ScreenKit::format("Button_Item%d", c.item).c_str());
  EXPECT_EQ(bmText(hudItem, "Num_Item"), items);
}

// The edges of the prices 30, 35 and 20: exactly enough gold buys, one short of the price does
// not, and neither does no gold at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemPurchaseTest,
    ::testing::Values(ItemPurchase{35, 1, true, 0, "BuyItem", "index_1_gold_0"},
                      ItemPurchase{29, 0, false, 29, "BuyItemMoveToGold", "index_0_gold_29"},
                      ItemPurchase{0, 2, false, 0, "BuyItemMoveToGold", "index_2_gold_0"}));

TEST_F(ShopTest, AnItemBoughtWithTheLastGoldCannotBeBoughtAgain) {
  BSKShopLayer* shop = openDuringGame(35);
  engine::Node* bar = GameTool::findUINode(shop, "Sprite_Bar1");
  tap(bar, "Button_Buy");
  // Without this tick the second press would be ignored as part of the same frame, and the refusal
  // would go untested.
  ticks(1);
  tap(bar, "Button_Buy");
  EXPECT_EQ(shop->getTypePage(), 2);
  EXPECT_EQ(lastPayload("BuyItemMoveToGold"), "index_1_gold_0");
  EXPECT_EQ(savedInt(0), 0);
  EXPECT_EQ(savedInt(101), 1);
}

TEST_F(ShopTest, TwoPressesInOneFrameBuyOnce) {
  // Enough gold for two at 35 each, so only the once-a-frame rule can keep the second press from
  // buying.
  BSKShopLayer* shop = openDuringGame(70);
  engine::Node* bar = GameTool::findUINode(shop, "Sprite_Bar1");
  tap(bar, "Button_Buy");
  tap(bar, "Button_Buy");
  EXPECT_EQ(savedInt(0), 35);
  EXPECT_EQ(savedInt(101), 1);
  ticks(1);
  tap(bar, "Button_Buy");
  EXPECT_EQ(savedInt(0), 0) << "a press in the next frame buys again";
  EXPECT_EQ(savedInt(101), 2);
}

TEST_F(ShopTest, ListsStackTheirRowsFromTheTopAndMarkTheChosenBackground) {
  // Background 2 is the one in use, so the marker must sit at the third row's height, 890.
  PlayerData::getInstance()->setData(300, 2);
  BSKShopLayer* shop = openFromCover();
  ShopData* catalogue = ShopData::getInstance();
  // The loops below are written for exactly these counts; with fewer entries row() would give null
  // and be dereferenced.
  ASSERT_EQ(catalogue->getPlayerCount(), 5);
  ASSERT_EQ(catalogue->getGoldPackCount(), 5);
  ASSERT_EQ(catalogue->getBackgroundCount(), 6);
  const float players[5] = {1500, 1170, 840, 510, 180};
  const float packs[5] = {864, 718, 572, 426, 280};
  const float backgrounds[6] = {1390, 1140, 890, 640, 390, 140};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row(shop, 1, i)->getPositionY(), players[i]) << "player " << i;
    EXPECT_EQ(row(shop, 2, i)->getPositionY(), packs[i]) << "pack " << i;
    EXPECT_EQ(bmText(row(shop, 2, i), "Num_Earn"), std::to_string(catalogue->getGoldPackNum(i)));
  }
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(row(shop, 3, i)->getPositionY(), backgrounds[i]) << "background " << i;
  auto* playerList =
      dynamic_cast<engine::ui::ScrollView*>(GameTool::findUINode(page(shop, 1), "Scroll_Root"));
  auto* backgroundList =
      dynamic_cast<engine::ui::ScrollView*>(GameTool::findUINode(page(shop, 3), "Scroll_Root"));
  // The first row lies as far below the top as the last lies above the bottom: 1680 - 1500 = 180
  // for players, 1530 - 1390 = 140 for backgrounds.
  EXPECT_EQ(playerList->getInnerContainerSize().height, 1680);
  EXPECT_EQ(backgroundList->getInnerContainerSize().height, 1530);
  engine::Node* marker = GameTool::findUINode(page(shop, 3), "Image_Select");
  EXPECT_EQ(marker->getPositionY(), 890);
  EXPECT_EQ(marker->getLocalZOrder(), 100);

  auto* info = dynamic_cast<engine::ui::Text*>(GameTool::findUINode(row(shop, 1, 0), "Text_Info"));
  std::string expected = catalogue->getPlayerInfo(0);
  // The catalogue writes a line break as the two characters backslash and n. The replacement is
  // passed before the text it replaces, so this puts in real line breaks, as the row must.
  XMLTextData::replaceSign(expected, "\n", "\\n");
  EXPECT_EQ(info->getString(), expected);
  EXPECT_NE(info->getString().find('\n'), std::string::npos);
}

TEST_F(ShopTest, AFreshSaveOffersUseForTheStarterPlayerAndBackgrounds) {
  BSKShopLayer* shop = openFromCover();
  for (int i = 0; i < 5; ++i) {
    engine::Node* r = row(shop, 1, i);
    const bool owned = i == 0;
    // The starter player is the one in use: its row says so instead of offering Use.
    EXPECT_FALSE(GameTool::findUINode(r, "Button_Use")->isVisible()) << "player " << i;
    EXPECT_EQ(GameTool::findUINode(r, "Button_Buy")->isVisible(), !owned) << "player " << i;
    EXPECT_EQ(GameTool::findUINode(r, "Image_Lock")->isVisible(), !owned) << "player " << i;
    auto* inUse = dynamic_cast<engine::ui::Text*>(GameTool::findUINode(r, "Text_InUse"));
    // Text_InUse exists only in the row in use; elsewhere the lookup gives null instead of a
    // hidden node.
    ASSERT_EQ(inUse != nullptr, owned) << "player " << i;
    if (inUse) {
      EXPECT_EQ(inUse->getString(), "IN USE");
    }
  }
  for (int j = 0; j < 6; ++j) {
    engine::Node* r = row(shop, 3, j);
    const bool owned = j <= 3;
    // The random pick (row 0) is the background in use: marked like the player in use.
    const bool inUse = j == 0;
    EXPECT_EQ(GameTool::findUINode(r, "Button_Use")->isVisible(), owned && !inUse) << "background " << j;
    EXPECT_EQ(GameTool::findUINode(r, "Button_Buy")->isVisible(), !owned) << "background " << j;
    EXPECT_EQ(GameTool::findUINode(r, "Text_InUse") != nullptr, inUse) << "background " << j;
  }
}

TEST_F(ShopTest, BuyGrantsPlayersBackgroundsAndGoldAndSaves) {
  BSKShopLayer* shop = openDuringGame(10);
  tap(shop, "Box_1");
  engine::Node* player = row(shop, 1, 1);
  tap(player, "Button_Buy");
  EXPECT_FALSE(GameTool::findUINode(player, "Image_Lock")->isVisible());
  EXPECT_FALSE(GameTool::findUINode(player, "Button_Buy")->isVisible());
  EXPECT_TRUE(GameTool::findUINode(player, "Button_Use")->isVisible());

  ticks(1);  // one decision per frame
  tap(shop, "Box_2");
  tap(row(shop, 2, 1), "Button_Buy");
  // Only the pack changes the gold. The player and the background are granted without taking any,
  // so the saved total at the end is still 10 plus the pack.
  const int gold = 10 + ShopData::getInstance()->getGoldPackNum(1);
  EXPECT_EQ(bmText(shop, "Num_Gold"), std::to_string(gold));
  EXPECT_EQ(bmText(GameTool::findUINode(game(), "GameHighUI"), "Num_Gold"), std::to_string(gold));

  ticks(1);
  tap(shop, "Box_3");
  // Taps go by position on the screen, so the last row has to be scrolled into view before it can
  // be pressed.
  dynamic_cast<engine::ui::ScrollView*>(GameTool::findUINode(page(shop, 3), "Scroll_Root"))->jumpToBottom();
  engine::Node* background = row(shop, 3, 5);
  tap(background, "Button_Buy");
  EXPECT_TRUE(GameTool::findUINode(background, "Button_Use")->isVisible());
  EXPECT_FALSE(GameTool::findUINode(background, "Button_Buy")->isVisible());

  EXPECT_EQ(savedInt(202), 1);
  EXPECT_EQ(savedInt(306), 1);
  EXPECT_EQ(savedInt(0), gold);
}

TEST_F(ShopTest, UseSavesTheChoiceAndRestartsWithTheCover) {
  BSKShopLayer* shop = openFromCover();
  tap(shop, "Box_3");
  tap(row(shop, 3, 1), "Button_Use");
  ticks(2);
  EXPECT_EQ(savedInt(300), 1);
  EXPECT_EQ(screen<BSKShopLayer>(), nullptr);
  BSKCoverLayer* fresh = screen<BSKCoverLayer>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, cover);

  // The background chosen is the one marked in use when the shop opens again.
  tap(fresh, "Button_Shop");
  // The restart replaced the whole scene, so the earlier shop pointer is of no more use and is
  // looked up anew.
  shop = screen<BSKShopLayer>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(GameTool::findUINode(row(shop, 3, 0), "Button_Use")->isVisible());
  EXPECT_EQ(GameTool::findUINode(row(shop, 3, 0), "Text_InUse"), nullptr);
  EXPECT_FALSE(GameTool::findUINode(row(shop, 3, 1), "Button_Use")->isVisible());
  EXPECT_NE(GameTool::findUINode(row(shop, 3, 1), "Text_InUse"), nullptr);

  // A player bought and chosen is the one marked in use from then on.
  tap(shop, "Box_1");
  tap(row(shop, 1, 1), "Button_Buy");
  ticks(1);  // one press a frame counts
  tap(row(shop, 1, 1), "Button_Use");
  ticks(2);
  EXPECT_EQ(savedInt(200), 1);
  EXPECT_EQ(screen<BSKShopLayer>(), nullptr);
  // One cover from the launch and one from each of the two restarts.
  EXPECT_EQ(count("CoverPush"), 3);
  tap(screen<BSKCoverLayer>(), "Button_Shop");
  shop = screen<BSKShopLayer>();
  EXPECT_TRUE(GameTool::findUINode(row(shop, 1, 0), "Button_Use")->isVisible());
  EXPECT_EQ(GameTool::findUINode(row(shop, 1, 0), "Text_InUse"), nullptr);
  EXPECT_NE(GameTool::findUINode(row(shop, 1, 1), "Text_InUse"), nullptr);
}

// Over a game in play, Use asks first: staying (a tap beside the card, or the back key) keeps the
// game and the save as they were; the card's button saves the choice and restarts.
TEST_F(ShopTest, UseDuringAGameAsksBeforeThrowingTheGameAway) {
  BSKShopLayer* shop = openDuringGame(0);
  // Kept only to compare: staying must leave this very game running, and confirming must put
  // another in its place.
  BSKGameScene* playing = game();
  tap(shop, "Box_3");
  for (const char* stay : {"tap", "back"}) {
    SCOPED_TRACE(stay);
    tap(row(shop, 3, 1), "Button_Use");
    auto* card =
        dynamic_cast<ConfirmCard*>(director->getRunningScene()->getChildByName(ConfirmCard::kNodeName));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getLocalZOrder(), ConfirmCard::kZOrder);
    // Compared as std::string, since == on two char pointers would compare addresses.
    if (std::string(stay) == "tap") {
      tapAt(engine::Vec2(375, 1200));
    } else {
      pressBack();
    }
    ticks(2);
    EXPECT_EQ(director->getRunningScene()->getChildByName(ConfirmCard::kNodeName), nullptr);
    EXPECT_EQ(game(), playing);
    EXPECT_EQ(screen<BSKShopLayer>(), shop);  // the back key was the card's, not the shop's
    EXPECT_EQ(savedInt(300), 0);
  }
  tap(row(shop, 3, 1), "Button_Use");
  auto* card =
      dynamic_cast<ConfirmCard*>(director->getRunningScene()->getChildByName(ConfirmCard::kNodeName));
  ASSERT_NE(card, nullptr);
  tapAt(card->getConfirmArea().origin + engine::Vec2(10, 10));
  ticks(2);
  EXPECT_EQ(savedInt(300), 1);
  EXPECT_NE(game(), playing);
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr);
}

// The wheel scrolls the list under the pointer: the shown page's, not a hidden page's.
TEST_F(ShopTest, MouseWheelScrollsTheShownListUnderThePointer) {
  BSKShopLayer* shop = openFromCover();
  tap(shop, "Box_1");
  auto* players = dynamic_cast<engine::ui::ScrollView*>(GameTool::findUINode(page(shop, 1), "Scroll_Root"));
  auto* backgrounds =
      dynamic_cast<engine::ui::ScrollView*>(GameTool::findUINode(page(shop, 3), "Scroll_Root"));
  const float top = players->getInnerContainerPosition().y;
  const float backgroundsTop = backgrounds->getInnerContainerPosition().y;
  // A point inside the list, centred and 100 above its lower edge, in scene coordinates; the wheel
  // call needs it in frame pixels.
  const engine::Vec2 over =
      players->convertToWorldSpace(engine::Vec2(players->getContentSize().width / 2, 100));
  // A negative y wheels down: the content moves up to show lower rows, so the container's y grows.
  view->handleMouseScroll(view->designToFramePixel(over), engine::Vec2(0, -3));
  EXPECT_GT(players->getInnerContainerPosition().y, top);
  EXPECT_EQ(backgrounds->getInnerContainerPosition().y, backgroundsTop);
}

TEST_F(ShopTest, EmptyCatalogueListsKeepTheirTemplateRows) {
  // Put in front of the other search paths, and before the shop opens, so that the empty catalogue
  // is found first.
  engine::FileUtils::getInstance()->addSearchPath(THREEBOARDS_TEST_DATA "/emptyshop", true);
  BSKShopLayer* shop = openFromCover();
  ASSERT_NE(shop, nullptr);
  // Page 0 is left out: its items are Sprite_Bar nodes, not rows made from an Image_Bar template.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_NE(GameTool::findUINode(page(shop, p), "Image_Bar"), nullptr) << "page " << p;
    EXPECT_EQ(row(shop, p, 0), nullptr) << "page " << p;
  }
  tap(shop, "Box_2");
  // The leftover template stands for no pack, so pressing its button must grant nothing.
  tap(GameTool::findUINode(page(shop, 2), "Image_Bar"), "Button_Buy");
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 0);
}

}  // namespace
