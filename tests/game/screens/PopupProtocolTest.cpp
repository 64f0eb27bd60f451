/*
 * Checks the rules popups share with the layer beneath them: the parent takes no touches while a
 * popup is up, removal waits for a later tick, and a gold refresh travels down to the game. The
 * pause layer serves as the sample popup, opened with the back key or created straight on a chosen
 * parent. Touches that get through to the game layer are counted by a listener of the test's own.
 */
#include "BSKCoverLayer.h"
#include "BSKPauseLayer.h"
#include "ScreenFixture.h"
#include "engine/ui/Text.h"

namespace {

class PopupProtocolTest : public ScreenTest {};

// A touch listener on the game layer shows whether its input is locked.
int* countTouches(engine::Node* node) {
  // Static, so the captureless handler can reach it and the returned pointer stays valid. There is
  // one counter for the whole program, and a new call sets it back to zero.
  static int touches;
  touches = 0;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
    ++touches;
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                node);
  return &touches;
}

TEST_F(PopupProtocolTest, PauseLocksTheGameWhileItShows) {
  launch(false);
  int* touches = countTouches(game());
  pressBack();  // the back key pauses the game
  BSKPauseLayer* pause = screen<BSKPauseLayer>();
  ASSERT_NE(pause, nullptr);
  tapAt(engine::Vec2(600, 700));
  EXPECT_EQ(*touches, 0);
  pause->removeOnNext();
  EXPECT_NE(screen<BSKPauseLayer>(), nullptr);  // never inside the handler that asked
  ticks(2);
  EXPECT_EQ(screen<BSKPauseLayer>(), nullptr);
  tapAt(engine::Vec2(600, 700));
  EXPECT_EQ(*touches, 1);
  EXPECT_EQ(count("PausePush"), 1);
}

TEST_F(PopupProtocolTest, PauseTakesTheFirstOfTwoPressesInAFrame) {
  launch(false);
  // Kept to compare later: the same pointer shows that the second press did not replace the game
  // scene.
  BSKGameScene* playing = game();
  pressBack();
  ticks(1);
  ASSERT_NE(screen<BSKPauseLayer>(), nullptr);
  tapAt(engine::Vec2(375, 100));  // back to the game
  tapAt(engine::Vec2(170, 100));  // home, in the same frame
  ticks(2);
  EXPECT_EQ(screen<BSKPauseLayer>(), nullptr);
  EXPECT_EQ(screen<BSKCoverLayer>(), nullptr) << "home came second";
  EXPECT_EQ(game(), playing);
  EXPECT_EQ(count("PausePop"), 1);
}

TEST_F(PopupProtocolTest, TwoPopupsOnOneParentUnlockOnlyWhenBothClose) {
  launch(false);
  BSKGameScene* layer = game();
  int* touches = countTouches(layer);
  auto* first = BSKPauseLayer::create(layer, false);
  auto* second = BSKPauseLayer::create(layer, false);
  director->getRunningScene()->addChild(first, 10);
  director->getRunningScene()->addChild(second, 10);
  // Closing one popup must leave the other's lock in force, so the tap below still counts 0; only
  // after the second closes does a tap reach the layer.
  first->removeOnNext();
  ticks(3);
  tapAt(engine::Vec2(600, 700));
  EXPECT_EQ(*touches, 0);
  second->removeOnNext();
  ticks(3);
  tapAt(engine::Vec2(600, 700));
  EXPECT_EQ(*touches, 1);
}

TEST_F(PopupProtocolTest, GoldRefreshFromANestedPopupReachesTheHeadsUpDisplay) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  ASSERT_NE(cover, nullptr);
  auto* over = BSKPauseLayer::create(cover, false);  // any popup without labels of its own
  director->getRunningScene()->addChild(over, 20);
  // Changes the stored value only. The refresh is asked of the top popup and has to pass through
  // the cover to the game's label.
  PlayerData::getInstance()->setData(0, 321);
  over->goldNumUpdate();
  auto* hudGold = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(game(), "Num_Gold"));
  ASSERT_NE(hudGold, nullptr);
  EXPECT_EQ(hudGold->getString(), "321");
}

}  // namespace
