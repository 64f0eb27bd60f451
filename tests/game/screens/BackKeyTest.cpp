// The back key (Escape on a desktop) on every screen: a popup closes as its close button does, the
// pause screen resumes, the summary goes home and the cover asks before leaving.
#include <functional>
#include <string>

#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPauseLayer.h"
#include "BSKShareLayer.h"
#include "BSKShopLayer.h"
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
  int popupsWithIt = 0;  // popups up once a case opened its screen
};

// Every screen and card: how it is reached, what Back does there, and what the player sees next.
TEST_F(BackKeyTest, EveryScreenAndCardAnswersBack) {
  struct Case {
    const char* screen;
    bool withCover;
    std::function<void()> open;
    const char* back;
    std::function<void()> follows;
  };
  // A popup that closes as its close button does: its pop event once, and the screens under it as they were.
  auto closes = [this](const char* popEvent) {
    return [this, popEvent] {
      EXPECT_EQ(count(popEvent), 1);
      EXPECT_EQ(popups(), popupsWithIt - 1);
      if (BSKCoverLayer* cover = screen<BSKCoverLayer>()) {
        EXPECT_TRUE(cover->isVisible());
      }
      EXPECT_EQ(card(), nullptr) << "no popup closed means no exit question";
    };
  };
  auto toTheSummary = [this] {
    game()->gameoverCallback();
    ticks(1);
    tap(screen<BSKGameReviveLayer>(), "Button_Back");
    ticks(40);
  };
  auto notLeft = [this] { EXPECT_FALSE(director->isEnding()); };
  const Case cases[] = {
      {"the game", false, [] {}, "pauses",
       [this] {
         EXPECT_NE(screen<BSKPauseLayer>(), nullptr);
         EXPECT_EQ(count("PausePush"), 1);
       }},
      {"pause", false, [this] { pressBack(); }, "closes like its back button: play goes on",
       closes("PausePop")},
      {"cover", true, [] {}, "asks before leaving",
       [this] {
         EXPECT_NE(card(), nullptr);
         EXPECT_FALSE(director->isEnding());
       }},
      {"the cover's exit question", true, [this] { pressBack(); }, "leaves",
       [this] { EXPECT_TRUE(director->isEnding()); }},
      {"shop from the cover", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Shop"); }, "closes",
       closes("ShopPop")},
      {"tasks", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Achieve"); }, "closes",
       closes("TaskPop")},
      {"about", true, [this] { tap(screen<BSKCoverLayer>(), "Button_About"); }, "closes", closes("AboutPop")},
      {"starter pack", true, [this] { tap(screen<BSKCoverLayer>(), "Button_Present"); }, "closes",
       closes("PresentPop")},
      {"help", false, [this] { tap(game(), "Button_Help"); }, "closes", closes("HelpPop")},
      {"shop during a game", false, [this] { tap(game(), "Button_Shop"); }, "closes", closes("ShopPop")},
      {"the shop's USE question", false,
       [this] {
         tap(game(), "Button_Shop");
         BSKShopLayer* shop = screen<BSKShopLayer>();
         tap(shop, "Box_3");
         tap(GameTool::findUINode(GameTool::findUINode(shop, "Panel_3"), "Image_Bar1"), "Button_Use");
         ASSERT_NE(card(), nullptr);
       },
       "stays: the shop and the game are as they were",
       [this] {
         EXPECT_EQ(card(), nullptr);
         EXPECT_NE(screen<BSKShopLayer>(), nullptr);
         EXPECT_EQ(count("ShopPop"), 0);
         EXPECT_EQ(savedInt(300), 0);
       }},
      {"revive offer", false,
       [this] {
         game()->gameoverCallback();
         ticks(1);
       },
       "NO THANKS: the summary",
       [this] {
         EXPECT_EQ(screen<BSKGameReviveLayer>(), nullptr);
         EXPECT_NE(screen<BSKGameOverLayer>(), nullptr);
         EXPECT_EQ(count("RevivePop"), 1);
       }},
      {"gift pack over the revive offer", false,
       [this] {
         PlayerData::getInstance()->setData(0, 0);
         game()->gameoverCallback();
         ticks(1);
         tap(screen<BSKGameReviveLayer>(), "Button_Gold");
       },
       "closes: the offer again",
       [this, closes] {
         closes("PresentPop")();
         EXPECT_NE(screen<BSKGameReviveLayer>(), nullptr);
       }},
      {"new title reward", false, [this] { game()->taskOver(); }, "closes like its button: play goes on",
       [this] {
         EXPECT_EQ(game()->getChildByName("RewardPanel"), nullptr);
         EXPECT_EQ(screen<BSKPauseLayer>(), nullptr);
         pressBack();
         EXPECT_NE(screen<BSKPauseLayer>(), nullptr) << "the game takes the key again";
       }},
      {"game-over summary", false, toTheSummary, "home: the cover, which asks before leaving",
       [this, notLeft] {
         notLeft();
         EXPECT_EQ(count("GameOverPop"), 1);
         ASSERT_NE(screen<BSKCoverLayer>(), nullptr);
         pressBack();
         EXPECT_NE(card(), nullptr);
       }},
      {"share card", false,
       [this, toTheSummary] {
         toTheSummary();
         tap(screen<BSKGameOverLayer>(), "Button_Share");
         ASSERT_NE(screen<BSKShareLayer>(), nullptr);
       },
       "closes: the summary again",
       [this, notLeft] {
         notLeft();
         EXPECT_EQ(screen<BSKShareLayer>(), nullptr);
         ASSERT_NE(screen<BSKGameOverLayer>(), nullptr);
         EXPECT_TRUE(screen<BSKGameOverLayer>()->isVisible());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ": " + c.back);
    launch(c.withCover);
    c.open();
    ticks(2);
    popupsWithIt = popups();
    events.clear();
    pressBack();
    ticks(2);
    c.follows();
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
      {"another key",
       [this] {
         engine::EventKeyboard up(engine::KeyCode::Enter, false);
         director->getEventDispatcher()->dispatchEvent(&up);
       },
       false},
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
