// The bridge against a real JVM started in this process, in both directions. These tests start a
// JVM (a fraction of a second each) and are all named JvmBridge*.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BridgeProbeCalls.h"
#include "ConfirmCard.h"
#include "JavaBridge.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "PlatformFunc.h"
#include "PumpUntil.h"
#include "StatisticsLog.h"
#include "ToastReader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DesktopJvm.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;
using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;
using testing_support::ServerReply;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits (bounded) until another process has written `count` lines to a file.
bool waitForLines(const std::string& path, std::size_t count) {
  for (int i = 0; i < 1000 && linesOf(readFile(path)).size() < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return linesOf(readFile(path)).size() >= count;
}

class JvmBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: ctest runs the cases of this program side by side.
    dataDir_ = engine::FileUtils::getInstance()->getWritablePath() +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    ::mkdir(dataDir_.c_str(), 0755);
    // The opener stand-in records its arguments, one per line, after their count; it fails for an
    // address that asks it to. The JVM starts once per process and keeps the first case's opener
    // path, so that script is rewritten for each case to record into the case's own folder.
    static const std::string opener = dataDir_ + "record-opener.sh";
    opener_ = opener;
    openerLog_ = dataDir_ + "opened.txt";
    std::remove((dataDir_ + "events.log").c_str());
    std::remove(openerLog_.c_str());
    std::ofstream(opener_) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '"
                           << openerLog_ << "'\ncase \"$1\" in *fail*) exit 3;; esac\n";
    ::chmod(opener_.c_str(), 0755);
    // The confirm card plays the button sound: silently here, with no device opened, so the leak
    // checker (which skips thread-local roots in this program) sees nothing of the audio driver.
    engine::AudioEngine::setDeviceAllowed(false);
    ::unsetenv("THREEBOARDS_LOG_URL");
    ::unsetenv("THREEBOARDS_LOG_PARAMS");
    ::unsetenv("THREEBOARDS_LOG_KEY");
    ASSERT_TRUE(engine::DesktopJvm::start(std::string(THREEBOARDS_BRIDGE_JAR) + ":" + THREEBOARDS_PROBE_JAR,
                                          {"-Dthreeboards.opener=" + opener_}));
    ASSERT_TRUE(startJavaBridge(THREEBOARDS_BRIDGE_JAR, dataDir_, THREEBOARDS_TEST_DATA));
  }
  void TearDown() override {
    engine::AudioEngine::end();
    StatisticsLog::purge();
    engine::HttpClient::destroyInstance();
    engine::Director::destroyInstance();
  }

  // The game's texts and sounds for the tests that show its cards: the built content tree.
  static void useBuiltContent() {
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_RES_ROOT);
    engine::FileUtils::getInstance()->addSearchPath("res");
  }

  std::string dataDir_;
  std::string opener_;
  std::string openerLog_;
};

TEST_F(JvmBridgeTest, NativeCallsReachTheDesktopJavaSide) {
  PlatformFunc::sendStatistics("GameOver", "score_3_goldadd_1_itemuse_0_0_0");
  PlatformFunc::sendStatistics("Paused", "");
  PlatformFunc::sendStatistics("Odd", "two\nlines");
  const std::vector<std::string> events = linesOf(readFile(dataDir_ + "events.log"));
  ASSERT_EQ(events.size(), 3u);
  const std::string time = events[0].substr(0, events[0].find(' '));
  EXPECT_GT(std::stol(time), 1600000000L);
  EXPECT_EQ(events[0].substr(time.size()), " GameOver score_3_goldadd_1_itemuse_0_0_0");
  EXPECT_EQ(events[1].substr(events[1].find(' ')), " Paused");
  EXPECT_EQ(events[2].substr(events[2].find(' ')), " Odd two lines");

  EXPECT_EQ(PlatformFunc::getAppVal("appname"), "Three Boards");
  EXPECT_EQ(PlatformFunc::getAndroidVal("version"), THREEBOARDS_VERSION);
  EXPECT_EQ(PlatformFunc::getAppVal("colour"), "");

  std::vector<std::string> names = {"kept"};
  PlatformFunc::getAssetNameVector("assets", ".xml", names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "a.xml", "b.xml"}));
  std::vector<std::string> outside;
  PlatformFunc::getAssetNameVector("../..", "", outside);
  EXPECT_TRUE(outside.empty());

  EXPECT_EQ(PlatformFunc::getUniqueString().size(), 8u);
}

// Text crosses the bridge in both directions with every character intact, emoji included; bytes
// that are not UTF-8 arrive as U+FFFD.
TEST_F(JvmBridgeTest, TextKeepsEveryCharacterBothWays) {
  struct Case {
    std::string sent;
    std::string back;
  };
  const std::string ball = "\xf0\x9f\x8f\x80";
  const Case cases[] = {
      {"plain", "plain" + ball},
      {"\xe4\xb8\x89 " + ball, "\xe4\xb8\x89 " + ball + ball},
      {"", ball},
      {"bad \xff end", "bad \xef\xbf\xbd end" + ball},
      {"cut \xf0\x9f", "cut \xef\xbf\xbd" + ball},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd" + ball},  // one U+FFFD per bad byte here
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" + ball},
  };
  JNIEnv* env = JniHelper::getEnv();
  jclass probe = env->FindClass("com/threeboards/game/probe/BridgeProbe");
  ASSERT_NE(probe, nullptr);
  jmethodID withBall = env->GetStaticMethodID(probe, "withBall", "(Ljava/lang/String;)Ljava/lang/String;");
  for (const Case& c : cases) {
    jstring sent = JniHelper::newString(env, c.sent.c_str());
    auto back = static_cast<jstring>(env->CallStaticObjectMethod(probe, withBall, sent));
    EXPECT_EQ(JniHelper::jstring2string(env, back), c.back);
    env->DeleteLocalRef(back);
    env->DeleteLocalRef(sent);
  }
  env->DeleteLocalRef(probe);
}

// The address reaches the opener as one argument, with no shell to read ";" or "$(...)".
TEST_F(JvmBridgeTest, OpenUrlHandsTheAddressToTheOpenerAsOneArgument) {
  const std::string sneaky = "https://example.org/a b;touch '" + dataDir_ + "pwned'&x=$(id)";
  PlatformFunc::openUrl("file:///etc/passwd");
  PlatformFunc::openUrl(sneaky.c_str());
  ASSERT_TRUE(waitForLines(openerLog_, 2));
  EXPECT_EQ(linesOf(readFile(openerLog_)), (std::vector<std::string>{"1", sneaky}));
  EXPECT_FALSE(exists(dataDir_ + "pwned"));
}

TEST_F(JvmBridgeTest, ShareCopiesThePictureAndTextIntoTheShareFolder) {
  const std::string picture = dataDir_ + "shareimage.jpg";
  std::ofstream(picture, std::ios::binary) << std::string("\xff\xd8 picture \0 bytes", 18);
  LogCapture log;
  const std::string text = "I scored 42! \xe4\xb8\x89\xe5\x88\x86 \xf0\x9f\x8f\x80";  // CJK and an emoji
  PlatformFunc::shareToWX(0, text.c_str(), picture.c_str());
  EXPECT_EQ(readFile(dataDir_ + "share/shareimage.jpg"), readFile(picture));
  EXPECT_EQ(readFile(dataDir_ + "share/shareimage.jpg.txt"), text);
  EXPECT_EQ(log.matching("java: shared").size(), 1u);

  PlatformFunc::shareToWX(0, "missing", (dataDir_ + "nothing.jpg").c_str());
  EXPECT_EQ(log.matching("java: cannot share").size(), 1u);
}

// The desktop's Java side hands its toasts, and the word that an address was not opened or where a
// shared picture went, back to the game, which shows them on its toast card at the next frame.
TEST_F(JvmBridgeTest, ToastsAndReportsComeBackToTheGameToShow) {
  useBuiltContent();
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(engine::Scene::create());
  director->tick();

  PlatformFunc::showToast("Hello \xf0\x9f\x8f\x80");
  EXPECT_EQ(shownToast(), "");  // queued by the Java side for the engine thread
  director->tick();
  EXPECT_EQ(shownToast(), "Hello \xf0\x9f\x8f\x80");

  const std::string picture = dataDir_ + "shareimage.jpg";
  std::ofstream(picture, std::ios::binary) << "jpeg";
  PlatformFunc::shareToWX(0, "text", picture.c_str());
  // The report comes back first, then its toast goes out through the Java side like any other.
  // The card shortens the long path from the left; its end names the file.
  EXPECT_TRUE(pumpUntil([&] {
    const std::string toast = shownToast(), end = "/share/shareimage.jpg";
    return toast.rfind("Picture saved to ", 0) == 0 && toast.size() > end.size() &&
           toast.compare(toast.size() - end.size(), end.size(), end) == 0;
  }));

  PlatformFunc::openUrl("https://example.org/fail");
  EXPECT_TRUE(pumpUntil([&] { return shownToast() == "The store page could not be opened"; }));
}

// Calls from a Java thread only queue work: the client appears and the records go out, in the order
// sent, when the engine thread runs its next frame.
TEST_F(JvmBridgeTest, JavaThreadCallsRunOnTheEngineThreadInOrder) {
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    reply.body = std::string(4, '\0');
    return reply;
  });
  LogCapture log;
  initAndSendFromJavaThread(server.url("/log"), 4);
  EXPECT_EQ(StatisticsLog::getInstance(), nullptr);
  EXPECT_TRUE(log.matching("log post").empty());

  engine::Director::getInstance()->tick();
  ASSERT_NE(StatisticsLog::getInstance(), nullptr);
  const std::vector<std::string> posts = log.matching("log post: ");
  ASSERT_EQ(posts.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(
        posts[static_cast<std::size_t>(i)].find(",Probe," + std::to_string(i) + ",;&cached=false&probe=1"),
        std::string::npos);
  }
  ASSERT_TRUE(server.waitForRequests(4));
  for (const ReceivedRequest& request : server.received()) {
    EXPECT_EQ(request.body.find("probe-key"), std::string::npos);
  }
  EXPECT_TRUE(log.matching("probe-key").empty());
  ASSERT_TRUE(pumpUntil([&] { return log.matching("Http status code:200").size() == 4; }));
}

TEST_F(JvmBridgeTest, JavaThreadCallsAfterTheEngineShutDownAreDropped) {
  engine::Director::destroyInstance();
  LogCapture log;
  callProbe("gameEndFromJavaThread", "(Z)V", [](JNIEnv* env, jclass probe, jmethodID id) {
    env->CallStaticVoidMethod(probe, id, jboolean{false});
  });
  initAndSendFromJavaThread("http://127.0.0.1:9/log", 2);
  // No director is made on a Java thread (it would be used and freed across threads).
  EXPECT_EQ(engine::Director::getInstanceIfExists(), nullptr);
  EXPECT_EQ(log.matching("arrived with the engine stopped; dropped").size(), 4u);
}

TEST_F(JvmBridgeTest, LogServerSettingsComeFromTheSettingsFile) {
  LocalHttpServer server([](const ReceivedRequest&) { return ServerReply{}; });
  const std::string settingsDir = dataDir_ + "settings/";
  ::mkdir(settingsDir.c_str(), 0755);
  std::remove((settingsDir + "logserver.properties").c_str());
  JNIEnv* env = JniHelper::getEnv();
  jclass desktopBridge = env->FindClass("com/threeboards/game/desktop/DesktopBridge");
  jmethodID start = env->GetStaticMethodID(desktopBridge, "start", "(Ljava/lang/String;Ljava/lang/String;)V");
  auto startIn = [&](const std::string& dir) {
    jstring writable = env->NewStringUTF(dir.c_str());
    jstring resources = env->NewStringUTF(THREEBOARDS_TEST_DATA);
    env->CallStaticVoidMethod(desktopBridge, start, writable, resources);
    EXPECT_FALSE(JniHelper::clearException(env, "start"));
    env->DeleteLocalRef(writable);
    env->DeleteLocalRef(resources);
    engine::Director::getInstance()->tick();
  };

  startIn(settingsDir);  // no settings: no client
  EXPECT_EQ(StatisticsLog::getInstance(), nullptr);

  std::ofstream(settingsDir + "logserver.properties")
      << "url=" << server.url("/from-file") << "\nparams=&src=file\nkey=file-key\n";
  startIn(settingsDir);
  ASSERT_NE(StatisticsLog::getInstance(), nullptr);
  StatisticsLog::getInstance()->sendLogData("ShopPush", "", "");
  ASSERT_TRUE(server.waitForRequests(1));
  const ReceivedRequest got = server.received()[0];
  EXPECT_EQ(got.path, "/from-file");
  const std::size_t at = got.body.find("&action=") + 8;
  const long time = std::stol(got.body.substr(at));
  EXPECT_EQ(got.body, StatisticsLog::getInstance()->buildBody(time, "ShopPush", "", ""));
  EXPECT_NE(got.body.find("&cached=false&src=file"), std::string::npos);
  env->DeleteLocalRef(desktopBridge);
}

// A writable directory whose name is neither UTF-8 nor ASCII holds the Java side's files itself (its
// settings, the events log, the share folder), not a look-alike with U+FFFD or '?' in its name.
TEST_F(JvmBridgeTest, JavaFilesGoIntoADirectoryWhoseNameIsNotUtf8) {
  LocalHttpServer server([](const ReceivedRequest&) { return ServerReply{}; });
  const std::string odd = dataDir_ + "odd \xff\xfe dir/";
  std::filesystem::remove_all(odd);
  ::mkdir(odd.c_str(), 0755);
  std::ofstream(odd + "logserver.properties") << "url=" << server.url("/odd") << "\nkey=odd-key\n";
  std::ofstream(odd + "shareimage.jpg", std::ios::binary) << "jpeg";
  ASSERT_TRUE(startJavaBridge(THREEBOARDS_BRIDGE_JAR, odd, THREEBOARDS_TEST_DATA));

  ASSERT_NE(StatisticsLog::getInstance(), nullptr);
  StatisticsLog::getInstance()->sendLogData("ShopPush", "", "");
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(server.received()[0].path, "/odd");
  PlatformFunc::sendStatistics("Paused", "");
  EXPECT_EQ(linesOf(readFile(odd + "events.log")).size(), 1u);
  PlatformFunc::shareToWX(0, "text", (odd + "shareimage.jpg").c_str());
  EXPECT_EQ(readFile(odd + "share/shareimage.jpg"), "jpeg");
  EXPECT_EQ(readFile(odd + "share/shareimage.jpg.txt"), "text");

  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
    made.push_back(entry.path().filename());
  EXPECT_EQ(std::count(made.begin(), made.end(), "odd \xff\xfe dir"), 1);
  EXPECT_EQ(
      std::count_if(made.begin(), made.end(), [](const std::string& name) { return name.find("odd") == 0; }),
      1)
      << "a look-alike of the directory was made";
}

// Exit from the title screen: the desktop's Java side asks on the game's own card, as a phone asks in
// a dialog; leaving ends the game from an action of the running scene on the next frame.
// gameEnd(true) leaves it running.
TEST_F(JvmBridgeTest, ExitGameAsksOnTheGamesCardAndLeavingEndsTheGame) {
  useBuiltContent();
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(engine::Scene::create());
  director->tick();

  callProbe("gameEndFromJavaThread", "(Z)V",
            [](JNIEnv* env, jclass probe, jmethodID id) { env->CallStaticVoidMethod(probe, id, JNI_TRUE); });
  director->tick();
  director->tick();
  EXPECT_FALSE(director->isEnding());

  PlatformFunc::exitGame();
  director->tick();
  EXPECT_FALSE(director->isEnding());
  ASSERT_NE(director->getRunningScene()->getChildByName(ConfirmCard::kNodeName), nullptr);
  engine::EventKeyboard back(engine::KeyCode::Back, false);
  director->getEventDispatcher()->dispatchEvent(&back);  // back again leaves
  director->tick();
  EXPECT_TRUE(director->isEnding());
  const std::string events = readFile(dataDir_ + "events.log");
  EXPECT_NE(events.find(" CloseGame player_"), std::string::npos);
}

}  // namespace
