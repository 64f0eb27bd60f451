/*
 * Follows a game from the end of its time through the revive offer to the summary, and from there
 * to a new game or the cover. The tests start from endGame, which ends a 35 point game with a
 * chosen amount of gold and returns the offer. Declining it with Button_Back leads to the summary,
 * whose buttons are tapped only after 40 ticks. Checks made before a tick see what the handler did
 * at once; those after it see which layers remain.
 */
#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPresentLayer.h"
#include "ScreenFixture.h"
#include "ToastReader.h"
#include "engine/audio/AudioEngine.h"

namespace {

class EndOfGameTest : public ScreenTest {
 protected:
  // A game of 35 points whose time ran out, with the revive offer up.
  BSKGameReviveLayer* endGame(int gold) {
    PlayerData::getInstance()->setData(0, gold);
    launch(false);
    game()->scoreChange(35);
    game()->gameoverCallback();
    // The offer is looked up one frame after the callback.
    ticks(1);
    return screen<BSKGameReviveLayer>();
  }
  // The save file's decoded text, as the next launch reads it.
  std::string savedText() {
    std::string text;
    static_cast<void>(PlayerData::getInstance()->readFileData("savedata", text, true));  // none: empty
    return text;
  }
};

TEST_F(EndOfGameTest, GameEndSavesTheBestScoreAndOffersARevive) {
  BSKGameReviveLayer* revive = endGame(0);
  ASSERT_NE(revive, nullptr);
  EXPECT_EQ(count("RevivePush"), 1);
  // The save text is made of key:value; entries, so this is key 1, the best score, with the 35
  // points from endGame.
  EXPECT_NE(savedText().find("1:35;"), std::string::npos);
}

TEST_F(EndOfGameTest, ReviveWithFiftyGoldPaysFirstThenTheSameGameGoesOn) {
  BSKGameReviveLayer* revive = endGame(50);
  ASSERT_NE(revive, nullptr);
  tap(revive, "Button_Gold");
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 0);
  // Read before any tick, so the payment is already in the file, 50 - 50 = 0, when the game goes
  // on.
  EXPECT_NE(savedText().find("0:0;"), std::string::npos);
  EXPECT_EQ(game()->getScore(), 35);
  EXPECT_GT(game()->getTimeCount(), 0);
  ticks(1);
  EXPECT_EQ(screen<BSKGameReviveLayer>(), nullptr);
  EXPECT_EQ(count("RevivePop"), 1);
  EXPECT_EQ(count("GameContinue"), 1);
}

// 49 is one short of the price of 50. The gift pack opens over the offer, which must stay the same
// object with the gold untouched.
TEST_F(EndOfGameTest, ReviveShortOfGoldSaysWhyAndTakesNothing) {
  BSKGameReviveLayer* revive = endGame(49);
  tap(revive, "Button_Gold");
  EXPECT_EQ(shownToast(), "Not enough gold to play on");
  EXPECT_NE(screen<BSKPresentLayer>(), nullptr);
  ticks(2);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 49);
  EXPECT_EQ(screen<BSKGameReviveLayer>(), revive);
  EXPECT_EQ(count("RevivePop"), 0);
}

TEST_F(EndOfGameTest, DecliningShowsTheSummaryWithoutUnlockingTheGame) {
  BSKGameReviveLayer* revive = endGame(0);
  // Distinct counts make a swapped or missing item visible in the payload checked at the end.
  for (int i = 0; i < 3; ++i) game()->getItemCount()[i] = i + 1;  // uses of each item in this game
  tap(revive, "Button_Back");
  for (int i = 0; i < 3; ++i) {
    // The lock is checked on each frame of the change, because a single frame at zero would let
    // input reach the finished game between the two screens.
    ticks(1);
    EXPECT_GE(game()->getLockCount(), 1);
  }
  BSKGameOverLayer* over = screen<BSKGameOverLayer>();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(screen<BSKGameReviveLayer>(), nullptr);
  auto names = eventNames();
  auto at = std::find(names.begin(), names.end(), "RevivePop");
  ASSERT_NE(at, names.end());
  // The two events just before RevivePop show the order: the summary is up before the offer goes,
  // so the screens overlap.
  EXPECT_EQ(*std::next(at, -2), "GameOver");
  EXPECT_EQ(*std::next(at, -1), "GameOverPush");
  for (const auto& e : events) {
    if (e.first == "GameOver") {
      EXPECT_EQ(e.second, "score_35_goldadd_0_itemuse_1_2_3");
    }
  }
}

struct GoldGroupCase {
  int digits;
  float x;
};

// Each further digit moves the group left by 15.5, half of the 31 a digit adds to its width:
// 344.5, 329, 313.5.
TEST(GameOverLayout, GoldGroupIsCentredOn416) {
  for (GoldGroupCase c : {GoldGroupCase{1, 344.5f}, GoldGroupCase{3, 313.5f}, GoldGroupCase{2, 329.0f}}) {
    EXPECT_FLOAT_EQ(BSKGameOverLayer::goldGroupX(c.digits), c.x) << c.digits;
  }
  const int items[3] = {1, 0, 2};
  EXPECT_EQ(BSKGameOverLayer::gameOverPayload(35, 12, items), "score_35_goldadd_12_itemuse_1_0_2");
}

TEST_F(EndOfGameTest, PlayAgainStartsANewGameAtOnce) {
  tap(endGame(0), "Button_Back");
  ticks(40);  // the panel and buttons have slid in
  tap(screen<BSKGameOverLayer>(), "Button_Play");
  ticks(2);
  EXPECT_EQ(screen<BSKGameOverLayer>(), nullptr);
  EXPECT_EQ(screen<BSKCoverLayer>(), nullptr);
  EXPECT_EQ(game()->getScore(), 0);
  EXPECT_EQ(game()->getTimeCount(), 60);
  EXPECT_EQ(count("GameOverPop"), 1);
}

TEST_F(EndOfGameTest, HomeGoesBackToTheCoverWithTheBestScoreKept) {
  tap(endGame(0), "Button_Back");
  ticks(40);
  tap(screen<BSKGameOverLayer>(), "Button_Home");
  ticks(2);
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr);
  // Key 1 still holds the 35 points after the finished game's scene has been replaced.
  EXPECT_EQ(savedInt(1), 35);
}

// Each case starts with 100 gold and taps twice within one frame. Gold pressed twice must pay once
// and leave 50; gold then back still plays on; back then gold keeps all 100 and ends in the
// summary.
TEST_F(EndOfGameTest, TheFirstReviveDecisionInAFrameWins) {
  const struct {
    const char* first;
    const char* second;
    int gold;
    bool goesOn;
  } cases[] = {
      {"Button_Gold", "Button_Gold", 50, true},
      {"Button_Gold", "Button_Back", 50, true},
      {"Button_Back", "Button_Gold", 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // The counts below are per case, so events of the previous one must go first.
    events.clear();
    BSKGameReviveLayer* revive = endGame(100);
    tap(revive, c.first);
    tap(revive, c.second);
    ticks(3);
    EXPECT_EQ(savedInt(0), c.gold);
    EXPECT_EQ(count("GameContinue"), c.goesOn ? 1 : 0);
    EXPECT_EQ(screen<BSKGameOverLayer>() != nullptr, !c.goesOn);
    EXPECT_EQ(screen<BSKGameReviveLayer>(), nullptr);
    EXPECT_EQ(count("RevivePop"), 1);
  }
}

// Both taps come before a tick, while the summary still exists; only the first may choose the next
// scene.
TEST_F(EndOfGameTest, TheFirstGameOverDecisionInAFrameWins) {
  tap(endGame(0), "Button_Back");
  ticks(40);
  BSKGameOverLayer* over = screen<BSKGameOverLayer>();
  tap(over, "Button_Home");
  tap(over, "Button_Play");
  ticks(2);
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr) << "home, pressed first, wins";
  EXPECT_EQ(count("GameOverPop"), 1);
}

TEST_F(EndOfGameTest, LeavingStopsTheMusicAndTheOldScenesLoopsButNotTheClick) {
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  for (const char* button : {"Button_Home", "Button_Play"}) {
    SCOPED_TRACE(button);
    tap(endGame(0), "Button_Back");
    ticks(40);
    // The node belongs to the old scene, so the loop attached to it has to end when that scene
    // goes.
    engine::Node* waiting = engine::Node::create();
    game()->addChild(waiting);
    game()->putSoundSign(waiting, "wait");
    // The SoundNode child carries the sound's id as its tag. It is read now because the node will
    // be gone after the change of scene.
    const auto owned = static_cast<unsigned>(waiting->getChildByName("SoundNode")->getTag());
    // Without a device a one-shot ends at once; a loop that no node owns stands in for the click.
    const unsigned click = audio->playEffect("audio/button.mp3", true);
    audio->playBackgroundMusic("audio/bgmusic.mp3");
    ASSERT_TRUE(audio->isEffectPlaying(owned));
    tap(screen<BSKGameOverLayer>(), button);
    ticks(2);
    EXPECT_EQ(screen<BSKGameOverLayer>(), nullptr) << "a new scene runs";
    EXPECT_FALSE(audio->isEffectPlaying(owned));
    EXPECT_TRUE(audio->isEffectPlaying(click));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // No node owns this loop, so it would play on into the next pass.
    audio->stopEffect(click);
  }
}

}  // namespace
