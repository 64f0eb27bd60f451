// Seeded games played headless from the launch on, through the same touches and keys a person
// uses; the analytics events and the save file tell what happened.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AchievementData.h"
#include "AutoAim.h"
#include "AutoPlayer.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "CaseDirectory.h"
#include "EventSink.h"
#include "GameApp.h"
#include "GameTestSetup.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/engine.h"

namespace {

// Far more frames than two games with a revive take; a run that needs them has stalled.
constexpr int kFrameBound = 40000;

class AutoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = freshCaseDirectory();
    engine::setLogLevel(engine::LogLevel::Debug);
    sinkId = addEventSink(events);
  }

  void TearDown() override {
    shutDown();
    engine::removeLogSink(sinkId);
    engine::setLogLevel(engine::LogLevel::Info);
  }

  // A fresh save (with `gold`), then the launch as the application does it, on a phone-sized view.
  void launch(int gold = 0) {
    shutDown();
    events.clear();
    freshLaunchDirectory(dataDir);
    if (gold > 0) {
      PlayerData::getInstance()->setData(0, gold);
      PlayerData::getInstance()->writePlayerData();
      PlayerData::purge();
    }
    director = engine::Director::getInstance();
    engine::View* view = engine::View::createWithFrameSize(engine::Size(480, 800));
    director->setView(view);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
  }

  void shutDown() {
    player.reset();
    engine::Director::destroyInstance();
    director = nullptr;
    purgeGameData();
  }

  // Ticks until the game ends itself or `bound` frames ran; returns the frames run.
  int playUntilEnd(int bound) {
    int frame = 0;
    while (frame < bound && !director->isEnding()) {
      director->tick();
      ++frame;
    }
    return frame;
  }

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }

  std::vector<std::string> payloads(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& e : events)
      if (e.first == name) found.push_back(e.second);
    return found;
  }

  // The game layer of the running scene, or null.
  BSKGameScene* game() const { return BSKGameScene::findIn(director->getRunningScene()); }

  std::filesystem::path dataDir;
  int sinkId = 0;
  std::vector<std::pair<std::string, std::string>> events;
  engine::Director* director = nullptr;
  GameApp app;
  std::unique_ptr<AutoPlayer> player;
};

int scoreOf(const std::string& gameOverPayload) {
  // "score_<points>_goldadd_..."
  return std::atoi(gameOverPayload.c_str() + std::string("score_").size());
}

TEST_F(AutoPlayTest, PlaysSeededGamesFromTheCoverToTheExit) {
  launch(/*gold=*/60);
  AutoPlayOptions options;
  options.games = 2;
  options.seed = 7;
  player = std::make_unique<AutoPlayer>(options);
  const int frames = playUntilEnd(kFrameBound);

  ASSERT_TRUE(director->isEnding()) << "still playing after " << frames << " frames";
  EXPECT_EQ(count("CoverPop"), 1);
  EXPECT_EQ(count("GameStart"), 2);
  EXPECT_EQ(count("GameOverPush"), 2);
  EXPECT_EQ(count("CloseGame"), 1);
  // Each game's first offer is paid when the gold allows (the first game's from the 60 gold at
  // least); every later offer in the same game is declined.
  EXPECT_EQ(count("GameContinue"), player->record().revivesPaid);
  EXPECT_GE(player->record().revivesPaid, 1);
  EXPECT_LE(player->record().revivesPaid, 2);
  EXPECT_EQ(count("RevivePush"), 2 + player->record().revivesPaid);

  const std::vector<std::string> overs = payloads("GameOver");
  ASSERT_EQ(overs.size(), 2u);
  int total = 0;
  for (const std::string& payload : overs) total += scoreOf(payload);
  EXPECT_GT(total, 0) << "no goal in two games";
  EXPECT_EQ(player->record().finalScores, (std::vector<int>{scoreOf(overs[0]), scoreOf(overs[1])}));
  EXPECT_TRUE(player->record().left);

  // The best score reached the save file before the game ended.
  shutDown();
  engine::FileUtils::getInstance()->setWritablePath(dataDir.string() + "/");
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(1), std::max(scoreOf(overs[0]), scoreOf(overs[1])));
}

TEST_F(AutoPlayTest, SameSeedReplaysTheSameThrowsAndOtherSeedsDiffer) {
  auto firstThrows = [this](unsigned seed) {
    launch();
    AutoPlayOptions options;
    options.seed = seed;
    player = std::make_unique<AutoPlayer>(options);
    playUntilEnd(1800);
    return player->record().lifts;
  };
  const auto first = firstThrows(11);
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(firstThrows(11), first);
  EXPECT_NE(firstThrows(12), first);
}

// The planner's aim without error, thrown through the scene's own touch hooks, goes in: its
// private copy of the world agrees with the play world.
TEST_F(AutoPlayTest, AimWithoutErrorScoresInTheRealWorld) {
  for (unsigned seed : {3u, 5u, 8u}) {
    SCOPED_TRACE(seed);
    launch();
    GameTool::seedRandom(seed);
    director->replaceScene(BSKGameScene::createScene(false));
    for (int i = 0; i < 120 && !(game() && game()->getThrowUnit() && !game()->getIsThrowing()); ++i)
      director->tick();
    BSKGameScene* layer = game();
    ASSERT_TRUE(layer && layer->getThrowUnit());
    ASSERT_EQ(BSKUnit::getBodySprite(layer->getThrowUnit()->getMainPhy())->getName(), "Ball");

    std::mt19937 random(seed);
    const ThrowPlan plan = AutoAim(0.0f).plan(*layer, random);
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.touch, plan.aimed);
    engine::View* view = director->getView();
    const engine::Vec2 pixel = view->designToFramePixel(plan.touch);
    view->handleTouchesBegin({0}, {pixel});
    view->handleTouchesEnd({0}, {pixel});
    for (int i = 0; i < 300 && layer->getScore() == 0; ++i) director->tick();
    EXPECT_GT(layer->getScore(), 0);
  }
}

}  // namespace
