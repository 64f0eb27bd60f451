// Seeded self-played games are recorded as they are played, then played back headless from the
// file (as --replay does) and from the summary's watch button: the same score, gold, events and
// save bytes, and nothing of the player's changed by watching.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AchievementData.h"
#include "AutoPlayer.h"
#include "BSKGameScene.h"
#include "CaseDirectory.h"
#include "EventSink.h"
#include "GameApp.h"
#include "GameTool.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/engine.h"
#include "replay/ReplayFile.h"
#include "replay/Replays.h"

namespace {

// Far more ticks than a game with its revives takes; a run that needs them has stalled.
constexpr int kTickBound = 40000;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class ReplayPlaybackTest : public ::testing::Test {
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

  // A fresh save holding `gold`, then the launch as the application does it (playing `replay`
  // when given), on a phone-sized headless view. A self-player given is made first, as the
  // desktop program makes it: it seeds the random engine before anything draws from it.
  void launch(int gold, const std::string& replay = "", const AutoPlayOptions* autoplay = nullptr) {
    shutDown();
    events.clear();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(THREEBOARDS_RES_ROOT);
    files->setWritablePath(dataDir.string() + "/");
    PlayerData::getInstance()->setData(0, gold);
    PlayerData::getInstance()->writePlayerData();
    PlayerData::purge();
    director = engine::Director::getInstance();
    director->setView(engine::View::createWithFrameSize(engine::Size(480, 800)));
    if (autoplay) player = std::make_unique<AutoPlayer>(*autoplay);
    app = std::make_unique<GameApp>();
    app->setReplayFile(replay);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
  }

  void shutDown() {
    Replays::stop();
    player.reset();
    engine::Director::destroyInstance();
    director = nullptr;
    app.reset();
    AchievementData::purge();
    ShopData::purge();
    XMLTextData::purge();
    PlayerData::purge();
  }

  // Ticks until `done` holds or the bound ran out; returns whether it held.
  template <class Done>
  bool tickUntil(Done done) {
    for (int i = 0; i < kTickBound && !done() && !director->isEnding(); ++i) director->tick();
    return done();
  }

  std::filesystem::path lastReplay() const { return dataDir / "replays" / "last.replay"; }

  // Events from `from` on, up to the summary's "GameOverPush", one "name payload\n" each.
  std::string eventsText(size_t from) const {
    std::string text;
    for (size_t i = from; i < events.size(); ++i) {
      text += events[i].first + ' ' + events[i].second + '\n';
      if (events[i].first == "GameOverPush") break;
    }
    return text;
  }

  // The game over the running scene's layer, or null.
  BSKGameScene* game() const {
    engine::Scene* running = director->getRunningScene();
    for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>{})
      if (auto* layer = dynamic_cast<BSKGameScene*>(child)) return layer;
    return nullptr;
  }

  // One seeded self-played game from the cover to its summary, recorded; the player is gone then.
  struct Played {
    std::string replay, events, save;
    int score = 0, gold = 0;
  };
  Played playOneGame(unsigned seed, int gold) {
    AutoPlayOptions options;
    options.seed = seed;
    launch(gold, "", &options);
    const size_t launchEvents = events.size();
    Played played;
    EXPECT_TRUE(tickUntil([&] { return std::filesystem::exists(lastReplay()); })) << "no summary reached";
    player.reset();
    played.replay = readFile(lastReplay());
    played.events = eventsText(launchEvents);
    played.save = readFile(dataDir / "savedata");
    played.score = game() ? game()->getScore() : -1;
    played.gold = game() ? game()->getGoldCount() : -1;
    return played;
  }

  std::filesystem::path dataDir;
  int sinkId = 0;
  std::vector<std::pair<std::string, std::string>> events;
  engine::Director* director = nullptr;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<AutoPlayer> player;
};

TEST_F(ReplayPlaybackTest, RecordedGamesPlayBackFromTheFileToTheSameEnd) {
  for (const auto& [seed, gold] : std::vector<std::pair<unsigned, int>>{{5, 0}, {11, 120}}) {
    SCOPED_TRACE(seed);
    const Played played = playOneGame(seed, gold);
    ASSERT_FALSE(played.replay.empty());
    ASSERT_GT(played.score, 0) << "no goal: the game shows little";
    // A game of about a minute takes a few kilobytes.
    EXPECT_LT(played.replay.size(), 16u * 1024u);

    const std::filesystem::path file = dataDir.parent_path() / (dataDir.filename().string() + ".replay");
    std::ofstream(file, std::ios::binary) << played.replay;
    launch(gold, file.string());
    const size_t sent = events.size();
    ASSERT_TRUE(tickUntil([] { return Replays::lastPlayback().reachedSummary; }));
    const Replays::PlaybackResult& result = Replays::lastPlayback();
    EXPECT_TRUE(result.matched);
    EXPECT_EQ(result.score, played.score);
    EXPECT_EQ(result.goldGained, played.gold);
    EXPECT_EQ(result.events, played.events);
    EXPECT_EQ(result.save, played.save);
    // Nothing was sent or saved by the playback.
    EXPECT_EQ(events.size(), sent);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "replays"));
    tickUntil([] { return false; });
    EXPECT_TRUE(director->isEnding()) << "a --replay run ends after its summary";
    EXPECT_FALSE(app->replayFailed());
    std::filesystem::remove(file);
  }
}

}  // namespace
