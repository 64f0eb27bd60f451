/*
 * Runs actions on nodes of the fixture's scene and checks the result after an exact number of
 * ticks. A tick is 1/60 s, so a duration becomes a tick count: 0.5 s is 30 ticks. The tests
 * advance time with the fixture, then read node state, the number of running actions or what
 * callbacks recorded. The easing curves are plain functions and are checked without a scene.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;

namespace {

class ActionTest : public CoreFixture {
 protected:
  Node* addNode() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
};

TEST_F(ActionTest, IntervalActionsEndOnTheirLastFixedTick) {
  Node* n = addNode();
  n->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
  ticks(30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  ticks(29);
  // 59 of the 60 ticks are done, so the action must still run; the next tick both lands on exactly
  // 60 and removes the action.
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  ticks(1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 60);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCallsBackInOrderAfterItsDelays) {
  Node* n = addNode();
  std::vector<std::pair<int, int>> calls;
  int now = 0;
  n->runAction(Sequence::create({CallFunc::create([&] {
                                   calls.push_back({1, now});
                                 }),
                                 DelayTime::create(0.5f), CallFunc::create([&] {
                                   calls.push_back({2, now});
                                 }),
                                 CallFunc::create([&] {
                                   calls.push_back({3, now});
                                 }),
                                 DelayTime::create(0.25f), CallFunc::create([&] {
                                   calls.push_back({4, now});
                                 })}));
  // The callbacks read now by reference, so it must hold the number of the tick being run. The
  // instant first callback uses up no time: 0.5 s still ends on tick 30, where callbacks 2 and 3
  // both run, and 0.25 s more ends on tick 45.
  for (now = 1; now <= 60; ++now) director->tick();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (std::pair<int, int>{1, 1}));
  EXPECT_EQ(calls[1], (std::pair<int, int>{2, 30}));
  EXPECT_EQ(calls[2], (std::pair<int, int>{3, 30}));
  EXPECT_EQ(calls[3], (std::pair<int, int>{4, 45}));
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNode) {
  Node* n = addNode();
  bool after = false;
  n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([n] { n->removeFromParent(); }),
                                 CallFunc::create([&] { after = true; })}));
  // 0.1 s is 6 ticks; the 4 ticks after that would run the last callback if the sequence went on.
  ticks(10);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_FALSE(after);  // removal with clean-up stops the rest of the sequence
}

TEST_F(ActionTest, RemoveSelfEndsASequenceAndFreesTheNode) {
  Node* n = addNode();
  n->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
  ticks(5);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
  Node* n = addNode();
  Action* a = n->runAction(DelayTime::create(1.0f));
  a->setTag(1001);
  n->runAction(DelayTime::create(1.0f))->setTag(7);
  EXPECT_EQ(n->getActionByTag(1001), a);
  n->stopActionByTag(1001);
  EXPECT_EQ(n->getActionByTag(1001), nullptr);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnRepeatAndRepeatForever) {
  Node* n = addNode();
  n->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(30, 0)), ScaleTo::create(1.0f, 2.0f)}));
  Node* r = addNode();
  int count = 0;
  r->runAction(
      Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}), 3));
  Node* f = addNode();
  f->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
  // One second covers all three nodes. The move ends on tick 30 and must keep its place while the
  // scaling goes on, three rounds of 0.1 s are over after 18 ticks and no fourth may start, and
  // two turns of 90 degrees make 180.
  ticks(60);
  EXPECT_FLOAT_EQ(n->getPositionX(), 30);
  EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(f->getRotation(), 180, 1e-2);
  EXPECT_EQ(f->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, FadeAndBlinkRestore) {
  Node* n = addNode();
  n->runAction(Sequence::create({FadeOut::create(0.5f), FadeTo::create(0.5f, 128)}));
  ticks(30);
  EXPECT_EQ(n->getOpacity(), 0);
  ticks(30);
  EXPECT_EQ(n->getOpacity(), 128);
  n->runAction(Blink::create(1.0f, 4));
  // Four blinks in 60 ticks give 15 ticks each, and tick 5 falls in the hidden part of the first.
  // The next 60 ticks pass the end, where the node must be left shown.
  ticks(5);
  EXPECT_FALSE(n->isVisible());
  ticks(60);
  EXPECT_TRUE(n->isVisible());
}

struct EaseCase {
  const char* name;
  // A plain function pointer: curves with a second parameter go through lambdas that capture
  // nothing, since only those convert to it.
  float (*fn)(float);
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  const EaseCase cases[] = {
      {"sineIn", easing::sineIn},
      {"sineOut", easing::sineOut},
      {"sineInOut", easing::sineInOut},
      {"backIn", easing::backIn},
      {"backOut", easing::backOut},
      {"backInOut", easing::backInOut},
      {"bounceIn", easing::bounceIn},
      {"bounceOut", easing::bounceOut},
      {"bounceInOut", easing::bounceInOut},
      {"exponentialIn", easing::exponentialIn},
      {"exponentialOut", easing::exponentialOut},
      {"exponentialInOut", easing::exponentialInOut},
      {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }},
      {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }},
      {"inOut", [](float t) { return easing::inOut(t, 2.0f); }},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.fn(0.0f), 0.0f, 2e-3) << c.name;
    EXPECT_NEAR(c.fn(1.0f), 1.0f, 2e-3) << c.name;
  }
  EXPECT_LT(easing::backIn(0.2f), 0.0f);  // back curves overshoot
  EXPECT_NEAR(easing::in(0.5f, 2.0f), 0.25f, 1e-6);
}

TEST_F(ActionTest, EaseWrapsTheInnerAction) {
  Node* n = addNode();
  n->runAction(EaseIn::create(MoveTo::create(1.0f, Vec2(100, 0)), 2.0f));
  ticks(30);
  // Rate 2 squares the time, so half the time gives 0.5 * 0.5 = 0.25 of the way to 100.
  EXPECT_NEAR(n->getPositionX(), 25, 0.5);
  ticks(30);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

}  // namespace
