/*
 * Checks the event-log client from two sides: its digest and request body are compared with fixed
 * texts, and whole posts go to a scripted server on the local machine. A post's outcome comes back
 * later, through the engine's frames, so the posting cases start a LogCapture before sending and
 * pump until the expected log line appears. The fixture takes down the client, the HTTP client and
 * the director after each case, so one case's singletons do not reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "PumpUntil.h"
#include "StatisticsLog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;
using testing_support::ServerReply;

namespace {

// Distinctive on purpose: the search for a leaked key looks for this exact text, and a common word
// could turn up in a header or log line by chance.
constexpr char kKey[] = "K3y-S3cr3t";

class StatisticsLogTest : public ::testing::Test {
 protected:
  // Runs after the case's local server and log capture have been destroyed, since those are locals
  // of the test body.
  void TearDown() override {
    StatisticsLog::purge();
    engine::HttpClient::destroyInstance();
    engine::Director::destroyInstance();
  }
  // The new client registers itself as the current instance, so callers do not delete it;
  // StatisticsLog::purge() ends its use.
  static StatisticsLog* makeClient(const std::string& url, const std::string& params = "&game=tb") {
    auto* client = new StatisticsLog();
    client->init(url, params, kKey);
    return client;
  }
};

// The time follows the key as decimal text, so an empty key at time 0 leaves only "0" to hash, and
// a negative time brings its minus sign along.
TEST_F(StatisticsLogTest, VerifyKeyIsTheMd5OfKeyAndTime) {
  struct Case {
    const char* key;
    long time;
    const char* digest;
  };
  const Case cases[] = {
      {"", 0, "cfcd208495d565ef66e7dff9f98764da"},
      {"secret", 1700000000, "e3a695db849e21bae04f9af27c581dcc"},
      {"k", -5, "5ee3d6dd6d5b42a99a88107f65303d41"},
  };
  for (const Case& c : cases) {
    StatisticsLog client;
    client.init("http://127.0.0.1:1/", "", c.key);
    // Room for the 32 hex digits of an MD5 digest and the closing null.
    char out[33];
    client.getVerifyKey(c.time, out);
    EXPECT_STREQ(out, c.digest) << c.key << c.time;
  }
}

TEST_F(StatisticsLogTest, BodyLaysOutRecordAndExtraParameters) {
  StatisticsLog client;
  client.init("http://127.0.0.1:1/", "&game=tb&v=1", "K3y-S3cr3t");
  // Empty fields keep their commas, hence "ShopPush,,;" for a missing payload and a missing last
  // field. The extra parameters are appended as given, so they must bring their own leading "&".
  // Both expected bodies carry the same verifyKey because only the key and the time enter it, not
  // the event.
  EXPECT_EQ(client.buildBody(1234, "ShopPush", "", ""),
            "verifyKey=17eff2a93348faa1378699f8c9326ff4&action=1234,ShopPush,,;&cached=false&game=tb&v=1");
  EXPECT_EQ(client.buildBody(1234, "GameContinue", "gold_120_item_1_0,3", "x"),
            "verifyKey=17eff2a93348faa1378699f8c9326ff4&action=1234,GameContinue,gold_120_item_1_0,3,x;"
            "&cached=false&game=tb&v=1");
}

TEST_F(StatisticsLogTest, CurrentInstanceFollowsConstructionAndPurge) {
  EXPECT_EQ(StatisticsLog::getInstance(), nullptr);
  auto* first = new StatisticsLog();
  EXPECT_EQ(StatisticsLog::getInstance(), first);
  StatisticsLog::purge();
  EXPECT_EQ(StatisticsLog::getInstance(), nullptr);
}

// The server sees exactly the body built for the second of the request, and the key itself appears
// nowhere: not in the request, not in any log line.
TEST_F(StatisticsLogTest, PostsTheExactBodyAndNeverTheKey) {
  // Four zero bytes are the answer for an accepted record: the client reads a result code from the
  // body, and zero means no error.
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    reply.body = std::string(4, '\0');
    return reply;
  });
  LogCapture log;
  StatisticsLog* client = makeClient(server.url("/log"));
  client->sendLogData("GameContinue", "gold_120_item_1_0,3", "");
  ASSERT_TRUE(pumpUntil([&] { return log.has("Http status code:200 ,tag = POST"); }));
  const std::vector<ReceivedRequest> got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/log");
  const std::string& body = got[0].body;
  // The 8 is the length of "&action=". In "&action=1234,GameContinue" the start lands on the 1,
  // and the text up to the next comma gives 1234. Taking the time from the body itself keeps the
  // comparison exact even if the clock has moved on since the post.
  const std::size_t start = body.find("&action=") + 8;
  const long time = std::stol(body.substr(start, body.find(',', start) - start));
  EXPECT_EQ(body, client->buildBody(time, "GameContinue", "gold_120_item_1_0,3", ""));
  EXPECT_TRUE(log.has("log post: " + body));

  EXPECT_EQ(body.find(kKey), std::string::npos);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  for (const std::string& header : got[0].headers) EXPECT_EQ(header.find(kKey), std::string::npos);
}

// What each kind of answer writes to the log once it reaches the engine thread.
TEST_F(StatisticsLogTest, ResponsesAreLoggedByOutcome) {
  struct Case {
    const char* what;
    ServerReply reply;
    std::vector<std::string> expected;
    std::vector<std::string> absent;
  };
  auto answer = [](int status, std::string body) {
    ServerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
  };
  ServerReply closed;
  closed.mode = ServerReply::Mode::CloseWithoutAnswer;
  // The zero bytes need std::string with an explicit length, as a plain literal would end at the
  // first one. The one-byte body holds a non-zero value but is shorter than the four bytes of a
  // result code, so it must not be reported as an error. A result code is looked at only in a
  // successful answer, so the two failing cases must not log one.
  const Case cases[] = {
      {"accepted",
       answer(200, std::string(4, '\0')),
       {"Http status code:200 ,tag = POST"},
       {"response failed", "error rtn value"}},
      {"short body is not examined",
       answer(200, "\x01"),
       {"Http status code:200"},
       {"response failed", "error rtn value"}},
      {"rejected record",
       answer(200, std::string("\0\0\0\x07", 4)),
       {"Http status code:200", "onHttpRequestCompleted", "error rtn value"},
       {"response failed"}},
      {"server error",
       answer(500, ""),
       {"Http status code:500 ,tag = POST", "response failed", "error buffer:"},
       {"error rtn value"}},
      {"connection closed",
       closed,
       {"Http status code:0 ,tag = POST", "response failed", "error buffer:"},
       {"error rtn value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalHttpServer server([&](const ReceivedRequest&) { return c.reply; });
    LogCapture log;
    StatisticsLog* client = makeClient(server.url());
    client->sendLogData("ShopPush", "", "");
    // Every outcome writes a status line, with code 0 when no HTTP answer came, so this one
    // condition ends the wait for all the cases.
    ASSERT_TRUE(pumpUntil([&] { return log.has("Http status code:"); }));
    for (const std::string& part : c.expected) EXPECT_TRUE(log.has(part)) << part;
    for (const std::string& part : c.absent) EXPECT_FALSE(log.has(part)) << part;
    // TearDown runs only once, after the whole table, so each client has to be ended here before
    // the next one takes its place.
    StatisticsLog::purge();
  }
}

TEST_F(StatisticsLogTest, RefusedConnectionIsLoggedAndDropped) {
  LogCapture log;
  // Nothing listens on this port, so the connection fails without any HTTP answer, which the log
  // shows as status 0.
  StatisticsLog* client =
      makeClient("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/");
  client->sendLogData("Paused", "", "");
  ASSERT_TRUE(pumpUntil([&] { return log.has("error buffer:"); }));
  EXPECT_TRUE(log.has("Http status code:0 ,tag = POST"));
  EXPECT_TRUE(log.has("response failed"));
}

// A server that never answers: sending returns at once and frames keep running; the answer that
// finally comes is the client's time-out, logged as a failure.
TEST_F(StatisticsLogTest, SilentServerNeverHoldsTheEngineThread) {
  ServerReply never;
  never.mode = ServerReply::Mode::NeverAnswer;
  LocalHttpServer server([&](const ReceivedRequest&) { return never; });
  LogCapture log;
  // Set before the post, and short so that the case does not sit through a longer time-out.
  engine::HttpClient::getInstance()->setTimeoutForRead(400);
  StatisticsLog* client = makeClient(server.url());
  client->sendLogData("Resume", "", "");
  // Waits without running frames until the server has read the request, so the ticks below surely
  // happen while an answer is outstanding.
  ASSERT_TRUE(server.waitForRequests(1));
  for (int i = 0; i < 5; ++i) engine::Director::getInstance()->tick();
  EXPECT_FALSE(log.has("Http status code:"));
  ASSERT_TRUE(pumpUntil([&] { return log.has("response failed"); }));
  EXPECT_TRUE(log.has("Http status code:0"));
}

TEST_F(StatisticsLogTest, NothingIsSentWithoutInitOrAddress) {
  // A default reply is status 200 with an empty body, too short to hold a result code, so the
  // later post counts as plain success.
  LocalHttpServer server([](const ReceivedRequest&) { return ServerReply{}; });
  LogCapture log;
  // Two separate ways to have no destination: init never called, and init called with an empty
  // address.
  StatisticsLog notInitialised;
  notInitialised.sendLogData("Dropped", "", "");
  StatisticsLog noAddress;
  noAddress.init("", "", kKey);
  noAddress.sendLogData("Dropped", "", "");
  // A post writes its body to the log as "log post", so the missing line shows that neither call
  // got as far as sending.
  EXPECT_FALSE(log.has("log post"));

  // A request sent afterwards is the only one the server ever sees.
  StatisticsLog* client = makeClient(server.url());
  client->sendLogData("Kept", "", "");
  ASSERT_TRUE(pumpUntil([&] { return log.has("Http status code:200"); }));
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_NE(server.received()[0].body.find(",Kept,"), std::string::npos);
}

}  // namespace
