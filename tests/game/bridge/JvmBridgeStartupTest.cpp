// Java calls that come before the engine has started, as the desktop's Java start-up makes them. A
// program of its own: the director must never have existed in the process yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeProbeCalls.h"
#include "JniEntryPoints.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "StatisticsLog.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DesktopJvm.h"

using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;
using testing_support::ServerReply;

namespace {

// Calls up to the bound wait and run in order when the engine starts; calls past it are dropped with
// one log line.
TEST(JvmBridgeStartup, JavaThreadCallsBeforeTheEngineStartsWaitForIt) {
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    reply.body = std::string(4, '\0');
    return reply;
  });
  ASSERT_TRUE(
      engine::DesktopJvm::start(std::string(THREEBOARDS_BRIDGE_JAR) + ":" + THREEBOARDS_PROBE_JAR, {}));
  ASSERT_TRUE(registerBridgeNatives(engine::JniHelper::getEnv()));
  ASSERT_EQ(engine::Director::getInstanceIfExists(), nullptr);
  LogCapture log;
  // "Early" records (no client yet), the client, "Probe" 0 at the bound, "Probe" 1 and 2 past it.
  const int early = static_cast<int>(engine::Director::kMaxHeldPosts) - 2;
  initAndSendFromJavaThread(server.url("/log"), 3, early);
  EXPECT_EQ(engine::Director::getInstanceIfExists(), nullptr);
  EXPECT_EQ(StatisticsLog::getInstance(), nullptr);
  EXPECT_EQ(log.matching("wait for the engine to start; later ones are dropped").size(), 1u);
  EXPECT_TRUE(log.matching("arrived with the engine stopped").empty());

  engine::Director::getInstance()->tick();
  ASSERT_NE(StatisticsLog::getInstance(), nullptr);
  const std::vector<std::string> posts = log.matching("log post: ");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(posts[0].find(",Probe,0,;&cached=false&probe=1"), std::string::npos) << posts[0];
  ASSERT_TRUE(server.waitForRequests(1));

  StatisticsLog::purge();
  engine::HttpClient::destroyInstance();
  engine::Director::destroyInstance();
}

}  // namespace
