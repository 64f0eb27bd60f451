// The three item buttons of the heads-up display: paid from stock, with gold, or not at all
// (the gift pack opens over the paused game), and what each does to the throw in hand.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BSKPresentLayer.h"
#include "EventSink.h"
#include "GameplayFixture.h"
#include "ToastReader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"

namespace {

using Phase = engine::EventTouch::Phase;

// Taps the item buttons through the view's touch entry and checks the payment, the effect on the
// throw, the logged event and the save. A test usually calls readyGame to set stock, gold, wind
// and an empty panel, then pressItem, then reads labels and layer state. Stock lives in slots 100
// to 102 and gold in slot 0. Only one item press counts in a frame, so a test that needs a second
// one to act runs a tick between them.
class ItemsTest : public GameplayTest {
 protected:
  // The base comes first because it builds the layer. The level is then lowered to Debug so that
  // the events, which arrive through the log, reach the sink.
  void SetUp() override {
    GameplayTest::SetUp();
    engine::setLogLevel(engine::LogLevel::Debug);
    eventSink = addEventSink(events);
  }

  // The sink goes first, since it writes into this object's list. The log level is shared by the
  // whole process, so it is put back for the tests that follow.
  void TearDown() override {
    engine::removeLogSink(eventSink);
    engine::setLogLevel(engine::LogLevel::Info);
    GameplayTest::TearDown();
  }

  // A game of 17 points with a ball in hand, wind 70 on this throw, one panel without a basket,
  // and the given stock and gold; the events of the start are forgotten.
  void readyGame(int index, int stock, int gold) {
    PlayerData* data = PlayerData::getInstance();
    data->setData(100 + index, stock);
    data->setData(0, gold);
    // The slots were written behind the layer's back, so its labels are refreshed to match.
    layer->itemNumUpdate();
    layer->goldNumUpdate();
    startGame();
    layer->scoreChange(17);
    // The basket item is refused while all three panels are full; one empty panel makes it usable.
    layer->getPanel(2)->clearLinkBasket();
    // Set after the start, because the hand-out there draws a random wind. The wind screen needs
    // some wind to act on.
    layer->setWindArrow(70.0f);
    events.clear();
  }

  engine::Node* itemButton(int index) {
    return GameTool::findUINode(layer->getChildByName("GameHighUI"),
                                ("Button_Item" + std::to_string(index)).c_str());
  }

  // A finger tap on the centre of item button `index`, through the view.
  void pressItem(int index) {
    engine::Node* button = itemButton(index);
    // This ends only the helper: the test goes on after the failure, with no press made.
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    // The centre goes from the button's own space to the design view and then to frame pixels, the
    // unit the view's touch handlers take.
    const engine::Vec2 pixel = director->getView()->designToFramePixel(
        button->convertToWorldSpace({size.width / 2, size.height / 2}));
    director->getView()->handleTouchesBegin({1}, {pixel});
    director->getView()->handleTouchesEnd({1}, {pixel});
  }

  std::string itemLabel(int index) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(itemButton(index), "Num_Item"));
    // The placeholder turns a missing label into a readable mismatch instead of a crash.
    return label ? label->getString() : "(none)";
  }

  std::string goldLabel() {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(
        GameTool::findUINode(layer->getChildByName("GameHighUI"), "Num_Gold"));
    return label ? label->getString() : "(none)";
  }

  BSKPresentLayer* present() const {
    // The gift pack is a child of the scene, beside the game layer, so searching the layer would
    // not find it.
    for (engine::Node* child : scene->getChildren()) {
      if (auto* popup = dynamic_cast<BSKPresentLayer*>(child)) return popup;
    }
    return nullptr;
  }

  // The save file as the next launch reads it.
  int savedInt(int key) {
    // Dropping the instance makes the next access load the save again, so a value that was changed
    // only in memory would show up here as the old one.
    PlayerData::purge();
    return PlayerData::getInstance()->getDataInt(key);
  }

  bool holdsBasket() const {
    const engine::Sprite* sprite = BSKUnit::getBodySprite(layer->getThrowUnit()->getMainPhy());
    return sprite && sprite->getName() == "Basket";
  }

  // Whether the item's effect is on the piece in hand.
  bool effectShown(int index) const {
    // Each item leaves its own trace: 0 puts a basket in hand, 1 sets the line's end speed to -20,
    // and 2 brings the wind to 0.
    switch (index) {
      case 0:
        return holdsBasket();
      case 1:
        return layer->getLineEndSpeed() == -20.0f;
      default:
        return layer->getWindPower() == 0.0f;
    }
  }

  std::vector<std::pair<std::string, std::string>> events;
  int eventSink = 0;
};

TEST_F(ItemsTest, EachItemIsPaidFromStockThenWithGoldElseTheGiftPackOpens) {
  struct Case {
    int index;
    int stock, gold;
    const char* event;
    int stockAfter, goldAfter;
    bool used;
  };
  // The rows imply prices of 30, 35 and 20. Gold of exactly 30 or 20 is enough, while 34 and 19
  // are one short and open the pack. With stock 3 and gold 500 only the stock goes down.
  const std::vector<Case> cases = {
      {2, 1, 0, "UseItem", 0, 0, true},
      {0, 3, 500, "UseItem", 2, 500, true},
      {0, 0, 30, "UseItemByGold", 0, 0, true},
      {1, 0, 50, "UseItemByGold", 0, 15, true},
      {2, 0, 20, "UseItemByGold", 0, 0, true},
      {2, 0, 19, "UseItemPushPresent", 0, 19, false},
      {1, 0, 34, "UseItemPushPresent", 0, 34, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.index) + " stock " + std::to_string(c.stock) + " gold " +
                 std::to_string(c.gold));
    freshLayer();
    readyGame(c.index, c.stock, c.gold);
    pressItem(c.index);
    ASSERT_EQ(events.size(), c.used ? 1u : 2u);  // the gift pack sends its own push first
    EXPECT_EQ(events.back().first, c.event);
    // The time in the event is still 60, because nothing has started the countdown, and the score
    // is the 17 from readyGame.
    EXPECT_EQ(events.back().second, "index_" + std::to_string(100 + c.index) + "_time_60_score_17");
    EXPECT_EQ(layer->getItemCount()[c.index], c.used ? 1 : 0);
    EXPECT_EQ(effectShown(c.index), c.used);
    EXPECT_FALSE(layer->getIsAiming() || layer->getIsThrowing()) << "a tap on a button is no throw";
    EXPECT_EQ(itemLabel(c.index), std::to_string(c.stockAfter));
    EXPECT_EQ(goldLabel(), std::to_string(c.goldAfter));
    EXPECT_EQ(present() != nullptr, !c.used);
    // The heads-up display is hidden while the pack is open.
    EXPECT_EQ(layer->getChildByName("GameHighUI")->isVisible(), c.used);
    // The saved values are read last, since reading them replaces the PlayerData instance.
    EXPECT_EQ(savedInt(100 + c.index), c.stockAfter);
    EXPECT_EQ(savedInt(0), c.goldAfter);
  }
}

TEST_F(ItemsTest, GiftPackGrantsButTheItemIsUsedOnlyByTheNextPress) {
  readyGame(2, 0, 0);
  pressItem(2);
  BSKPresentLayer* popup = present();
  ASSERT_NE(popup, nullptr);
  // Paused behind the pack: the countdown does not run.
  layer->timeChange(0);
  // Two seconds of frames: a running countdown would have come down to 58.
  ticks(120);
  EXPECT_EQ(layer->getTimeCount(), 60);

  engine::Node* buy = GameTool::findUINode(popup, "Button_Buy");
  ASSERT_NE(buy, nullptr);
  const engine::Vec2 pixel = director->getView()->designToFramePixel(
      buy->convertToWorldSpace({buy->getContentSize().width / 2, buy->getContentSize().height / 2}));
  director->getView()->handleTouchesBegin({0}, {pixel});
  director->getView()->handleTouchesEnd({0}, {pixel});
  // Gives the pack time to close and the game to come back before the checks.
  ticks(2);
  EXPECT_EQ(present(), nullptr);
  EXPECT_TRUE(layer->getChildByName("GameHighUI")->isVisible());
  // The pack took the stock from 0 to 2; the press further down uses one and leaves 1.
  EXPECT_EQ(itemLabel(2), "2");
  EXPECT_EQ(layer->getWindPower(), 70.0f) << "the pack's grant does not use the item";
  EXPECT_EQ(layer->getItemCount()[2], 0);

  pressItem(2);
  EXPECT_EQ(events.back().first, "UseItem");
  EXPECT_EQ(layer->getWindPower(), 0.0f);
  EXPECT_EQ(itemLabel(2), "1");
}

TEST_F(ItemsTest, PressesThatCannotApplyDoNothingAndCostNothing) {
  struct Case {
    const char* what;
    int index;
    std::function<void(BSKGameScene*)> arrange;
    const char* toast;  // what the press says, "" for nothing
  };
  // Each arrange step runs after the start and the wind of 70, and creates the one condition that
  // rules its item out. The second needs no change, as a new game already hangs three baskets.
  const std::vector<Case> cases = {
      {"wind screen in calm weather", 2, [](BSKGameScene* g) { g->setWindArrow(0.0f); },
       "No wind to block on this throw"},
      {"basket with three on the panels", 0, [](BSKGameScene*) {}, "All three boards hold a hoop"},
      {"long line already on", 1, [](BSKGameScene* g) { g->setLineEndSpeed(-20.0f); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshLayer();
    PlayerData::getInstance()->setData(100 + c.index, 2);
    layer->itemNumUpdate();
    startGame();
    layer->setWindArrow(70.0f);
    c.arrange(layer);
    events.clear();
    pressItem(c.index);
    EXPECT_TRUE(events.empty());
    // The stock of 2 is untouched, so a refused press is not charged and given back later but
    // never charged.
    EXPECT_EQ(itemLabel(c.index), "2");
    EXPECT_EQ(layer->getItemCount()[c.index], 0);
    EXPECT_EQ(shownToast(), c.toast);
  }

  // Any item while the ball is in the air.
  freshLayer();
  // All three items get stock, so a refusal below can only come from the flying ball. Panel 2 is
  // empty and the wind blows, so neither of those is the reason.
  readyGame(1, 2, 100);
  PlayerData::getInstance()->setData(100, 2);
  PlayerData::getInstance()->setData(102, 2);
  BSKUnit* ball = layer->getThrowUnit();
  touch(Phase::Began, {300, 600});
  touch(Phase::Ended, {300, 700});
  // The basket and the long line are refused without a word; only the wind screen explains itself.
  for (int index = 0; index < 2; ++index) pressItem(index);
  EXPECT_EQ(shownToast(), "");
  ticks(1);      // one press a frame counts
  pressItem(2);  // the one a player presses at a flying ball says why it waits
  EXPECT_EQ(shownToast(), "Wait for the next throw");
  EXPECT_TRUE(events.empty());
  // Ball, wind and line are as they were, so no item took effect in the air.
  EXPECT_EQ(layer->getThrowUnit(), ball);
  EXPECT_EQ(layer->getWindPower(), 70.0f);
  EXPECT_EQ(layer->getLineEndSpeed(), 0.0f);
}

TEST_F(ItemsTest, LongLinePressedTwiceOnOneThrowCostsOnce) {
  readyGame(1, 2, 100);
  pressItem(1);
  pressItem(1);
  EXPECT_EQ(itemLabel(1), "1");
  // The second press leaves both counters alone: one item used, stock 2 down to 1, and the gold
  // not touched as a fallback.
  EXPECT_EQ(layer->getItemCount()[1], 1);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 100);
}

TEST_F(ItemsTest, BasketReplacesTheWaitingBallAtTheHand) {
  readyGame(0, 1, 0);
  // The references keep the ball and its preview copy alive after the swap, so that their lost
  // bodies and parents can be checked.
  engine::RefPtr<BSKUnit> ball(layer->getThrowUnit());
  engine::RefPtr<BSKUnit> ballCopy(layer->getPreviewUnit());
  engine::Node* player = nullptr;
  for (engine::Node* child : layer->getChildren()) {
    // The figure is found by its waiting sound. The ball is skipped because it could carry a sound
    // sign too.
    if (child->getChildByName("SoundNode") && child != ball.get()) player = child;
  }
  ASSERT_NE(player, nullptr);
  // The id has to be read before the press, which removes the sign that holds it.
  const auto waiting = static_cast<unsigned>(player->getChildByName("SoundNode")->getTag());
  pressItem(0);

  ASSERT_TRUE(holdsBasket());
  const engine::Vec2 at = GameTool::phy2pix(layer->getThrowUnit()->getMainPhy()->GetPosition());
  // A basket is held 50 right and 80 up of the figure, not at the ball's 5 and 235, so it must not
  // simply take over the ball's place.
  EXPECT_NEAR(at.x, player->getPosition().x + 50.0f, 0.5f);
  EXPECT_NEAR(at.y, player->getPosition().y + 80.0f, 0.5f);
  // The preview copy has to change with the piece, or the aiming line would be worked out for a
  // ball.
  EXPECT_NE(dynamic_cast<BSKBasket*>(layer->getPreviewUnit()), nullptr);
  for (BSKUnit* gone : {ball.get(), ballCopy.get()}) {
    EXPECT_EQ(gone->getMainPhy(), nullptr) << "the ball's bodies are gone";
    EXPECT_EQ(gone->getParent(), nullptr);
  }
  // The empty panel is marked, and the ball's waiting loop stops with the ball.
  EXPECT_NE(BSKUnit::getBodySprite(layer->getPanel(2)->getMainPhy())->getChildByName("BasketLine"), nullptr);
  EXPECT_EQ(player->getChildByName("SoundNode"), nullptr);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(waiting));

  // A basket in hand cannot be swapped again.
  PlayerData::getInstance()->setData(100, 1);
  events.clear();
  // The stock was refilled, so the press is refused for the basket in hand and not for want of
  // stock.
  pressItem(0);
  EXPECT_TRUE(events.empty());
}

TEST_F(ItemsTest, LongLineDrawsTheDescentAndEndsWithTheThrow) {
  readyGame(1, 1, 0);
  const engine::Vec2 hand = GameTool::phy2pix(layer->getThrowUnit()->getMainPhy()->GetPosition());
  const engine::Vec2 aim = hand + engine::Vec2(150.0f, 500.0f);
  touch(Phase::Began, aim);
  // Counted while aiming without the item, as the measure for the longer line.
  const size_t shortLine = layer->getLineNode()->getChildrenCount();
  // The item is pressed in the middle of the drag. It uses finger 1 while the aim is held by
  // finger 0, so the drag goes on.
  pressItem(1);
  // A move to the same point redraws the line. The aim is unchanged, so extra dots come from the
  // item alone.
  touch(Phase::Moved, aim);
  const size_t longLine = layer->getLineNode()->getChildrenCount();
  EXPECT_GT(shortLine, 0u);
  EXPECT_GT(longLine, shortLine + 3) << "the line goes on past the top of the arc";
  BSKUnit* ball = layer->getThrowUnit();
  touch(Phase::Ended, aim);
  ASSERT_GT(runUntilNextPiece(ball), 0);
  // The end speed is back to 0 when the next piece is in hand, so the effect covers a single
  // throw.
  EXPECT_EQ(layer->getLineEndSpeed(), 0.0f);
}

TEST_F(ItemsTest, TwoItemPressesInOneFrameUseOnlyTheFirst) {
  readyGame(1, 0, 200);
  // Neither item has stock, so a second press that got through would show in the gold as well as
  // in the counter.
  PlayerData::getInstance()->setData(102, 0);
  pressItem(1);
  pressItem(2);
  EXPECT_EQ(layer->getItemCount()[1], 1);
  EXPECT_EQ(layer->getItemCount()[2], 0);
  // Only the first price is gone: 200 - 35 = 165, still enough for the press in the next frame.
  EXPECT_EQ(savedInt(0), 200 - ShopData::getInstance()->getItemCost(1));
  ticks(1);
  pressItem(2);
  EXPECT_EQ(layer->getItemCount()[2], 1) << "the next frame takes a press again";
}

TEST_F(ItemsTest, WindScreenCancelsTheWindOfThisThrowOnly) {
  // Two in stock, because the screen is used twice in this test.
  readyGame(2, 2, 0);
  b2Body* body = layer->getThrowUnit()->getMainPhy();
  const engine::Vec2 aim(400.0f, 900.0f);
  const b2Vec2 windy = layer->getThrowFocus(body, aim);
  pressItem(2);
  const b2Vec2 screened = layer->getThrowFocus(body, aim);
  // Calm air set directly is the reference: the screened throw must equal it exactly, not just
  // come close.
  layer->setWindArrow(0.0f);
  const b2Vec2 calm = layer->getThrowFocus(body, aim);
  EXPECT_NE(windy.x, screened.x);
  EXPECT_EQ(screened.x, calm.x);
  EXPECT_EQ(screened.y, calm.y);

  // The screen covers the arrow and goes with it.
  layer->setWindArrow(70.0f);
  ticks(1);  // one press acts per frame
  pressItem(2);
  engine::SpriteFrame* screen =
      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("windscreen.png");
  ASSERT_NE(screen, nullptr);
  // Counts sprites two levels below the layer that show the screen picture at z order 5, so a
  // screen left on an old arrow would be found too.
  auto coveredArrows = [&] {
    int n = 0;
    for (engine::Node* child : layer->getChildren()) {
      for (engine::Node* grandChild : child->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(grandChild);
        n += sprite && sprite->getLocalZOrder() == 5 && sprite->isFrameDisplayed(screen);
      }
    }
    return n;
  };
  EXPECT_EQ(coveredArrows(), 1);
  // A new wind brings a new arrow, which must come without the old one's cover.
  layer->setWindArrow(-70.0f);
  EXPECT_EQ(coveredArrows(), 0);
}

TEST_F(ItemsTest, UsedItemRisesFromItsButton) {
  readyGame(2, 1, 0);
  const size_t before = layer->getChildrenCount();
  pressItem(2);
  // Exactly one child is added, the rising note. The covered arrow stays, so it does not upset the
  // count.
  ASSERT_EQ(layer->getChildrenCount(), before + 1);
  engine::Node* note = layer->getChildren().back();
  engine::Node* button = itemButton(2);
  // A position is relative to the parent, so the parent does the conversion; the button itself
  // would add its own offset again.
  const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
  EXPECT_NEAR(note->getPosition().x, at.x, 0.5f);
  EXPECT_NEAR(note->getPosition().y, at.y, 0.5f);
  ASSERT_NE(dynamic_cast<engine::Label*>(note), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Label*>(note)->getString(), "1");
}

}  // namespace
