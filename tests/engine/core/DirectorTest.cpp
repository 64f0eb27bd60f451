/*
 * Drives the director by whole ticks or by mainLoop with chosen frame times, and checks when scene
 * switches, ticks and the end of the run take effect. mainLoop gets the seconds that have passed
 * and runs as many 1/60 s ticks as are due, perhaps none. A scene asked for in a callback runs
 * from the next tick, whereas end() takes hold before the same mainLoop call returns. The view's
 * mapping is tested last, without the fixture.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;

namespace {

class DirectorTest : public CoreFixture {};

TEST_F(DirectorTest, SceneSwitchTakesEffectBetweenFrames) {
  Scene* next = Scene::create();
  // Starts as true so that the test also fails if the callback is not run at all.
  bool switchedDuringCallback = true;
  scene->runAction(CallFunc::create([&] {
    director->replaceScene(next);
    switchedDuringCallback = director->getRunningScene() != scene;
  }));
  ticks(1);
  EXPECT_FALSE(switchedDuringCallback);
  EXPECT_EQ(director->getRunningScene(), scene);
  ticks(1);
  EXPECT_EQ(director->getRunningScene(), next);
  EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, ReplacingTheSceneFromAnActionOfANodeInIt) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(Sequence::create({DelayTime::create(0.1f),
                                 CallFunc::create([&] { director->replaceScene(Scene::create()); }),
                                 MoveBy::create(1.0f, Vec2(10, 0))}));
  // The callback comes after 6 ticks, with the move still ahead of it in the sequence, so the old
  // scene goes while one of its nodes has an unfinished action.
  ticks(20);
  EXPECT_NE(director->getRunningScene(), scene);
}

TEST_F(DirectorTest, SceneReplacedHookRunsOnceTheOldSceneIsFreed) {
  // A node of the old scene that only its autoreleased owner keeps: freed by the end of the switch tick.
  struct Watched : Node {
    bool* freed = nullptr;
    ~Watched() override { *freed = true; }
  };
  bool freed = false;
  auto* watched = new Watched();
  watched->freed = &freed;
  // The reference from new is handed to the autorelease pool and addChild takes its own, so the
  // node dies only when both the pool and the old scene have let go.
  watched->autorelease();
  scene->addChild(watched);
  int calls = 0;
  bool freedWhenCalled = false;
  director->setSceneReplacedHook([&] {
    ++calls;
    freedWhenCalled = freed;
  });
  ticks(2);
  EXPECT_EQ(calls, 0);
  director->replaceScene(Scene::create());
  ticks(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(freedWhenCalled);
  // The hook refers to locals of this test, so it is taken out before they go and before the
  // fixture destroys the director.
  director->setSceneReplacedHook(nullptr);
}

struct RefreshCase {
  double hz;
  int seconds;
};

TEST_F(DirectorTest, FixedTickPlaysAtTheSameSpeedOnAnyRefreshRate) {
  for (RefreshCase c : {RefreshCase{60, 2}, RefreshCase{120, 2}, RefreshCase{144, 2}, RefreshCase{30, 2}}) {
    unsigned long before = director->getTotalFrames();
    // At 144 Hz, 288 frames must give about 120 ticks, so many frames run none; at 30 Hz, 60
    // frames must give two each. The cases share one director, so a remainder can carry over,
    // hence the tolerance of one tick.
    for (int frame = 0; frame < static_cast<int>(c.hz * c.seconds); ++frame) director->mainLoop(1.0 / c.hz);
    long ticksRun = static_cast<long>(director->getTotalFrames() - before);
    EXPECT_NEAR(ticksRun, 60 * c.seconds, 1) << c.hz << " Hz";
  }
}

TEST_F(DirectorTest, StoppedAnimationRunsNothing) {
  int calls = 0;
  scene->schedule([&](float) { ++calls; }, 0.0f, "count");
  director->stopAnimation();
  for (int i = 0; i < 10; ++i) director->mainLoop(1.0 / 60);
  EXPECT_EQ(calls, 0);
  director->startAnimation();
  for (int i = 0; i < 10; ++i) director->mainLoop(1.0 / 60);
  // Exactly 10: the time that passed while stopped is not made up afterwards.
  EXPECT_EQ(calls, 10);
}

// The desktop runner sleeps this long between frames: until the next tick, never past it.
TEST_F(DirectorTest, TheNextTickIsDueWhenItsTimeHasCome) {
  director->mainLoop(1.0 / 60);
  EXPECT_NEAR(director->secondsUntilNextTick(), 1.0 / 60, 1e-5);
  // 10 ms is less than a tick of about 16.7 ms, so nothing runs and about 6.7 ms remain; the next
  // call supplies just that.
  director->mainLoop(0.010);
  EXPECT_NEAR(director->secondsUntilNextTick(), 1.0 / 60 - 0.010, 1e-5);
  director->mainLoop(1.0 / 60 - 0.010);
  EXPECT_NEAR(director->secondsUntilNextTick(), 1.0 / 60, 1e-5)
      << "the tick ran and the next is a whole tick away";
  director->stopAnimation();
  EXPECT_LT(director->secondsUntilNextTick(), 0) << "nothing is due while stopped";
}

TEST_F(DirectorTest, EndLeavesAfterTheCurrentFrame) {
  bool exited = false;
  struct Watch : Node {
    bool* flag = nullptr;
    void onExit() override {
      Node::onExit();
      *flag = true;
    }
  };
  auto* w = new Watch();
  w->flag = &exited;
  scene->addChild(w);
  // The scene now holds the node, so the reference from new is given up and leaving the scene can
  // free it.
  w->release();
  scene->runAction(CallFunc::create([&] { director->end(); }));
  director->mainLoop(1.0 / 60);
  EXPECT_TRUE(director->isEnding());
  EXPECT_TRUE(exited);
  EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST(ViewTest, ShowAllKeepsTheAspectWithStripsOnTwoSides) {
  auto* view = View::createWithFrameSize(Size(1080, 1400));
  view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
  // The smaller of 1080 / 750 = 1.44 and 1400 / 1334 = 1.049 fits both ways. The width becomes
  // about 787 pixels, which leaves strips of about 146 on the left and right.
  float scale = 1400.0f / 1334.0f;
  EXPECT_FLOAT_EQ(view->getScaleX(), scale);
  EXPECT_FLOAT_EQ(view->getScaleY(), scale);
  EXPECT_NEAR(view->getViewPortRect().origin.x, (1080 - 750 * scale) / 2, 1e-3);
  EXPECT_NEAR(view->getViewPortRect().origin.y, 0, 1e-3);
  Vec2 centre = view->framePixelToDesign(Vec2(540, 700));
  EXPECT_NEAR(centre.x, 375, 1e-2);
  EXPECT_NEAR(centre.y, 667, 1e-2);
  // Design y grows upwards and frame y downwards, so the top of the design area is frame row 0.
  Vec2 back = view->designToFramePixel(Vec2(0, 1334));
  EXPECT_NEAR(back.y, 0, 1e-3);
  // No director ticks in this test, so the pool is emptied by hand.
  AutoreleasePool::getInstance().clear();
}

}  // namespace
