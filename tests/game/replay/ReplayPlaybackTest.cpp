// Seeded self-played games are recorded as they are played, then played back headless from the
// file (as --replay does) and from the summary's watch button: the same score, gold, events and
// save bytes, and nothing of the player's changed by watching.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
#include "GameTestSetup.h"
#include "GameTool.h"
#include "Languages.h"
#include "LogCapture.h"
#include "PlayerData.h"
#include "ReplayFile.h"
#include "Replays.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/engine.h"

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
  void launch(int gold, const std::string& replay = "", const AutoPlayOptions* autoplay = nullptr,
              engine::Size frame = engine::Size(480, 800)) {
    shutDown();
    events.clear();
    freshLaunchDirectory(dataDir);
    PlayerData::getInstance()->setData(0, gold);
    PlayerData::getInstance()->writePlayerData();
    PlayerData::purge();
    director = engine::Director::getInstance();
    director->setView(engine::View::createWithFrameSize(frame));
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
    purgeGameData();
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
  BSKGameScene* game() const { return BSKGameScene::findIn(director->getRunningScene()); }

  // One seeded self-played game from the cover to its summary, recorded; the player is gone then.
  // With `grownTo`, the window grows to that size while the cover shows.
  struct Played {
    std::string replay, events, save;
    int score = 0, gold = 0;
  };
  Played playOneGame(unsigned seed, int gold, engine::Size frame = engine::Size(480, 800),
                     engine::Size grownTo = engine::Size()) {
    AutoPlayOptions options;
    options.seed = seed;
    launch(gold, "", &options, frame);
    const size_t launchEvents = events.size();
    if (grownTo.width > 0) {
      director->tick();
      director->getView()->setFrameSize(grownTo);
    }
    Played played;
    EXPECT_TRUE(tickUntil([&] {
      return GameTool::findUINode(director->getRunningScene(), "Button_Play") != nullptr;
    })) << "no summary reached";
    ReplayStore::finishWriting();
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

// A game played on a large screen (the 2x pictures) plays back the same on a phone-sized one.
TEST_F(ReplayPlaybackTest, AGameFromALargeScreenPlaysBackOnASmallOne) {
  const Played played = playOneGame(5, 0, engine::Size(1080, 1920));
  ASSERT_EQ(engine::FileUtils::getInstance()->getContentScale(), 2)
      << "the large screen did not use the 2x set";
  const std::filesystem::path file = dataDir.parent_path() / (dataDir.filename().string() + ".replay");
  std::ofstream(file, std::ios::binary) << played.replay;
  launch(0, file.string());
  ASSERT_TRUE(tickUntil([] { return Replays::lastPlayback().reachedSummary; }));
  EXPECT_TRUE(Replays::lastPlayback().matched);
  EXPECT_EQ(Replays::lastPlayback().score, played.score);
  std::filesystem::remove(file);
}

// A window grown during the cover builds the first game again with the 2x pictures; that game is
// recorded as it was played and plays back the same.
TEST_F(ReplayPlaybackTest, AGameWhoseWindowGrewDuringTheCoverPlaysBack) {
  LogCapture log;
  const Played played = playOneGame(5, 0, engine::Size(480, 800), engine::Size(1080, 1920));
  ASSERT_EQ(log.matching("the game is built again with the 2x set's pictures").size(), 1u);
  const std::filesystem::path file = dataDir.parent_path() / (dataDir.filename().string() + ".replay");
  std::ofstream(file, std::ios::binary) << played.replay;
  launch(0, file.string());
  ASSERT_TRUE(tickUntil([] { return Replays::lastPlayback().reachedSummary; }));
  EXPECT_TRUE(Replays::lastPlayback().matched);
  EXPECT_EQ(Replays::lastPlayback().score, played.score);
  // The recording starts with the game built again, after its start and the cover's going were sent.
  const std::string afterCover = "CoverPop \n";
  const size_t start = played.events.find(afterCover);
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(Replays::lastPlayback().events, played.events.substr(start + afterCover.size()));
  std::filesystem::remove(file);
}

// The language is display only: a game recorded in one records the same bytes, events and save as
// in English, and plays back in another to the same end.
TEST_F(ReplayPlaybackTest, AGameRecordedInOneLanguagePlaysBackTheSameInAnother) {
  struct Language {
    const char* system;  // the system's preference, as the launch reads it
    const char* shown;
  };
  // The system's preference as it was, put back however the case ends.
  struct Restore {
    const char* before = std::getenv("LANGUAGE");
    std::string saved = before ? before : "";
    ~Restore() { before ? setenv("LANGUAGE", saved.c_str(), 1) : unsetenv("LANGUAGE"); }
  } restore;
  auto showing = [&](const Language& language) {
    setenv("LANGUAGE", language.system, 1);
    return std::string(language.shown);
  };
  const std::string english = showing({"en_US", "en"});
  const Played inEnglish = playOneGame(5, 0);
  EXPECT_EQ(Languages::current().code, english);
  const std::string russian = showing({"ru_RU", "ru"});
  const Played inRussian = playOneGame(5, 0);
  EXPECT_EQ(Languages::current().code, russian) << "the game was not shown in Russian";
  ASSERT_FALSE(inRussian.replay.empty());
  EXPECT_EQ(inRussian.replay, inEnglish.replay);
  EXPECT_EQ(inRussian.events, inEnglish.events);
  EXPECT_EQ(inRussian.save, inEnglish.save);

  const std::filesystem::path file = dataDir.parent_path() / (dataDir.filename().string() + ".replay");
  std::ofstream(file, std::ios::binary) << inRussian.replay;
  const std::string chinese = showing({"zh_CN", "zh-Hans"});
  launch(0, file.string());
  EXPECT_EQ(Languages::current().code, chinese);
  ASSERT_TRUE(tickUntil([] { return Replays::lastPlayback().reachedSummary; }));
  const Replays::PlaybackResult& result = Replays::lastPlayback();
  EXPECT_TRUE(result.matched);
  EXPECT_EQ(result.score, inRussian.score);
  EXPECT_EQ(result.goldGained, inRussian.gold);
  EXPECT_EQ(result.events, inRussian.events);
  EXPECT_EQ(result.save, inRussian.save);
  std::filesystem::remove(file);
}

// A recording that this program no longer plays the same way (here: another seed) is played,
// found out at its summary and reported, never passed off as the recorded game.
TEST_F(ReplayPlaybackTest, AGameThatGoesDifferentlySaysSo) {
  const Played played = playOneGame(5, 0);
  Replay replay;
  std::string error;
  ASSERT_TRUE(decodeReplay(played.replay, replay, error)) << error;
  replay.seed += 1;
  const std::filesystem::path file = dataDir.parent_path() / (dataDir.filename().string() + ".replay");
  std::ofstream(file, std::ios::binary) << encodeReplay(replay);

  LogCapture log;
  launch(0, file.string());
  tickUntil([] { return false; });
  EXPECT_TRUE(director->isEnding());
  EXPECT_FALSE(Replays::lastPlayback().matched);
  EXPECT_TRUE(log.has("replay: the game went differently from its recording") ||
              log.has("replay: the game did not reach its summary"));
  EXPECT_TRUE(app->replayFailed());
  std::filesystem::remove(file);
}

// The summary's watch button plays the game again in the scene, back to a summary of the same
// game; the save file, the player's values and the events sent stay as they were.
TEST_F(ReplayPlaybackTest, WatchingFromTheSummaryChangesNothing) {
  const Played played = playOneGame(5, 60);
  const std::map<int, std::string> values = PlayerData::getInstance()->values();
  const size_t sent = events.size();
  BSKGameScene* original = game();
  ASSERT_TRUE(Replays::canWatch(original));
  engine::Node* watch = GameTool::findUINode(director->getRunningScene(), "Button_Watch");
  ASSERT_NE(watch, nullptr);
  // The button is the sheet's art and rides in the summary's panel as it drops in.
  EXPECT_EQ(watch->getParent(), GameTool::findUINode(director->getRunningScene(), "Sprite_BK"));
  const engine::SpriteFrame* art =
      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_watch.png");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(watch->getContentSize().width, art->getOriginalSize().width);
  EXPECT_EQ(watch->getContentSize().height, art->getOriginalSize().height);

  Replays::watchLast();
  ASSERT_TRUE(tickUntil([&] { return game() && game() != original && Replays::isPlaying(); }));
  EXPECT_NE(GameTool::findUINode(director->getRunningScene(), "ReplayControls"), nullptr);
  // Touches and keys of the person watching do not reach the replayed game.
  const size_t throwsSeen = events.size();
  director->getView()->handleTouchesBegin({3}, {engine::Vec2(240, 400)});
  director->getView()->handleTouchesEnd({3}, {engine::Vec2(240, 400)});
  ASSERT_TRUE(tickUntil([] { return Replays::lastPlayback().reachedSummary; }));
  director->tick();

  EXPECT_TRUE(Replays::lastPlayback().matched);
  EXPECT_EQ(Replays::lastPlayback().score, played.score);
  EXPECT_EQ(game()->getScore(), played.score);
  EXPECT_NE(GameTool::findUINode(director->getRunningScene(), "Button_Play"), nullptr)
      << "not back at a summary";
  EXPECT_EQ(events.size(), throwsSeen);
  EXPECT_EQ(events.size(), sent);
  EXPECT_EQ(PlayerData::getInstance()->values(), values);
  EXPECT_EQ(readFile(dataDir / "savedata"), played.save);
  EXPECT_EQ(readFile(lastReplay()), played.replay);
  EXPECT_FALSE(Replays::isPlaying());
  // It can be watched again from there.
  EXPECT_TRUE(Replays::canWatch(game()));
}

// The skip button (or the back key) runs the rest of the replay at once, to the same summary.
TEST_F(ReplayPlaybackTest, SkipRunsToTheSameSummary) {
  const Played played = playOneGame(5, 0);
  Replays::watchLast();
  ASSERT_TRUE(tickUntil([] {
    return Replays::isPlaying() && engine::Director::getInstance()->getRunningScene() &&
           GameTool::findUINode(engine::Director::getInstance()->getRunningScene(), "ReplayControls");
  }));
  for (int i = 0; i < 30; ++i) director->tick();
  auto* skip = GameTool::findUINode(director->getRunningScene(), "Button_ReplaySkip");
  ASSERT_NE(skip, nullptr);
  const engine::Vec2 centre = skip->convertToWorldSpace(
      engine::Vec2(skip->getContentSize().width / 2, skip->getContentSize().height / 2));
  engine::View* view = director->getView();
  view->handleTouchesBegin({0}, {view->designToFramePixel(centre)});
  view->handleTouchesEnd({0}, {view->designToFramePixel(centre)});
  EXPECT_TRUE(director->isFastForward());

  int frames = 0;
  while (!Replays::lastPlayback().reachedSummary && frames < 100) {
    director->mainLoop(engine::Director::kTickSeconds);
    ++frames;
  }
  EXPECT_TRUE(Replays::lastPlayback().matched);
  EXPECT_EQ(Replays::lastPlayback().score, played.score);
  EXPECT_LT(frames, 100) << "skipping did not hurry the replay";
  EXPECT_FALSE(director->isFastForward());
}

}  // namespace
