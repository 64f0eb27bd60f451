// The input gate: a watcher sees live input in design points and may hold it back; input fed back
// from a recording passes unseen and is tracked apart from live fingers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/InputGate.h"

using engine::EventTouch;
using engine::InputRecord;
using engine::Vec2;

class InputGateTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    auto note = [this](const char* phase) {
      return [this, phase](const std::vector<engine::Touch*>& touches, engine::Event*) {
        for (engine::Touch* t : touches) reached.push_back(std::string(phase) + std::to_string(t->getId()));
      };
    };
    listener->onTouchesBegan = note("began");
    listener->onTouchesMoved = note("moved");
    listener->onTouchesEnded = note("ended");
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { reached.push_back("key"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    engine::setInputWatcher([this](const InputRecord& input) {
      watched.push_back(input);
      return admit;
    });
  }
  void TearDown() override {
    engine::setInputWatcher({});
    CoreFixture::TearDown();
  }
  void touch(EventTouch::Phase phase, int id, const Vec2& point) {
    view->handleTouchesAt(phase, {id}, {point});
  }
  void releaseBack() {
    engine::EventKeyboard key(engine::KeyCode::Back, false);
    director->getEventDispatcher()->dispatchEvent(&key);
  }

  bool admit = true;
  std::vector<InputRecord> watched;
  std::vector<std::string> reached;
};

TEST_F(InputGateTest, TheWatcherSeesLiveInputInDesignPointsAndMayHoldItBack) {
  // The view is 1:1 with the design area: frame pixel (100, 1034) is design point (100, 300).
  view->handleTouchesBegin({0}, {Vec2(100, 1034)});
  view->handleTouchesEnd({0}, {Vec2(100, 1034)});
  releaseBack();
  ASSERT_EQ(watched.size(), 3u);
  EXPECT_EQ(watched[0].kind, InputRecord::Kind::TouchBegan);
  EXPECT_EQ(watched[0].point, Vec2(100, 300));
  EXPECT_EQ(watched[2].kind, InputRecord::Kind::KeyReleased);
  EXPECT_EQ(watched[2].code, static_cast<int>(engine::KeyCode::Back));
  EXPECT_EQ(reached, (std::vector<std::string>{"began0", "ended0", "key"}));

  admit = false;
  watched.clear();
  reached.clear();
  touch(EventTouch::Phase::Began, 1, Vec2(5, 5));
  touch(EventTouch::Phase::Ended, 1, Vec2(5, 5));
  releaseBack();
  EXPECT_TRUE(reached.empty());
  // A finger held back as it went down is still seen lifting (a replay's skip button reads it).
  ASSERT_EQ(watched.size(), 3u);
  EXPECT_EQ(watched[1].kind, InputRecord::Kind::TouchEnded);
}

// Regression: a live finger lifting with the id of a replayed one ended the replayed drag.
TEST_F(InputGateTest, FedBackTouchesPassUnseenAndLiveFingersDoNotEndThem) {
  admit = false;
  {
    engine::FedBackInput fedBack;
    touch(EventTouch::Phase::Began, 0, Vec2(10, 10));
  }
  touch(EventTouch::Phase::Began, 0, Vec2(50, 50));
  touch(EventTouch::Phase::Ended, 0, Vec2(50, 50));
  {
    engine::FedBackInput fedBack;
    touch(EventTouch::Phase::Moved, 0, Vec2(20, 20));
    touch(EventTouch::Phase::Ended, 0, Vec2(30, 30));
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"began0", "moved0", "ended0"}));
  EXPECT_EQ(watched.size(), 2u) << "only the live finger is shown to the watcher";
}

TEST_F(InputGateTest, QueuedFunctionsRunBeforeTheTickProper) {
  std::vector<bool> inTick;
  director->performInEngineThread([&] { inTick.push_back(director->isInTick()); });
  director->getScheduler()->scheduleUpdate(this, 0, false,
                                           [&](float) { inTick.push_back(director->isInTick()); });
  director->tick();
  director->getScheduler()->unscheduleUpdate(this);
  EXPECT_EQ(inTick, (std::vector<bool>{false, true}));
  EXPECT_FALSE(director->isInTick());
}
