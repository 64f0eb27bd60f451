// Whole games played headless, frame by frame, from the cover's start button: throws made with a
// finger on the view, the countdown run out, revives and the summary, with the events and the
// save file checked along the way.
#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <sstream>

#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPauseLayer.h"
#include "BSKUnit.h"
#include "ScreenFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Text.h"

namespace {

class WholeGameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PlayerData* data = PlayerData::getInstance();
    for (const auto& [key, value] :
         std::map<int, int>{{0, 120}, {100, 3}, {101, 1}, {102, 2}, {200, 2}, {300, 3}})
      data->setData(key, value);
    // The last level: its tasks are out of reach here, so no reward screen breaks into the game.
    data->setData(2, 14);
  }

  // The save file's values, as the next launch would read them (absent keys are missing).
  std::map<int, std::string> savedValues() {
    std::string text;
    std::map<int, std::string> values;
    if (!PlayerData::getInstance()->readFileData("savedata", text, true)) return values;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ';');) {
      const size_t colon = entry.find(':');
      if (colon != std::string::npos) values[std::stoi(entry.substr(0, colon))] = entry.substr(colon + 1);
    }
    return values;
  }

  // Puts the ball in hand at (205, 305) in calm air and throws it with a finger dragged by `offset`.
  void throwBall(const engine::Vec2& offset) {
    BSKGameScene* layer = game();
    ASSERT_NE(dynamic_cast<BSKBall*>(layer->getThrowUnit()), nullptr);
    const engine::Vec2 hand(205, 305);
    for (BSKUnit* unit : {layer->getThrowUnit(), layer->getPreviewUnit()}) {
      unit->getMainPhy()->SetTransform(GameTool::pix2phy(hand), 0.0f);
    }
    layer->setWindArrow(0.0f);
    const engine::Vec2 from = view->designToFramePixel(hand);
    const engine::Vec2 to = view->designToFramePixel(hand + offset);
    view->handleTouchesBegin({0}, {from});
    view->handleTouchesMove({0}, {to});
    view->handleTouchesEnd({0}, {to});
  }

  // Runs frames until `done` holds; false when it did not within `maxFrames`.
  bool runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      director->tick();
    }
    return done();
  }

  // Runs until a ball waits in the hand (handed out and not thrown).
  bool untilBallInHand() {
    return runUntil(
        [this] { return dynamic_cast<BSKBall*>(game()->getThrowUnit()) && !game()->getIsThrowing(); }, 900);
  }

  std::string hudText(const char* name) {
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(game(), name));
    return label ? label->getString() : "(none)";
  }

  static constexpr int kMinute = 60 * 60;  // frames
};

TEST_F(WholeGameTest, AGameFromStartToTheSummaryWithAPaidReviveAndADeclinedOne) {
  // The gold the save file holds at the moment the continued game is announced.
  std::string goldSavedAtContinue;
  const int continueSink =
      engine::addLogSink([&](engine::LogLevel, const std::string& module, const std::string& message) {
        if (module == "event" && message.rfind("GameContinue", 0) == 0)
          goldSavedAtContinue = savedValues()[0];
      });

  launch(true);
  tap(screen<BSKCoverLayer>(), "Button_Start");
  BSKGameScene* layer = game();
  ticks(30);  // the new baskets settle on their panels
  ASSERT_TRUE(untilBallInHand());
  EXPECT_EQ(layer->getTimeState(), -1);
  EXPECT_EQ(hudText("Num_Time0") + ":" + hudText("Num_Time1"), "01:00");

  // Down through all three baskets: each goal clean at level 0 adds 3 s, and the combo pays.
  throwBall({250, 400});
  EXPECT_EQ(layer->getTimeState(), 0) << "the countdown starts at the first release";
  const BSKUnit* thrown = layer->getThrowUnit();
  ASSERT_TRUE(runUntil([&] { return layer->getThrowUnit() != thrown && !layer->getIsThrowing(); }, 900));
  EXPECT_EQ(layer->getScore(), 27);
  EXPECT_EQ(layer->getTimeCount(), 60 + 3 * 3 - 3) << "three 3 s bonuses during a throw of three seconds";
  EXPECT_EQ(hudText("Num_Score"), "27");
  ticks(120);  // the coins land
  const int goldWon = layer->getGoldCount();
  EXPECT_GT(goldWon, 0);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 120 + goldWon);
  EXPECT_EQ(hudText("Num_Gold"), std::to_string(120 + goldWon));

  // Back key: everything holds still under the pause screen until its back button closes it.
  const int left = layer->getTimeCount();
  pressBack();
  ASSERT_NE(screen<BSKPauseLayer>(), nullptr);
  ticks(3 * 60);
  EXPECT_EQ(layer->getTimeCount(), left);
  EXPECT_FALSE(layer->getChildByName("GameHighUI")->isVisible());
  tapAt({375, 100});
  ticks(1);
  EXPECT_EQ(screen<BSKPauseLayer>(), nullptr);
  EXPECT_TRUE(layer->getChildByName("GameHighUI")->isVisible());
  ticks(61);
  EXPECT_EQ(layer->getTimeCount(), left - 1);

  // Time runs out while the ball waits: it becomes the final shot, shown in the warning font.
  ASSERT_TRUE(runUntil([&] { return layer->getTimeState() == 2; }, 2 * kMinute));
  EXPECT_EQ(layer->getTimeCount(), 0);
  EXPECT_EQ(hudText("Num_Time0") + ":" + hudText("Num_Time1"), "00:00");
  auto* minutes = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Time0"));
  EXPECT_EQ(minutes->getFntFile(), "res/font/timetext2.fnt");
  throwBall({-200, -250});  // lost at the left
  ASSERT_TRUE(runUntil([&] { return screen<BSKGameReviveLayer>() != nullptr; }, 900));
  EXPECT_EQ(savedValues()[1], "27") << "game over writes the best score";

  // A revive paid with gold: 50 less, written before the same game goes on with 10 s.
  tap(screen<BSKGameReviveLayer>(), "Button_Gold");
  EXPECT_EQ(goldSavedAtContinue, std::to_string(70 + goldWon));
  EXPECT_EQ(hudText("Num_Gold"), std::to_string(70 + goldWon));
  ASSERT_TRUE(untilBallInHand());
  EXPECT_EQ(layer->getScore(), 27);
  EXPECT_EQ(layer->getTimeState(), -1);
  ticks(2 * 60);
  EXPECT_EQ(layer->getTimeCount(), 10) << "the 10 s start at the next release";
  throwBall({-200, -250});
  ASSERT_TRUE(runUntil([&] { return layer->getTimeState() == 2; }, kMinute));
  ASSERT_TRUE(untilBallInHand());
  throwBall({-200, -250});
  ASSERT_TRUE(runUntil([&] { return screen<BSKGameReviveLayer>() != nullptr; }, 900)) << "offered again";

  // Declined: the summary of the whole game.
  tap(screen<BSKGameReviveLayer>(), "Button_Back");
  ticks(2);
  EXPECT_NE(screen<BSKGameOverLayer>(), nullptr);
  EXPECT_EQ(savedValues()[1], "27");
  engine::removeLogSink(continueSink);

  const std::vector<Event> expected = {
      {"CoverPush", ""},
      {"GameStart", "player_2_bk_3_gold_120_item_3_1_2"},
      {"CoverPop", ""},
      {"PausePush", ""},
      {"PausePop", ""},
      {"RevivePush", ""},
      {"GameContinue", "gold_" + std::to_string(70 + goldWon) + "_item_3_1,2"},
      {"RevivePop", ""},
      {"RevivePush", ""},
      {"GameOver", "score_27_goldadd_" + std::to_string(goldWon) + "_itemuse_0_0_0"},
      {"GameOverPush", ""},
      {"RevivePop", ""},
  };
  EXPECT_EQ(events, expected);
}

TEST_F(WholeGameTest, PauseHoldsAReleaseAndTheNextThrowUntilPlayResumes) {
  launch(false);
  BSKGameScene* layer = game();
  ASSERT_TRUE(untilBallInHand());
  ticks(30);
  BSKUnit* ball = layer->getThrowUnit();
  throwBall({-200, -250});
  ticks(5);  // the finger has lifted; the ball leaves the hand 0.42 s later
  pressBack();
  ticks(60);
  EXPECT_FALSE(ball->getMainPhy()->IsEnabled()) << "the release waits while paused";
  tapAt({375, 100});
  ASSERT_TRUE(runUntil([&] { return ball->getMainPhy()->IsEnabled(); }, 30));

  // A soft landing ends the throw with the next piece due half a second later; paused then,
  // the next piece waits for the resume.
  ball->getMainPhy()->SetTransform(GameTool::pix2phy(100, 320), 0.0f);
  ball->getMainPhy()->SetLinearVelocity(b2Vec2(0.0f, -5.0f));
  ASSERT_TRUE(runUntil([&] { return layer->getActionByTag(BSKGameScene::kNextThrowTag) != nullptr; }, 60));
  pressBack();
  ticks(60);
  EXPECT_EQ(layer->getThrowUnit(), ball);
  tapAt({375, 100});
  ASSERT_TRUE(untilBallInHand());
  EXPECT_NE(layer->getThrowUnit(), ball);
  EXPECT_EQ(eventNames(),
            (std::vector<std::string>{"GameStart", "PausePush", "PausePop", "PausePush", "PausePop"}));
}

TEST_F(WholeGameTest, HomeFromThePauseDropsTheGameAndItsWaitingSound) {
  launch(false);
  ASSERT_TRUE(untilBallInHand());
  engine::Node* sign = nullptr;
  for (engine::Node* child : game()->getChildren()) {
    if (engine::Node* found = child->getChildByName("SoundNode")) sign = found;
  }
  ASSERT_NE(sign, nullptr) << "the figure waits with a looping sound";
  const auto waiting = static_cast<unsigned>(sign->getTag());
  ASSERT_TRUE(engine::AudioEngine::getInstance()->isEffectLooping(waiting));

  pressBack();
  tapAt({170, 100});  // home
  ticks(2);
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr);
  EXPECT_EQ(game()->getThrowUnit(), nullptr);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(waiting));
  ticks(10 * 60);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"GameStart", "PausePush", "CoverPush"}));
}

TEST_F(WholeGameTest, TheBestScoreOutlivesARestartAndALowerGameKeepsIt) {
  launch(false);
  game()->scoreChange(35);
  game()->goldChange(7);  // a coin lands: in memory only
  game()->gameoverCallback();
  director->tick();  // the save is written at the tick after the revive offer opens
  EXPECT_EQ(savedValues()[1], "35");
  EXPECT_EQ(savedValues()[0], "127") << "game over writes the gold counted coin by coin too";

  // A new launch reads it back; a lower score then leaves it as it was.
  engine::Director::destroyInstance();
  AchievementData::purge();
  PlayerData::purge();
  director = engine::Director::getInstance();
  view = setDesignView(director);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(1), 35);
  launch(false);
  game()->scoreChange(20);
  game()->gameoverCallback();
  director->tick();
  EXPECT_EQ(savedValues()[1], "35");
}

}  // namespace
