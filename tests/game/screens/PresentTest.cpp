/*
 * Checks the gift pack popup from opening to closing: what a purchase adds to the player's items
 * and gold, what is saved, and how the parent is unlocked. Most tests open it over a running game
 * through openOverGame, which sets the holdings before launch; the cover's pack is opened with its
 * own button. Taps act at once, while the popup leaves the scene during the ticks that follow, so
 * the tests tick before checking that it is gone.
 */
#include "BSKCoverLayer.h"
#include "BSKPresentLayer.h"
#include "ScreenFixture.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "engine/ui/Text.h"

namespace {

class PresentTest : public ScreenTest {
 protected:
  // Gift pack `type` opened over a running game, as the game scene opens it, with the player
  // holding the given items and gold.
  BSKPresentLayer* openOverGame(int type, int item0, int item1, int item2, int gold) {
    PlayerData* data = PlayerData::getInstance();
    data->setData(100, item0);
    data->setData(101, item1);
    data->setData(102, item2);
    data->setData(0, gold);
    launch(false);
    ScreenOpeners::show(
        ScreenOpeners::createPresent(game(), type), [this] { ++closed; }, 10);
    return screen<BSKPresentLayer>();
  }
  // How often the close callback ran. It must end at exactly 1, however many presses came before
  // the popup left.
  int closed = 0;
};

TEST_F(PresentTest, BuyAddsThePackToWhatThePlayerHoldsSavesAndCloses) {
  const std::vector<int>* pack = ShopData::getInstance()->getPresentPack(300);
  ASSERT_NE(pack, nullptr);
  // Pins the pack's contents, since the totals below rest on them: items 1, 0 and 5 become 3, 2
  // and 7, and gold 40 becomes 140.
  ASSERT_EQ(*pack, (std::vector<int>{2, 2, 2, 100}));
  BSKPresentLayer* present = openOverGame(0, 1, 0, 5, 40);
  ASSERT_NE(present, nullptr);
  for (int i = 0; i < 3; ++i) {
    engine::Node* item = GameTool::findUINode(present, ScreenKit::format("Image_Item%d", i).c_str());
    EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(item, "Num_Item"))->getString(),
              "2");
  }
  EXPECT_FALSE(GameTool::findUINode(GameTool::findUINode(present, "Button_Buy"), "Num_Cost")->isVisible());
  EXPECT_EQ(count("PresentPush"), 1);

  tap(present, "Button_Buy");
  auto* hudGold = dynamic_cast<engine::ui::TextBMFont*>(
      GameTool::findUINode(GameTool::findUINode(game(), "GameHighUI"), "Num_Gold"));
  // Read before ticking: the display must show the new gold as soon as the purchase is made, not
  // when the popup closes.
  EXPECT_EQ(hudGold->getString(), "140");
  ticks(2);
  EXPECT_EQ(screen<BSKPresentLayer>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game()->getLockCount(), 0);
  // PresentPop belongs to leaving with Button_Back; a purchase closes the popup without it.
  EXPECT_EQ(count("PresentPop"), 0);
  const int expected[4][2] = {{100, 3}, {101, 2}, {102, 7}, {0, 140}};
  for (const auto& e : expected) EXPECT_EQ(savedInt(e[0]), e[1]) << "key " << e[0];
  // Key 8 is the flag of the cover's one-time pack, so buying pack type 0 must leave it unset.
  EXPECT_EQ(savedInt(8), 0);
}

TEST_F(PresentTest, BackChangesNothing) {
  BSKPresentLayer* present = openOverGame(0, 1, 0, 5, 40);
  tap(present, "Button_Back");
  ticks(2);
  EXPECT_EQ(screen<BSKPresentLayer>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(count("PresentPop"), 1);
  EXPECT_EQ(savedInt(0), 40);
  EXPECT_EQ(savedInt(100), 1);
}

TEST_F(PresentTest, PressesAfterTheCloseInTheSameFrameGrantNothingMore) {
  BSKPresentLayer* present = openOverGame(0, 0, 0, 0, 0);
  tap(present, "Button_Buy");
  // The popup is still in the scene until the ticks below, so it can receive these presses and has
  // to ignore them. A second grant would give 200 gold and 4 of item 0.
  tap(present, "Button_Buy");
  tap(present, "Button_Back");
  ticks(2);
  EXPECT_EQ(savedInt(0), 100);
  EXPECT_EQ(savedInt(100), 2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(count("PresentPop"), 0);
  EXPECT_EQ(game()->getLockCount(), 0);
}

TEST_F(PresentTest, TheCoversOneTimePackSetsItsFlagAndTheGiftButtonGoes) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  tap(cover, "Button_Present");
  BSKPresentLayer* present = screen<BSKPresentLayer>();
  ASSERT_NE(present, nullptr);
  EXPECT_EQ(present->getType(), 1);
  tap(present, "Button_Buy");
  ticks(3);
  EXPECT_EQ(GameTool::findUINode(cover, "Button_Present"), nullptr);
  EXPECT_EQ(cover->getLockCount(), 0);
  // Type 1 takes its contents from pack 301, as type 0 does from 300. Entries 0 to 2 are the item
  // counts and entry 3 is the gold.
  const std::vector<int>& pack = *ShopData::getInstance()->getPresentPack(301);
  // The counts reach the game's heads-up display through the cover, two popups down.
  engine::Node* hud = GameTool::findUINode(game(), "GameHighUI");
  auto bmText = [](engine::Node* root, const char* name) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(root, name));
    // A missing label yields a text that no count can equal, so the check fails with a readable
    // message instead of crashing.
    return label ? label->getString() : std::string("(none)");
  };
  EXPECT_EQ(bmText(hud, "Num_Gold"), std::to_string(pack[3]));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bmText(GameTool::findUINode(hud, ScreenKit::format("Button_Item%d", i).c_str()), "Num_Item"),
              std::to_string(pack[i]))
        << "item " << i;
  }
  EXPECT_EQ(savedInt(8), 1);
  EXPECT_EQ(savedInt(0), pack[3]);
}

TEST_F(PresentTest, AnUnknownPackTypeClosesItselfAndFreesTheParent) {
  // The layer is still created for type 2 and found right after opening; it then removes itself
  // within two ticks, runs the callback, and never counts a PresentPush.
  BSKPresentLayer* present = openOverGame(2, 0, 0, 0, 0);
  ASSERT_NE(present, nullptr);
  ticks(2);
  EXPECT_EQ(screen<BSKPresentLayer>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game()->getLockCount(), 0);
  EXPECT_EQ(count("PresentPush"), 0);
}

}  // namespace
