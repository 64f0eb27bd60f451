// Without a JVM the desktop's platform services run natively: the same events log, log server
// settings and request bodies as the desktop's Java side, and this build's name and version.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CryptoCodec.h"
#include "GameConfig.h"
#include "JavaBridge.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "NativePlatform.h"
#include "PlatformFunc.h"
#include "StatisticsLog.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/net/HttpClient.h"

using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;
using testing_support::ServerReply;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search in the caller and not as an error here.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A writable directory of the test's own, with a blank and bytes that are not UTF-8 in its name.
class NativePlatformTest : public ::testing::Test {
 protected:
  // The writable path is shared by the whole process, so the old one is kept before the test's own
  // directory replaces it.
  void SetUp() override {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    previous_ = files->getWritablePath();
    dir_ = previous_ + ::testing::UnitTest::GetInstance()->current_test_info()->name() + " \xff\xfe/";
    // The events log is appended to, so lines left by an earlier run would break the line count.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    files->setWritablePath(dir_);
    // Variables set in the caller's shell would win over the settings file and change the results.
    for (const char* name : {"THREEBOARDS_LOG_URL", "THREEBOARDS_LOG_PARAMS", "THREEBOARDS_LOG_KEY"})
      ::unsetenv(name);
  }
  void TearDown() override {
    StatisticsLog::purge();
    engine::HttpClient::destroyInstance();
    engine::Director::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(previous_);
  }

  // Put back in TearDown; dir_ is built from it and ends in a slash, so file names are appended
  // directly.
  std::string previous_;
  std::string dir_;
};

TEST(NoJvmBridge, MissingBridgeClassesAreReportedOnceAndTheDesktopAnswersNatively) {
  LogCapture log;

  EXPECT_FALSE(startJavaBridge("/nonexistent/threeboards-bridge.jar"));
  EXPECT_EQ(PlatformFunc::getAppVal("appname"), GameConfig::displayName());
  EXPECT_EQ(PlatformFunc::getAppVal("version"), GameConfig::version());
  EXPECT_EQ(PlatformFunc::getAppVal("colour"), "");
  std::vector<std::string> names = {"kept"};
  PlatformFunc::getAssetNameVector("res", "", names);
  // The entry already in the vector stays, and nothing is added to it.
  EXPECT_EQ(names, std::vector<std::string>{"kept"});

  // The failed start and the four calls after it share one line; a report per call would fail
  // here.
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bridge calls are skipped"), std::string::npos) << lines[0];
}

TEST_F(NativePlatformTest, EventsAreAppendedToTheEventsLogOneLineEach) {
  PlatformFunc::sendStatistics("Paused", "");
  // The line break inside the payload must become a blank, or the rest would pass for a record of
  // its own.
  PlatformFunc::sendStatistics("BuyItem", "3\nforged 1 line");
  const std::string text = readFile(dir_ + "events.log");
  const size_t split = text.find('\n');
  ASSERT_NE(split, std::string::npos) << text;
  EXPECT_NE(text.find(" Paused\n"), std::string::npos) << text;
  // Searching from the first line break proves that this record comes after "Paused".
  EXPECT_NE(text.find(" BuyItem 3 forged 1 line\n", split), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(NativePlatformTest, LogServerSettingsComeFromTheEnvironmentBeforeTheSettingsFile) {
  LocalHttpServer server([](const ReceivedRequest&) { return ServerReply{}; });
  struct Case {
    const char* what;
    std::string file;    // logserver.properties, "" for none
    std::string envUrl;  // THREEBOARDS_LOG_URL, "" for unset
    const char* path;    // where the record is posted, null for no client
    const char* params;  // the extra parameters in the body
    const char* key;     // the key the request is signed with
  };
  // The file cases also cover a comment line, blanks around "=" and ":" as separator. The last
  // case sets only the address in the environment, so its parameters and key still come from the
  // file.
  const Case cases[] = {
      {"no settings", "", "", nullptr, "", ""},
      {"the file", "# a comment\nurl = " + server.url("/from-file") + "\nparams=&src=file\nkey: k1\n", "",
       "/from-file", "&src=file", "k1"},
      {"the environment first", "url=" + server.url("/from-file") + "\nparams=&src=file\nkey=k2\n",
       server.url("/from-env"), "/from-env", "&src=file", "k2"},
  };
  // The server keeps requests across cases, so each wait is for the running total: 1 in the second
  // case, 2 in the third.
  size_t posted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ + "logserver.properties");
    if (!c.file.empty()) std::ofstream(dir_ + "logserver.properties") << c.file;
    if (c.envUrl.empty())
      ::unsetenv("THREEBOARDS_LOG_URL");
    else
      ::setenv("THREEBOARDS_LOG_URL", c.envUrl.c_str(), 1);
    // Drops the previous case's client, which could otherwise satisfy the non-null check below.
    StatisticsLog::purge();
    NativePlatform::start(dir_);
    if (!c.path) {
      EXPECT_EQ(StatisticsLog::getInstance(), nullptr);
      continue;
    }
    ASSERT_NE(StatisticsLog::getInstance(), nullptr);
    StatisticsLog::getInstance()->sendLogData("ShopPush", "", "");
    ASSERT_TRUE(server.waitForRequests(++posted));
    const ReceivedRequest got = server.received().back();
    EXPECT_EQ(got.path, c.path);
    // The time follows the 8 characters of "&action="; stol stops at the first character that is
    // not a digit. The expected body and signature are rebuilt from it, so the clock cannot upset
    // the test.
    const long time = std::stol(got.body.substr(got.body.find("&action=") + 8));
    EXPECT_EQ(got.body, StatisticsLog::getInstance()->buildBody(time, "ShopPush", "", ""));
    EXPECT_NE(got.body.find(c.params), std::string::npos) << got.body;
    // With position 0, rfind matches only at the start of the body. The signature is the MD5 of
    // the key followed directly by the time: for key k2 and time 1700000000, of "k21700000000".
    EXPECT_EQ(got.body.rfind("verifyKey=" + CryptoCodec::md5Hex(c.key + std::to_string(time)), 0), 0u)
        << got.body;
  }
}

}  // namespace
