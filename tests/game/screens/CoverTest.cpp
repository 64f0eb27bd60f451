/*
 * Drives the cover screen by tapping its nodes by name, then checks the recorded events, the saved
 * settings and the layers left in the scene. Values the cover depends on, such as saved data or
 * the store page variable, are set before the scene is built. Taps act inside the handler while
 * layers leave on a later frame, so the place of each ticks call decides what a check sees. Tests
 * that need a second cover either replace the scene or recreate the director.
 */
#include "BSKCoverLayer.h"
#include "BSKShopLayer.h"
#include "ScreenFixture.h"
#include "ToastReader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/CheckBox.h"

namespace {

class CoverTest : public ScreenTest {};

TEST_F(CoverTest, StartBeginsTheGameAtOnceAndTheCoverLeavesNextFrame) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(count("CoverPush"), 1);
  tap(cover, "Button_Start");
  EXPECT_EQ(game()->getTimeCount(), 60);  // the game started inside the handler
  // No frame has passed since the tap, so the cover is still in the scene; the single tick below
  // removes it.
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr);
  ticks(1);
  EXPECT_EQ(screen<BSKCoverLayer>(), nullptr);
  EXPECT_EQ(count("CoverPop"), 1);
}

// With no tick between them, the three taps fall in one frame. The second Start must not add
// another CoverPop, and the Shop press must not open a popup on a cover that is about to go.
TEST_F(CoverTest, OnlyTheFirstPressOfAFrameActs) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  tap(cover, "Button_Start");
  tap(cover, "Button_Start");
  tap(cover, "Button_Shop");
  ticks(2);
  EXPECT_EQ(count("CoverPop"), 1);
  EXPECT_EQ(count("ShopPush"), 0);
  EXPECT_EQ(screen<BSKShopLayer>(), nullptr);
}

TEST_F(CoverTest, GameInputStaysLockedWhileTheCoverShows) {
  launch(true);
  ticks(5);
  pressBack();  // the game's back key would open the pause screen
  EXPECT_EQ(count("PausePush"), 0);
}

// The box shows the saved setting; switching it off silences what is playing at once, and
// switching it on answers with the button sound.
TEST_F(CoverTest, SoundBoxShowsAndSwitchesSettingFive) {
  for (const bool savedOn : {true, false}) {
    SCOPED_TRACE(savedOn);
    PlayerData::getInstance()->setData(5, savedOn);
    // The second pass finds a scene already running, so it swaps in a new one, whose cover reads
    // the changed setting.
    if (director->getRunningScene()) {
      director->replaceScene(BSKGameScene::createScene(true));
      ticks(2);
    } else {
      launch(true);
    }
    BSKCoverLayer* cover = screen<BSKCoverLayer>();
    auto* box = dynamic_cast<engine::ui::CheckBox*>(GameTool::findUINode(cover, "Box_Sound"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isSelected(), savedOn);
    // The pass that starts with sound off gets one extra tap, so both passes continue from the
    // same state, sound on.
    if (!savedOn) tap(cover, "Box_Sound");
    ASSERT_TRUE(PlayerData::getInstance()->getDataBool(5));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // A loop keeps playing until something stops it, so its silence after the next tap can only
    // come from the switch.
    const unsigned loop = GameTool::checkToPlaySound("wait", true);
    ASSERT_TRUE(audio->isEffectPlaying(loop));
    tap(cover, "Box_Sound");
    EXPECT_FALSE(PlayerData::getInstance()->getDataBool(5));
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    const unsigned before = GameTool::checkToPlaySound("wait", true);
    EXPECT_EQ(before, GameTool::kNoSound) << "no sound while the setting is off";
    tap(cover, "Box_Sound");
    EXPECT_TRUE(PlayerData::getInstance()->getDataBool(5));
    // Sound ids serve as a counter here. If the loop got id 7, the button sound of switching on
    // takes 8 and this probe 9, which is loop + 2. The refused call above must use up no id, and
    // switching off must play nothing, or the sum would differ.
    const unsigned probe = GameTool::checkToPlaySound("button", false);
    ASSERT_NE(probe, GameTool::kNoSound);
    EXPECT_EQ(probe, loop + 2) << "switching on played one sound";
    audio->stopAllEffects();
  }
}

// Once the starter pack is taken (before this launch or in its popup), the row closes up around
// the middle instead of leaving the pack's slot empty.
TEST_F(CoverTest, GiftButtonIsGoneOnceThePackWasTakenAndTheRowClosesUp) {
  for (bool takenBefore : {true, false}) {
    SCOPED_TRACE(takenBefore ? "taken before" : "taken now");
    // Key 8 holds whether the starter pack was taken: 1 builds the cover without the button, 0
    // leaves it there to be bought below.
    PlayerData::getInstance()->setData(8, takenBefore ? 1 : 0);
    launch(true);
    BSKCoverLayer* cover = screen<BSKCoverLayer>();
    if (!takenBefore) {
      tap(cover, "Button_Present");
      // The popup was added to the scene last, so it is the last child.
      tap(director->getRunningScene()->getChildren().back(), "Button_Buy");
      ticks(2);
    }
    EXPECT_EQ(GameTool::findUINode(cover, "Button_Present"), nullptr);
    // The two remaining buttons sit 100 to either side of 375, the middle of the 750 wide design.
    EXPECT_FLOAT_EQ(GameTool::findUINode(cover, "Button_Achieve")->getPositionX(), 275.0f);
    EXPECT_FLOAT_EQ(GameTool::findUINode(cover, "Button_Shop")->getPositionX(), 475.0f);
    // A new director lets the next pass launch from nothing; it has no view until setDesignView
    // gives it one.
    engine::Director::destroyInstance();
    director = engine::Director::getInstance();
    view = setDesignView(director);
  }
}

// The store button needs a page to open: without one it is gone and its row closes up; with one
// that cannot be opened (no desktop opener here), the press says so.
TEST_F(CoverTest, StoreButtonShowsOnlyWithAPageAndSaysWhenItCannotOpenIt) {
  ::unsetenv("THREEBOARDS_STORE_URL");
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  EXPECT_EQ(GameTool::findUINode(cover, "Button_Share"), nullptr);
  engine::Node* sound = GameTool::findUINode(cover, "Box_Sound");
  engine::Node* about = GameTool::findUINode(cover, "Button_About");
  // The two checks together fix both places: a middle of 350 and a gap of 220 put the box at 240
  // and the about button at 460.
  EXPECT_FLOAT_EQ((sound->getPositionX() + about->getPositionX()) * 0.5f, 350.0f);
  EXPECT_FLOAT_EQ(about->getPositionX() - sound->getPositionX(), 220.0f);

  ::setenv("THREEBOARDS_STORE_URL", "https://example.org/three-boards", 1);
  // The new scene builds a cover that sees the page, and the pointer must be fetched again because
  // the old cover went with its scene.
  director->replaceScene(BSKGameScene::createScene(true));
  ticks(2);
  cover = screen<BSKCoverLayer>();
  ASSERT_NE(GameTool::findUINode(cover, "Button_Share"), nullptr);
  tap(cover, "Button_Share");
  ::unsetenv("THREEBOARDS_STORE_URL");
  // The event is recorded for the press even though opening fails; the toast is what tells the
  // player.
  EXPECT_EQ(count("OpenUrl"), 1);
  EXPECT_EQ(shownToast(), "The store page could not be opened");
}

TEST_F(CoverTest, PastTheLastLevelTheLastLevelsBadgeShows) {
  // A saved level of 15 is expected to show appellation14.png, the same badge as the last level,
  // rather than ask for a picture beyond it.
  PlayerData::getInstance()->setData(2, 15);
  launch(true);
  engine::Node* mask = GameTool::findUINode(screen<BSKCoverLayer>(), "Sprite_Mask");
  ASSERT_NE(mask, nullptr);
  // Exactly one child means front() below is the badge and nothing else was left in the mask.
  ASSERT_EQ(mask->getChildrenCount(), 1u);
  auto* badge = dynamic_cast<engine::Sprite*>(mask->getChildren().front());
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("appellation14.png"));
}

// One cover serves all three popups, so each must hand back both visibility and input before the
// next button can work. Hiding is checked straight after the tap, showing again only after two
// frames.
TEST_F(CoverTest, PopupsHideTheCoverUntilTheyClose) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  for (const char* button : {"Button_Shop", "Button_About", "Button_Achieve"}) {
    tap(cover, button);
    EXPECT_FALSE(cover->isVisible()) << button;
    if (GameTool::findUINode(director->getRunningScene()->getChildren().back(), "Button_Back")) {
      tap(director->getRunningScene()->getChildren().back(), "Button_Back");
    } else {
      tapAt({375, 100});  // the task ladder's back button
    }
    ticks(2);
    EXPECT_TRUE(cover->isVisible()) << button;
  }
}

TEST_F(CoverTest, RateButtonReportsThatItOpensTheStorePage) {
  ::setenv("THREEBOARDS_STORE_URL", "https://example.org/three-boards", 1);  // the button needs a page
  launch(true);
  tap(screen<BSKCoverLayer>(), "Button_Share");
  ::unsetenv("THREEBOARDS_STORE_URL");
  // Comparing the last event also shows that nothing was recorded after the store request, whose
  // payload is empty.
  EXPECT_EQ(events.back(), Event("OpenUrl", ""));
}

}  // namespace
