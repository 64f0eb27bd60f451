/*
 * Exercises the HTTP client against a local server and against addresses that give no answer. The
 * fixture's send() starts a request whose call-back copies what it saw into an Outcome, and
 * pumpUntilCalled() ticks the director until that has happened, because answers are delivered from
 * a tick. The call-back holds the Outcome by reference, so the Outcome must outlive delivery or
 * the client's shut-down. TearDown destroys the client before the director; the last test reverses
 * that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::LocalHttpServer;
using testing_support::ReceivedRequest;
using testing_support::ServerReply;

namespace {

// What the call-back saw, copied out on the engine thread.
struct Outcome {
  bool called = false;
  bool onEngineThread = false;
  bool succeed = false;
  // Starts at -1 because 0 is a real result here: failed transfers without a status report it.
  long code = -1;
  std::string body;
  std::string error;
  std::string tag;
};

class HttpClientTest : public ::testing::Test {
 protected:
  // Dropping both singletons keeps a queue limit or time-out set in one test from reaching the
  // next.
  void TearDown() override {
    HttpClient::destroyInstance();
    Director::destroyInstance();
  }

  // Sends a request whose call-back fills `outcome`.
  void send(HttpRequest::Type type, const std::string& url, const std::string& body, Outcome& outcome,
            const std::vector<std::string>& headers = {}) {
    auto* request = new HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    request->setTag("T");
    // Copied into the call-back, which compares it with the thread it finds itself on.
    const std::thread::id engineThread = std::this_thread::get_id();
    request->setResponseCallback([&outcome, engineThread](HttpClient*, HttpResponse* response) {
      outcome.called = true;
      outcome.onEngineThread = std::this_thread::get_id() == engineThread;
      outcome.succeed = response->isSucceed();
      outcome.code = response->getResponseCode();
      // Copying by range keeps zero bytes, where a C string copy would stop at the first.
      outcome.body.assign(response->getResponseData().begin(), response->getResponseData().end());
      outcome.error = response->getErrorBuffer();
      outcome.tag = response->getHttpRequest()->getTag();
    });
    HttpClient::getInstance()->send(request);
    // Gives up the reference from new. The client holds the request until delivery, which the
    // call-back relies on when it reads the tag.
    request->release();
  }

  // Runs engine ticks until `outcome` has been delivered (bounded so a fault fails instead of hanging).
  static bool pumpUntilCalled(const Outcome& outcome) {
    // At most 2000 rounds with 5 ms of sleep, so a lost answer fails after roughly ten seconds.
    for (int i = 0; i < 2000 && !outcome.called; ++i) {
      Director::getInstance()->tick();
      if (!outcome.called) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return outcome.called;
  }
};

TEST_F(HttpClientTest, PostCarriesBodyAndHeadersAndAnswersOnTheEngineThread) {
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    // The length is given because the literal starts with zero bytes; without it the string would
    // be empty.
    reply.body = std::string("\0\0\0\0ok", 6);
    return reply;
  });
  Outcome outcome;
  send(HttpRequest::Type::Post, server.url("/log"), "a=1&b=two,three;", outcome, {"X-Game: 3"});
  ASSERT_TRUE(pumpUntilCalled(outcome));

  // An assertion that ends the test, since the next line reads element 0.
  ASSERT_EQ(server.received().size(), 1u);
  const ReceivedRequest got = server.received()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/log");
  EXPECT_EQ(got.body, "a=1&b=two,three;");
  EXPECT_NE(std::find(got.headers.begin(), got.headers.end(), "X-Game: 3"), got.headers.end());
  EXPECT_TRUE(outcome.onEngineThread);
  EXPECT_TRUE(outcome.succeed);
  EXPECT_EQ(outcome.code, 200);
  EXPECT_EQ(outcome.body, std::string("\0\0\0\0ok", 6));
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.tag, "T");
}

TEST_F(HttpClientTest, GetSendsNoBody) {
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    reply.body = "hello";
    return reply;
  });
  Outcome outcome;
  send(HttpRequest::Type::Get, server.url("/page?x=1"), "", outcome);
  ASSERT_TRUE(pumpUntilCalled(outcome));
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].method, "GET");
  EXPECT_EQ(server.received()[0].path, "/page?x=1");
  EXPECT_EQ(outcome.body, "hello");
  EXPECT_TRUE(outcome.succeed);
}

// Every way a request can fail ends in one call-back with succeed false and an error text.
TEST_F(HttpClientTest, FailuresReachTheCallbackWithAnErrorText) {
  struct Case {
    const char* what;
    ServerReply reply;
    // Zero where the transfer ends before any HTTP status has come back.
    long expectedCode;
  };
  ServerReply serverError;
  serverError.status = 500;
  serverError.body = "broken";
  ServerReply closed;
  closed.mode = ServerReply::Mode::CloseWithoutAnswer;
  ServerReply slow;
  // Ten times the 300 ms read time-out set in the loop, so this answer comes too late.
  slow.delayMs = 3000;
  const Case cases[] = {
      {"server error", serverError, 500},
      {"closed without an answer", closed, 0},
      {"slower than the total time-out", slow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalHttpServer server([&](const ReceivedRequest&) { return c.reply; });
    HttpClient::getInstance()->setTimeoutForRead(300);
    Outcome outcome;
    send(HttpRequest::Type::Post, server.url(), "x", outcome);
    ASSERT_TRUE(pumpUntilCalled(outcome));
    EXPECT_FALSE(outcome.succeed);
    // A 500 is a complete answer, so its code comes through even though the request counts as
    // failed.
    EXPECT_EQ(outcome.code, c.expectedCode);
    EXPECT_NE(outcome.error, "");
  }
}

TEST_F(HttpClientTest, RefusedConnectionAndForeignSchemesFail) {
  // Neither address can yield an HTTP status: the first port refuses the connection, and the
  // second scheme is not HTTP at all. Both therefore report code 0 and an empty body.
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/",
      "file:///etc/hostname",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    Outcome outcome;
    send(HttpRequest::Type::Get, url, "", outcome);
    ASSERT_TRUE(pumpUntilCalled(outcome));
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.body, "");
    EXPECT_NE(outcome.error, "");
  }
}

// A server that never answers holds neither the sender nor the frame loop, and shutting down
// aborts the transfer instead of sitting out its 60-second time-out.
TEST_F(HttpClientTest, SilentServerNeverHoldsTheEngineThreadOrShutDown) {
  ServerReply never;
  never.mode = ServerReply::Mode::NeverAnswer;
  LocalHttpServer server([&](const ReceivedRequest&) { return never; });
  HttpClient::getInstance()->setTimeoutForConnect(60000);
  HttpClient::getInstance()->setTimeoutForRead(60000);
  Outcome outcome;
  send(HttpRequest::Type::Post, server.url(), "x", outcome);
  // Waits until the server has the request, so that the ticks and the shut-down below meet a
  // transfer under way and not one still queued.
  ASSERT_TRUE(server.waitForRequests(1));
  for (int i = 0; i < 10; ++i) Director::getInstance()->tick();
  EXPECT_FALSE(outcome.called);

  HttpClient::destroyInstance();
  // These ticks would deliver a call-back that the shut-down had left queued.
  for (int i = 0; i < 3; ++i) Director::getInstance()->tick();
  EXPECT_FALSE(outcome.called);
}

TEST_F(HttpClientTest, FullQueueFailsTheRequestAtOnce) {
  // With no room at all even the first request overflows, so the error comes from the queue and
  // not from the address.
  HttpClient::getInstance()->setQueueLimit(0);
  Outcome outcome;
  send(HttpRequest::Type::Get, "http://127.0.0.1:1/", "", outcome);
  EXPECT_FALSE(outcome.called);  // delivered on the next tick, never inside send
  ASSERT_TRUE(pumpUntilCalled(outcome));
  EXPECT_FALSE(outcome.succeed);
  EXPECT_EQ(outcome.error, "request queue full");
}

// The desktop runner may destroy the director before the client: an answer that arrives in between
// touches nothing of the old director, and shutting the client down releases it with its request.
TEST_F(HttpClientTest, AnswerAfterTheDirectorWentIsReleasedAtShutDown) {
  struct TrackedRequest : HttpRequest {
    explicit TrackedRequest(bool* gone) : gone_(gone) {}
    // Once the test has released its own reference, this flag is how it learns that the last
    // holder let go.
    ~TrackedRequest() override { *gone_ = true; }
    bool* gone_;
  };
  LocalHttpServer server([](const ReceivedRequest&) {
    ServerReply reply;
    // Long enough for the director to be destroyed while the request is in flight, and short
    // enough for the answer to come within the 200 ms wait below.
    reply.delayMs = 50;
    return reply;
  });
  bool gone = false;
  bool called = false;
  auto* request = new TrackedRequest(&gone);
  request->setUrl(server.url());
  request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
  HttpClient::getInstance()->send(request);
  request->release();
  ASSERT_TRUE(server.waitForRequests(1));
  Director::destroyInstance();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // room for the answer to come back
  // The client still holds the undelivered answer and, with it, the request.
  EXPECT_FALSE(gone);
  HttpClient::destroyInstance();
  EXPECT_TRUE(gone);
  // getInstance() makes a new director here; the old answer must not turn up in its ticks.
  for (int i = 0; i < 3; ++i) Director::getInstance()->tick();
  EXPECT_FALSE(called);
}

}  // namespace
