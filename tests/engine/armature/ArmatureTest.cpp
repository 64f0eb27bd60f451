// Armatures: loading armature files into the cache, bone trees with their pictures, and movements
// stepped tick by tick (keyframe tweens, loop and one-shot events, blend, speed, pause).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "CaseDirectory.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Movement indices of the fixture "hero.ExportJson".
constexpr int kWalk = 0;  // 20 frames, looping: body x 0 -> 40
// Wave runs one frame a tick once its blend is over. The 10-frame blend applies when play is
// called without a duration; passing 0 skips it, and the tests below use both ways.
constexpr int kWave = 1;  // 30 frames, blend 10: arm rotation eased, held, then linear; body x 100
// Speed 2 covers the 10 frames in 5 ticks, so events of this movement fall on multiples of 5.
constexpr int kJump = 2;  // 10 frames at speed 2: body y 50 -> 150

// Time moves here by explicit director ticks, never by waiting, so a test can name the exact pose
// and event for a given tick. At speed 1 one tick advances a movement by one frame.
class ArmatureTest : public ::testing::Test {
 protected:
  // The resource root must be set before the hero file is looked up, and the log sink is added
  // before the load so a failed load can print its reason. The tick here is spent before startTick
  // is taken, so no test counts it.
  void SetUp() override {
    FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
    director = Director::getInstance();
    director->setView(View::createWithFrameSize(Size(750, 1334)));
    scene = Scene::create();
    director->runWithScene(scene);
    director->tick();
    sink = addLogSink([this](LogLevel, const std::string& module, const std::string& message) {
      logs += module + ": " + message + "\n";
    });
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("hero.ExportJson")) << logs;
  }
  // The sink's lambda captures this fixture, so it is removed first, before the engine's
  // singletons are taken down. Destroying them gives the next test empty caches and a new
  // director.
  void TearDown() override {
    removeLogSink(sink);
    ArmatureDataManager::destroyInstance();
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
    FileUtils::destroyInstance();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }
  // A hero in the scene that records its movement events as "TYPE:movement@tick".
  Armature* addHero() {
    Armature* hero = Armature::create("hero");
    scene->addChild(hero);
    hero->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& id) {
          // Indexed by the enum's value, so the order must match MovementEventType: START 0,
          // COMPLETE 1, LOOP_COMPLETE 2.
          static const char* kNames[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
          events.push_back(std::string(kNames[int(type)]) + ":" + id + "@" + std::to_string(tickCount()));
        });
    // Event ticks are relative to this moment. A test that plays another movement later and wants
    // counts from 1 has to take startTick again.
    startTick = director->getTotalFrames();
    return hero;
  }
  // Ticks since play, counting the one in progress (the frame counter moves at the end of a tick).
  long tickCount() const { return long(director->getTotalFrames() - startTick) + 1; }

  Director* director = nullptr;
  Scene* scene = nullptr;
  // Collects the text of every level the sink is handed. It grows through the whole test, SetUp
  // included, so clear it before checking for one particular message.
  std::string logs;
  std::vector<std::string> events;
  unsigned long startTick = 0;
  int sink = 0;
};

TEST_F(ArmatureTest, BuildsTheBoneTreeWithItsPicturesInRestPose) {
  Armature* hero = Armature::create("hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->getBones().size(), 3u);
  Bone* body = hero->getBone("body");
  Bone* arm = hero->getBone("arm");
  Bone* head = hero->getBone("head");
  // Stops the test here if a bone is missing, since the lines below dereference the three
  // pointers.
  ASSERT_TRUE(body && arm && head);
  EXPECT_EQ(body->getParent(), hero);
  EXPECT_EQ(arm->getParent(), body);
  EXPECT_EQ(arm->getLocalZOrder(), -1);
  EXPECT_EQ(arm->getPosition(), Vec2(10, 20));
  EXPECT_EQ(body->getPosition(), Vec2(0, 50));

  // Frame and file pictures are both loaded; only the chosen display shows.
  ASSERT_NE(body->getDisplaySprite(0), nullptr);
  ASSERT_NE(body->getDisplaySprite(1), nullptr);
  EXPECT_TRUE(body->getDisplaySprite(0)->isVisible());
  EXPECT_FALSE(body->getDisplaySprite(1)->isVisible());
  EXPECT_EQ(body->getDisplaySprite(0)->getContentSize(), Size(8, 8));
  EXPECT_EQ(body->getDisplaySprite(1)->getContentSize(), Size(4, 4));
  EXPECT_EQ(arm->getDisplaySprite(0)->getPosition(), Vec2(0, -2));
  // Display index -1 means no picture is chosen: the head's picture is loaded and can be fetched,
  // but stays hidden.
  EXPECT_EQ(head->getDisplayIndex(), -1);
  EXPECT_FALSE(head->getDisplaySprite(0)->isVisible());

  EXPECT_EQ(hero->getAnimation()->getMovementCount(), 3);
  // The log has not been cleared since SetUp, so this demands silence from loading the file as
  // well as from building the armature.
  EXPECT_TRUE(logs.empty()) << logs;
}

// Parses each text directly, without a file or the cache. A rejected document must give null and a
// log line holding both the reason and the source name passed in.
TEST_F(ArmatureTest, BrokenDocumentsAreRejectedWithWhatIsWrong) {
  struct Case {
    const char* json;
    const char* logged;
  } cases[] = {
      {"{\"name\": \"x\",\n\"bones\": [\n{\"name\": \"a]\n}", "line 3: control character"},
      {"{\"name\": \"x\", \"bones\": [] ", "line 1: expected ',' or '}'"},
      {"[]", "not an object"},
      {"{\"bones\": []}", "'name' is missing"},
      {"{\"name\": \"x\"}", "'bones' is missing"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\", \"x\": \"1\"}]}", "'x' is not a number"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "unknown parent 'b'"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}",
       "listed before its parent"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "used twice"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\", \"displays\": [{\"frame\": \"f\", \"file\": "
       "\"g\"}]}]}",
       "exactly one of"},
      {"{\"name\": \"x\", \"bones\": [], \"animations\": [{\"name\": \"m\", \"bones\": {\"zz\": []}}]}",
       "unknown bone 'zz'"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\"}], \"animations\": [{\"name\": \"m\", \"duration\": 9,"
       " \"bones\": {\"a\": [{\"frame\": 5}, {\"frame\": 2}]}}]}",
       "out of order"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\"}], \"animations\": [{\"name\": \"m\", \"duration\": 4,"
       " \"bones\": {\"a\": [{\"frame\": 5}]}}]}",
       "outside 0..4"},
      {"{\"name\": \"x\", \"bones\": [{\"name\": \"a\"}], \"animations\": [{\"name\": \"m\", \"duration\": 4,"
       " \"bones\": {\"a\": [{\"frame\": 1, \"tween\": \"bounce\"}]}}]}",
       "unknown tween 'bounce'"},
      {"{\"name\": \"x\", \"frameRate\": 1e55, \"bones\": []}", "'frameRate' is out of range"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by an earlier case could satisfy the search below.
    logs.clear();
    EXPECT_EQ(parseArmatureData(c.json, "", "case.ExportJson"), nullptr) << c.json;
    EXPECT_NE(logs.find(c.logged), std::string::npos) << c.json << "\nlogged: " << logs;
    EXPECT_NE(logs.find("case.ExportJson"), std::string::npos) << logs;
  }
}

// Names are read as the engine reads all text: malformed UTF-8 becomes one U+FFFD per maximal bad
// subsequence, escapes become their UTF-8 form.
TEST_F(ArmatureTest, NamesAreWellFormedUtf8) {
  // E2 82 is a three-byte sequence cut short, so it becomes one replacement character. C0 cannot
  // start a sequence and AF cannot stand alone, so they become two. The escaped surrogates D83C
  // DFC0 combine to U+1F3C0, the same four bytes the last case holds unescaped.
  const struct {
    std::string json, name;
  } cases[] = {
      {"x\xE2\x82", "x\xEF\xBF\xBD"},
      {"\xC0\xAFy", "\xEF\xBF\xBD\xEF\xBF\xBDy"},
      {"\\u00e9\\ud83c\\udfc0", "\xC3\xA9\xF0\x9F\x8F\x80"},
      {"\xF0\x9F\x8F\x80", "\xF0\x9F\x8F\x80"},
  };
  for (const auto& c : cases) {
    const auto data =
        parseArmatureData("{\"name\": \"" + c.json + "\", \"bones\": []}", "", "case.ExportJson");
    ASSERT_NE(data, nullptr) << logs;
    EXPECT_EQ(data->name, c.name) << c.json;
  }
}

TEST_F(ArmatureTest, MissingOrBrokenFilesAddNothingToTheCache) {
  ArmatureDataManager* cache = ArmatureDataManager::getInstance();
  for (const char* file : {"absent.ExportJson", "broken.ExportJson"}) {
    logs.clear();
    EXPECT_FALSE(cache->addArmatureFileInfo(file));
    EXPECT_NE(logs.find(file), std::string::npos) << logs;
    EXPECT_FALSE(cache->isArmatureFileLoaded(file));
  }
  EXPECT_TRUE(cache->addArmatureFileInfo("hero.ExportJson"));  // already loaded: fine

  logs.clear();
  // An unknown name still yields an armature, one with no movements, and the log names what was
  // not found. Playing on it must leave it stopped.
  Armature* ghost = Armature::create("ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_NE(logs.find("ghost"), std::string::npos);
  EXPECT_EQ(ghost->getAnimation()->getMovementCount(), 0);
  ghost->getAnimation()->playWithIndex(0);  // logged, ignored
  EXPECT_FALSE(ghost->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, KeyframesTweenFrameByFrame) {
  Armature* hero = addHero();
  Bone* body = hero->getBone("body");
  Bone* arm = hero->getBone("arm");

  hero->getAnimation()->playWithIndex(kWalk);
  for (int frame = 0; frame < 20; ++frame) {
    // Checked before the tick: playing with no blend shows frame 0 at once, and n ticks later the
    // body is at 40 / 20 * n, for example 14 at frame 7.
    ASSERT_NEAR(body->getPositionX(), 2.0f * frame, 1e-3) << "walk frame " << frame;
    ticks(1);
  }

  // The 0 overrides wave's own 10-frame blend, so the first keyframe, with its switch to display
  // 1, applies immediately.
  hero->getAnimation()->playWithIndex(kWave, 0);
  EXPECT_EQ(body->getDisplayIndex(), 1);
  EXPECT_TRUE(body->getDisplaySprite(1)->isVisible());
  EXPECT_FALSE(body->getDisplaySprite(0)->isVisible());
  struct Step {
    int frame;
    // The eased rotation goes from 0 to 100 over frames 0 to 10: at frame 5 the time is 0.5,
    // squared 0.25, giving 25. From frame 20 to 30 it runs straight from -50 to 50, so frame 25
    // gives 0.
    float rotation, opacity;
  } steps[] = {
      {5, 25, 255},                  // ease-in: a quarter of the way at half time
      {10, 100, 255},                // held ("none") ...
      {19, 100, 255},                // ... until the next keyframe
      {20, -50, 0},   {25, 0, 128},  // linear; opacity rounds 127.5 up
      {30, 50, 255},
  };
  int at = 0;
  for (const Step& s : steps) {
    // Steps hold absolute frames while ticks are relative, so this runs the difference: from frame
    // 10 to 19 it is 9 ticks. The table must therefore stay in ascending order.
    ticks(s.frame - at);
    at = s.frame;
    EXPECT_NEAR(arm->getRotation(), s.rotation, 1e-2) << "wave frame " << s.frame;
    EXPECT_EQ(arm->getOpacity(), s.opacity) << "wave frame " << s.frame;
  }
  EXPECT_EQ(body->getPositionX(), 100);         // a single keyframe holds
  EXPECT_EQ(arm->getPosition(), Vec2(10, 20));  // untouched values keep the rest pose
}

// The product 9e76 is far beyond the largest float, about 3.4e38. The movement must neither lose
// its pose nor stop because of it.
TEST_F(ArmatureTest, AStepTooLongToCountHoldsTheFirstKeyframe) {
  // Frame rate and speed each fit a float, their product per tick does not.
  const std::string path = (freshCaseDirectory() / "fast.ExportJson").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the loader opens it.
  std::ofstream(path) << "{\"name\": \"fast\", \"frameRate\": 3e38, \"bones\": [{\"name\": \"a\"}],"
                         " \"animations\": [{\"name\": \"spin\", \"duration\": 10, \"loop\": true,"
                         " \"speed\": 3e38, \"bones\": {\"a\": [{\"frame\": 0, \"x\": 7}]}}]}";
  ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(path)) << logs;
  Armature* fast = Armature::create("fast");
  scene->addChild(fast);
  fast->getAnimation()->playWithIndex(0, 0, 1);
  ticks(3);
  EXPECT_EQ(fast->getBone("a")->getPositionX(), 7);
  EXPECT_TRUE(fast->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, OneShotAndLoopingMovementsReportTheirEvents) {
  Armature* hero = addHero();
  ArmatureAnimation* animation = hero->getAnimation();

  animation->playWithIndex(kJump);  // 10 frames at speed 2: 5 ticks
  // Three ticks more than the movement needs, to show that COMPLETE is reported once and nothing
  // follows it.
  ticks(8);
  EXPECT_EQ(events, (std::vector<std::string>{"START:jump@1", "COMPLETE:jump@5"}));
  EXPECT_TRUE(animation->isComplete());
  EXPECT_FALSE(animation->isPlaying());
  // A finished one-shot keeps its last frame instead of returning to the rest pose.
  EXPECT_EQ(hero->getBone("body")->getPositionY(), 150);

  struct Case {
    // For loop, -1 keeps the movement's own setting, 0 forces a single run and 1 forces looping.
    // Walk and jump are each also played against their own setting.
    int index, loop;
    std::vector<std::string> want;  // over 45 ticks
  } cases[] = {
      {kWalk, -1, {"START:walk@1", "LOOP_COMPLETE:walk@20", "LOOP_COMPLETE:walk@40"}},
      {kWalk, 0, {"START:walk@1", "COMPLETE:walk@20"}},
      {kJump,
       1,
       {"START:jump@1", "LOOP_COMPLETE:jump@5", "LOOP_COMPLETE:jump@10", "LOOP_COMPLETE:jump@15",
        "LOOP_COMPLETE:jump@20", "LOOP_COMPLETE:jump@25", "LOOP_COMPLETE:jump@30", "LOOP_COMPLETE:jump@35",
        "LOOP_COMPLETE:jump@40", "LOOP_COMPLETE:jump@45"}},
  };
  for (const Case& c : cases) {
    events.clear();
    // Restarts the count so each case's ticks begin at 1. In 45 ticks walk wraps at 20 and 40, and
    // jump nine times, every 5 ticks.
    startTick = director->getTotalFrames();
    animation->playWithIndex(c.index, -1, c.loop);
    ticks(45);
    EXPECT_EQ(events, c.want) << "movement " << c.index << " loop " << c.loop;
  }
}

TEST_F(ArmatureTest, PlayingBlendsFromTheCurrentPose) {
  Armature* hero = addHero();
  Bone* body = hero->getBone("body");
  ArmatureAnimation* animation = hero->getAnimation();
  animation->playWithIndex(kWalk);
  ticks(10);
  ASSERT_NEAR(body->getPositionX(), 20, 1e-3);

  animation->play("wave");  // its own blend: 10 frames towards x 100
  // Half of the 10-frame blend: from x 20 towards 100 gives 20 + 80 * 0.5 = 60.
  ticks(5);
  EXPECT_TRUE(animation->isBlending());
  EXPECT_NEAR(body->getPositionX(), 60, 1e-3);
  EXPECT_EQ(body->getDisplayIndex(), 0);  // the display changes when the blend ends
  ticks(5);
  EXPECT_FALSE(animation->isBlending());
  EXPECT_NEAR(body->getPositionX(), 100, 1e-3);
  EXPECT_EQ(body->getDisplayIndex(), 1);
  // Blend ticks do not advance the movement, which stands at its first frame when the blend ends.
  // Five ticks later the arm has the 25 degrees of wave frame 5.
  EXPECT_NEAR(animation->getCurrentFrame(), 0, 1e-3);
  ticks(5);
  EXPECT_NEAR(hero->getBone("arm")->getRotation(), 25, 1e-2);  // the movement runs after the blend
}

TEST_F(ArmatureTest, SpeedScalePauseAndResume) {
  Armature* hero = addHero();
  Bone* body = hero->getBone("body");
  ArmatureAnimation* animation = hero->getAnimation();
  animation->setSpeedScale(0.5f);
  animation->playWithIndex(kWalk);
  ticks(10);
  EXPECT_NEAR(body->getPositionX(), 10, 1e-3);  // frame 5
  animation->pause();
  ticks(10);
  EXPECT_TRUE(animation->isPaused());
  EXPECT_NEAR(body->getPositionX(), 10, 1e-3);
  animation->resume();
  // Two ticks at half speed are one frame, so x goes from 10 to 12. The ten paused ticks are not
  // caught up.
  ticks(2);
  EXPECT_NEAR(body->getPositionX(), 12, 1e-3);
  // Stopping freezes the current pose and keeps the movement's name, rather than resetting either.
  animation->stop();
  ticks(4);
  EXPECT_NEAR(body->getPositionX(), 12, 1e-3);
  EXPECT_EQ(animation->getCurrentMovementID(), "walk");

  // Taken out with cleanup and put back, the armature plays on.
  RefPtr<Armature> keep(hero);
  animation->setSpeedScale(1);
  animation->playWithIndex(kWalk);
  // The reference in keep holds the armature alive while it has no parent. Three ticks after it is
  // put back, at speed 1 again, it has reached frame 3, x 6.
  hero->removeFromParentAndCleanup(true);
  scene->addChild(hero);
  ticks(3);
  EXPECT_NEAR(body->getPositionX(), 6, 1e-3);
}

// The callback runs while the animation is reporting its own event, so it may replace the current
// movement or detach the armature in the middle of that work.
TEST_F(ArmatureTest, CallbacksMayPlayAgainOrRemoveTheArmature) {
  Armature* hero = addHero();
  // Replaces the recorder installed by addHero, so events stays empty in this test.
  hero->getAnimation()->setMovementEventCallFunc(
      [](Armature* a, MovementEventType type, const std::string& id) {
        if (type == MovementEventType::COMPLETE && id == "jump") a->getAnimation()->playWithIndex(kWalk, 0);
        if (type == MovementEventType::LOOP_COMPLETE) a->removeFromParent();
      });
  hero->getAnimation()->playWithIndex(kJump);
  // Jump completes in the fifth tick and the callback starts walk within it, without a blend, so
  // body y is back from 150 to 50 before the tick returns.
  ticks(5);
  EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "walk");
  EXPECT_NEAR(hero->getBone("body")->getPositionY(), 50, 1e-3);  // walk's first frame, shown at once
  // Walk wraps after 20 ticks and the callback removes the armature; the rest run without it. The
  // hero may be freed by then, so the check asks the scene and leaves the pointer alone.
  ticks(25);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Removing the file empties the cache of its data and sprite sheet, but an armature already built
// keeps what it needs to go on playing.
TEST_F(ArmatureTest, RemovingAFileDropsItsArmatureButNotTheLiveOnes) {
  Armature* hero = addHero();
  hero->getAnimation()->playWithIndex(kWalk);
  ArmatureDataManager* cache = ArmatureDataManager::getInstance();
  cache->removeArmatureFileInfo("hero.ExportJson");
  EXPECT_FALSE(cache->isArmatureFileLoaded("hero.ExportJson"));
  EXPECT_EQ(cache->getArmatureData("hero"), nullptr);
  EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("sheet.plist"));

  ticks(10);
  EXPECT_NEAR(hero->getBone("body")->getPositionX(), 20, 1e-3);
  logs.clear();
  // The name is unknown again, so a new armature comes out without bones and the log says which
  // one.
  EXPECT_TRUE(Armature::create("hero")->getBones().empty());
  EXPECT_NE(logs.find("hero"), std::string::npos);

  // A new cache instance has no record of earlier loads, so the same file must load in full again,
  // even with the first hero still in the scene.
  ArmatureDataManager::destroyInstance();
  EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("hero.ExportJson"));
  EXPECT_EQ(Armature::create("hero")->getBones().size(), 3u);
}

}  // namespace
