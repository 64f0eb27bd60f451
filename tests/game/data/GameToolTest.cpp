/*
 * Exercises the static helpers of GameTool: unit conversion, random draws, sound, node search,
 * game end and event logging. Tests that touch the save, audio or director run on a fixture that
 * tears those singletons down, while the plain TEST cases clean up after themselves. The log tests
 * start a local HTTP server, point a StatisticsLog client at it and read back the request bodies
 * the server received. They finish by purging the log client before destroying the HTTP client.
 */
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "DataTestSupport.h"
#include "GameEventSink.h"
#include "GameTool.h"
#include "LocalHttpServer.h"
#include "StatisticsLog.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"

// Adds to DataTest the singletons a GameTool call can bring to life. They are process-wide, so
// whatever one test leaves behind would be seen by the next.
class GameToolTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Without a device the engine still answers whether something plays or loops, which is what
    // the sound test asks.
    engine::AudioEngine::setDeviceAllowed(false);
  }
  void TearDown() override {
    engine::AudioEngine::end();
    // After gameEnd() the pointer is already null and the delete does nothing, so one teardown
    // serves both kinds of test.
    delete GameTool::gmtool;
    GameTool::gmtool = nullptr;
    engine::Director::destroyInstance();
    DataTest::TearDown();
  }
};

// One metre is 32 points, so phy2pix(1, 0) gives (32, 0).
TEST(GameToolUnits, MetresAndPointsConvert) {
  EXPECT_EQ(GameTool::getDesignSize(), engine::Size(750, 1334));
  const engine::Vec2 p = GameTool::phy2pix(1, 0);
  EXPECT_FLOAT_EQ(p.x, 32);
  EXPECT_FLOAT_EQ(p.y, 0);
  const struct { float x, y; } cases[] = {{1.5f, -2.25f}, {0, 0}, {-11.7f, 41.3f}};
  for (const auto& c : cases) {
    // There and back must return the same metres: 1.5 becomes 48 points and then 1.5 again.
    const b2Vec2 back = GameTool::pix2phy(GameTool::phy2pix(b2Vec2(c.x, c.y)));
    EXPECT_FLOAT_EQ(back.x, c.x);
    EXPECT_FLOAT_EQ(back.y, c.y);
    const b2Vec2 metres = GameTool::pix2phy(engine::Vec2(c.x * 32, c.y * 32));
    EXPECT_FLOAT_EQ(metres.x, c.x);
    EXPECT_FLOAT_EQ(metres.y, c.y);
  }
}

// Both ends of an integer range can be drawn, while the upper end of a float range can't, unless
// both ends are equal. The 200 rounds make it practically certain that 0 and 1 both turn up in the
// set.
TEST(GameToolRandom, DrawsStayInTheirRanges) {
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(GameTool::getRandomInt(3, 3), 3);
    seen.insert(GameTool::getRandomInt(0, 1));
    const float f = GameTool::getRandomFloat(-1.0f, 2.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LT(f, 2.0f);
    EXPECT_FALSE(GameTool::getRandomBool(0.0));
    EXPECT_TRUE(GameTool::getRandomBool(1.0));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  EXPECT_EQ(GameTool::getRandomFloat(5.0f, 5.0f), 5.0f);

  // Seeding again must replay the draws in the same order, first the integer and then the float.
  // If the float came from an engine of its own, b would not repeat.
  GameTool::seedRandom(7);
  const int a = GameTool::getRandomInt(0, 1000000);
  const float b = GameTool::getRandomFloat(0, 1);
  GameTool::seedRandom(7);
  EXPECT_EQ(GameTool::getRandomInt(0, 1000000), a) << "one engine serves every draw";
  EXPECT_EQ(GameTool::getRandomFloat(0, 1), b);
  // No fixture clears up here, so the seeded instance is dropped by hand.
  delete GameTool::gmtool;
  GameTool::gmtool = nullptr;
}

// Key 5 of the save switches sound effects and key 4 music. The settings are read at the time of
// the call, so changing one takes effect at once.
TEST_F(GameToolTest, SoundFollowsTheSettings) {
  PlayerData* save = PlayerData::getInstance();
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();

  save->setData(5, 0);
  EXPECT_EQ(GameTool::checkToPlaySound("basketnet", false), GameTool::kNoSound);
  save->setData(5, 1);
  const unsigned id = GameTool::checkToPlaySound("basketnet", true);
  ASSERT_NE(id, GameTool::kNoSound);
  EXPECT_TRUE(audio->isEffectLooping(id));
  GameTool::stopSound(id);
  EXPECT_FALSE(audio->isEffectPlaying(id));

  GameTool::checkToPlayMusic("theme");
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  GameTool::pauseSound(true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  GameTool::pauseSound(false);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());

  // Music is already playing when its setting goes off. From then on pauseSound(true) leaves it
  // alone, but stopSound() without an id still ends it, and checkToPlayMusic() no longer starts
  // it.
  save->setData(4, 0);
  GameTool::pauseSound(true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "with music off, pausing does nothing";
  GameTool::stopSound();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  GameTool::checkToPlayMusic("theme");
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST(GameToolNodes, FindUINodeSearchesDepthFirstInChildOrder) {
  engine::RefPtr<engine::Node> root(new engine::Node());
  // Gives up the reference that came with new, leaving the RefPtr as the owner.
  root->release();
  root->setName("Target");
  auto add = [](engine::Node* parent, const char* name) {
    engine::Node* child = engine::Node::create();
    child->setName(name);
    parent->addChild(child);
    return child;
  };
  engine::Node* panel = add(root.get(), "Panel");
  // Calls nest from the inside out: Row goes under Panel, Cell under Row, and Target under Cell. A
  // second Target is then added directly below the root, so the search order decides which one is
  // found.
  engine::Node* deep = add(add(add(panel, "Row"), "Cell"), "Target");
  add(root.get(), "Target");
  engine::Node* button = add(root.get(), "Button");

  EXPECT_EQ(GameTool::findUINode(root.get(), "Target"), deep) << "pre-order: the nested one comes first";
  EXPECT_EQ(GameTool::findUINode(root.get(), "Button"), button);
  EXPECT_EQ(GameTool::findUINode(root.get(), "Cell")->getName(), "Cell");
  EXPECT_EQ(GameTool::findUINode(root.get(), "target"), nullptr);
  EXPECT_EQ(GameTool::findUINode(deep, "Target"), nullptr) << "the root itself is not compared";
  EXPECT_EQ(GameTool::findUINode(nullptr, "Target"), nullptr);
  // Drops the pool's hold on the nodes made by create(), so they don't outlive this test.
  engine::AutoreleasePool::getInstance().clear();
}

namespace {

// A log server that answers every record with result code 0.
testing_support::LocalHttpServer::Handler acceptAll() {
  return [](const testing_support::ReceivedRequest&) {
    testing_support::ServerReply reply;
    reply.body = std::string(4, '\0');
    return reply;
  };
}

}  // namespace

TEST_F(GameToolTest, GameEndReportsThenPurgesInOrderAndEndsTheEngine) {
  testing_support::LocalHttpServer server(acceptAll());
  auto* client = new StatisticsLog();
  client->init(server.url("/log"), "", "key");
  PlayerData* save = PlayerData::getInstance();
  // Pairs of key and value. The expected log line picks them up as player (200), bk (300), gold
  // (0) and the three item counts (100 to 102).
  const int values[][2] = {{200, 2}, {300, 3}, {0, 55}, {100, 4}, {101, 5}, {102, 6}};
  for (const auto& v : values) save->setData(v[0], v[1]);
  ShopData::getInstance();
  AchievementData::getInstance();
  engine::ArmatureDataManager::getInstance();
  GameTool* tool = GameTool::getInstance();
  // Shows the instance exists before gameEnd(), so the null check after it proves a purge.
  ASSERT_EQ(tool, GameTool::gmtool);

  GameTool::gameEnd();
  EXPECT_EQ(AchievementData::achdt, nullptr);
  EXPECT_EQ(ShopData::shopdt, nullptr);
  EXPECT_EQ(XMLTextData::xmldt, nullptr);
  EXPECT_EQ(PlayerData::pydt, nullptr);
  EXPECT_EQ(GameTool::gmtool, nullptr);
  EXPECT_TRUE(engine::Director::getInstance()->isEnding());
  // The request travels in the background, so the body may be read only after the server has it.
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_NE(server.received()[0].body.find(",CloseGame,player_2_bk_3_gold_55_item_4_5_6,;"),
            std::string::npos)
      << server.received()[0].body;
  // pydt is null by now, so this getInstance() makes a new table and loads the 55 from disk.
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 55) << "the save data saved on its way out";

  StatisticsLog::purge();
  engine::HttpClient::destroyInstance();
}

TEST_F(GameToolTest, EventsReachTheHttpLogOnceItsClientExists) {
  testing_support::LocalHttpServer server(acceptAll());
  GameTool::sendEvent("OpenGame", "gold_0_item_0_0_0");  // no client yet: the Java side only

  auto* client = new StatisticsLog();
  client->init(server.url("/log"), "", "key");
  GameTool::sendEvent("Paused", "");
  // Without holdDeliveries() an event sent before the client exists isn't kept for it: one request
  // arrives, carrying Paused and no trace of OpenGame.
  ASSERT_TRUE(server.waitForRequests(1));
  const std::vector<testing_support::ReceivedRequest> got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].body.find(",Paused,,;"), std::string::npos) << got[0].body;
  EXPECT_EQ(got[0].body.find("OpenGame"), std::string::npos);

  StatisticsLog::purge();
  engine::HttpClient::destroyInstance();
}

// The desktop starts its log client after the first frame: the events sent before are held and
// reach it then, first and in their order.
TEST_F(GameToolTest, EventsHeldUntilTheClientStartsReachItInOrder) {
  testing_support::LocalHttpServer server(acceptAll());
  GameEventSink::holdDeliveries();
  GameTool::sendEvent("CoverPush", "");
  GameTool::sendEvent("OpenGame", "gold_0_item_0_0_0");
  auto* client = new StatisticsLog();
  client->init(server.url("/log"), "", "key");
  GameEventSink::releaseDeliveries();
  GameTool::sendEvent("Paused", "");
  std::string bodies;
  // The events may be spread over several requests, so all bodies are joined anew in each round
  // until the last event shows up. The sleeps alone add up to at most 3 seconds.
  for (int i = 0; i < 300 && bodies.find(",Paused,") == std::string::npos; ++i) {
    server.waitForRequests(1);
    bodies.clear();
    for (const auto& request : server.received()) bodies += request.body;
    if (bodies.find(",Paused,") == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A missing event is npos, the largest size_t. A lost CoverPush fails the first comparison below
  // and a lost OpenGame the second, so only Paused needs its own assertion.
  const size_t cover = bodies.find(",CoverPush,"), open = bodies.find(",OpenGame,"),
               paused = bodies.find(",Paused,");
  ASSERT_NE(paused, std::string::npos) << bodies;
  EXPECT_LT(cover, open) << bodies;
  EXPECT_LT(open, paused) << bodies;

  StatisticsLog::purge();
  engine::HttpClient::destroyInstance();
}
