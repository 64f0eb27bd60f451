/*
 * Drives node timers and calls queued from another thread with whole engine ticks, so each result
 * can be tied to a frame number.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreFixture.h"

using namespace engine;

namespace {

class SchedulerTest : public CoreFixture {};

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<int> frames;
  int now = 0;
  // Once after 0.5 s, then three more times every second.
  n->schedule([&](float) { frames.push_back(now); }, 1.0f, 3, 0.5f, "t");
  for (now = 1; now <= 400; ++now) director->tick();
  // At 60 ticks a second the delay ends on frame 30 and each repeat adds 60. Running on to 400
  // would reveal a fifth call.
  EXPECT_EQ(frames, (std::vector<int>{30, 90, 150, 210}));
  EXPECT_FALSE(n->isScheduled("t"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleOthers) {
  Node* n = Node::create();
  scene->addChild(n);
  int a = 0, b = 0;
  n->schedule(
      [&](float) {
        ++a;
        n->unschedule("a");
        n->schedule([&](float) { ++b; }, 0.0f, "b");
      },
      0.0f, "a");
  ticks(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);  // the new timer starts on the next frame
}

TEST_F(SchedulerTest, QueuedFunctionsRunOnTheEngineThreadInOrder) {
  std::vector<int> order;
  std::thread other([&] {
    for (int i = 0; i < 3; ++i) director->performInEngineThread([&order, i] { order.push_back(i); });
  });
  other.join();
  // join() proves that all three were queued, yet none may run before this thread ticks.
  EXPECT_TRUE(order.empty());
  ticks(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
