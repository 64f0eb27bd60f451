// The back key (Escape on a desktop) closes the topmost popup as its close button does, resumes
// from the pause screen, and on the cover asks before leaving.
#include <functional>

#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPauseLayer.h"
#include "BSKShareLayer.h"
#include "ConfirmCard.h"
#include "ScreenFixture.h"

namespace {

class BackKeyTest : public ScreenTest {
 protected:
  ConfirmCard* card() const {
    engine::Scene* scene = director->getRunningScene();
    return scene ? dynamic_cast<ConfirmCard*>(scene->getChildByName(ConfirmCard::kNodeName)) : nullptr;
  }
  // A fresh engine for the next case, with no events recorded.
  void restart() {
    events.clear();
    engine::Director::destroyInstance();
    director = engine::Director::getInstance();
    view = setDesignView(director);
  }
  // The number of popups (layers other than the game) in the running scene.
  int popups() const {
    int n = 0;
    for (engine::Node* child : director->getRunningScene()->getChildren()) {
      n += dynamic_cast<LayerImplement*>(child) != nullptr && dynamic_cast<BSKGameScene*>(child) == nullptr;
    }
    return n;
  }
};

TEST_F(BackKeyTest, BackClosesTheTopmostPopupLikeItsCloseButton) {
  struct Case {
    const char* what;
    bool withCover;
    std::function<void()> open;
    const char* popEvent;
  };
  const Case cases[] = {
      {"shop from the cover", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Shop"); }, "ShopPop"},
      {"tasks", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Achieve"); }, "TaskPop"},
      {"about", true, [this] { tap(screen<BSKCoverLayer>(), "Button_About"); }, "AboutPop"},
      {"gift pack", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Present"); }, "PresentPop"},
      {"help", false, [this] { tap(game(), "Button_Help"); }, "HelpPop"},
      {"shop during a game", false, [this] { tap(game(), "Button_Shop"); }, "ShopPop"},
      {"pause", false, [this] { pressBack(); }, "PausePop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch(c.withCover);
    const int before = popups();
    c.open();
    ASSERT_EQ(popups(), before + 1);
    ticks(2);
    pressBack();
    EXPECT_EQ(count(c.popEvent), 1);
    ticks(2);
    EXPECT_EQ(popups(), before);
    if (BSKCoverLayer* cover = screen<BSKCoverLayer>()) {
      EXPECT_TRUE(cover->isVisible());
    }
    EXPECT_EQ(card(), nullptr) << "no popup closed means no exit question";
    restart();
  }
}

TEST_F(BackKeyTest, BackOnThePauseScreenLetsTheClockRunAgain) {
  launch(false);
  ticks(5);
  pressBack();
  ASSERT_NE(screen<BSKPauseLayer>(), nullptr);
  const int left = game()->getTimeCount();
  game()->timeChange(0);  // the clock runs from the first throw on
  ticks(120);
  EXPECT_EQ(game()->getTimeCount(), left);
  pressBack();
  ticks(125);
  EXPECT_EQ(screen<BSKPauseLayer>(), nullptr);
  EXPECT_LT(game()->getTimeCount(), left);
  EXPECT_EQ(game()->getLockCount(), 0);
}

// Back on the share card closes the card only: the summary beneath would end the game.
TEST_F(BackKeyTest, BackOnTheShareCardReturnsToTheSummary) {
  launch(false);
  game()->gameoverCallback();
  ticks(1);
  tap(screen<BSKGameReviveLayer>(), "Button_Back");
  ticks(40);
  BSKGameOverLayer* over = screen<BSKGameOverLayer>();
  ASSERT_NE(over, nullptr);
  tap(over, "Button_Share");
  ASSERT_NE(screen<BSKShareLayer>(), nullptr);
  pressBack();
  ticks(2);
  EXPECT_FALSE(director->isEnding());
  EXPECT_EQ(screen<BSKShareLayer>(), nullptr);
  EXPECT_TRUE(over->isVisible());
}

// On the cover, back asks on a card of the game's own: back again (or its button) leaves, any
// other tap or key stays. The save is written as soon as the question is asked.
TEST_F(BackKeyTest, BackOnTheCoverAsksBeforeLeaving) {
  struct Case {
    const char* answer;
    std::function<void()> give;
    bool leaves;
  };
  const Case cases[] = {
      {"tap beside the card", [this] { tapAt(engine::Vec2(375, 1250)); }, false},
      {"the stay button", [this] { tapAt(card()->getDismissArea().origin + engine::Vec2(5, 5)); }, false},
      {"another key", [this] {
         engine::EventKeyboard up(engine::KeyCode::Enter, false);
         director->getEventDispatcher()->dispatchEvent(&up);
       }, false},
      {"back again", [this] { pressBack(); }, true},
      {"the leave button", [this] { tapAt(card()->getConfirmArea().origin + engine::Vec2(5, 5)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    PlayerData::getInstance()->setData(0, 77);  // gold not yet written
    launch(true);
    pressBack();
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(savedInt(0), 77);
    c.give();
    ticks(2);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(director->isEnding(), c.leaves);
    if (!c.leaves) {
      // Staying means the cover is as it was: Start still starts.
      EXPECT_EQ(count("CoverPop"), 0);
      tap(screen<BSKCoverLayer>(), "Button_Start");
      EXPECT_EQ(count("CoverPop"), 1);
    }
    restart();
  }
}

}  // namespace
