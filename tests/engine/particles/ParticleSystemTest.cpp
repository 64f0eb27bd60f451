// Particle systems: loading emitter plists, emission and life over fixed ticks, motion modes,
// position types, the end of emission, and drawing through the renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Gives each test a new director with a running scene, ticked once beforehand, so a test's own
// tick count starts when it adds a system. Log lines gather in `logs`, for checking and for
// failure messages.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
    director = Director::getInstance();
    view = View::createWithFrameSize(Size(750, 1334));
    director->setView(view);
    scene = Scene::create();
    director->runWithScene(scene);
    director->tick();
    sink = addLogSink([this](LogLevel, const std::string& module, const std::string& message) {
      logs += module + ": " + message + "\n";
    });
  }
  // The sink captures this fixture, so it is removed first: nothing logged by the later steps can
  // reach `logs`.
  void TearDown() override {
    removeLogSink(sink);
    Director::destroyInstance();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
    FileUtils::destroyInstance();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }
  // A steady emitter without randomness: one particle every 0.1 s, living 10 s.
  static ParticleEmitterConfig steady() {
    ParticleEmitterConfig c;
    // Equals rate times life, 10 * 10, so the cap does not hold back emission while a test keeps
    // these values.
    c.totalParticles = 100;
    c.emissionRate = 10;
    c.life = 10;
    return c;
  }
  // Adds a system for `c` to the scene and returns it.
  ParticleSystem* addSystem(const ParticleEmitterConfig& c, Node* parent = nullptr) {
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    (parent ? parent : scene)->addChild(system);
    return system;
  }

  Director* director = nullptr;
  View* view = nullptr;
  Scene* scene = nullptr;
  std::string logs;
  int sink = 0;
};

TEST_F(ParticleTest, LoadsEveryValueOfAGoodFile) {
  ParticleEmitterConfig c;
  ASSERT_TRUE(loadParticleEmitterConfig("good.plist", c)) << logs;
  EXPECT_EQ(c.mode, ParticleEmitterConfig::Mode::Radial);
  EXPECT_EQ(c.totalParticles, 40);
  EXPECT_FLOAT_EQ(c.emissionRate, 20);
  EXPECT_FLOAT_EQ(c.duration, -1);
  EXPECT_FLOAT_EQ(c.life, 0.5f);
  EXPECT_FLOAT_EQ(c.startSize, 12);
  EXPECT_FLOAT_EQ(c.endSize, 4);
  EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
  EXPECT_FLOAT_EQ(c.endColor.a, 0);  // default
  EXPECT_FLOAT_EQ(c.angle, 45);
  EXPECT_EQ(c.positionVariance, Vec2(3, 4));
  EXPECT_FLOAT_EQ(c.startRadius, 30);
  EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
  EXPECT_TRUE(c.additive);
  // The texture comes back as a path under the resource root set in SetUp.
  EXPECT_EQ(c.textureFile, std::string(THREEBOARDS_TEST_DATA) + "/dot.png");

  ParticleSystem* system = ParticleSystem::create("good.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->getTexture(), nullptr);
  EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, BrokenFilesAreLoggedWithTheirNameAndGiveNoSystem) {
  struct Case {
    // Text the log must hold besides the file name. In the first two cases it is the file name, so
    // those check nothing more.
    const char* file;
    const char* logged;
  } cases[] = {
      {"truncated.plist", "truncated.plist"},
      {"missing.plist", "missing.plist"},
      {"wrongkind.plist", "'life' is not a number"},
      {"badmode.plist", "'emitterMode' must be 0 or 1"},
      // Counts that would not fit an int, or would ask for gigabytes of particles.
      {"outofrange.plist", "'totalParticles' is not a whole number in range"},
      {"toomany.plist", "'totalParticles' must be from 0 to 10000"},
      {"nanlife.plist", "<real> is not a finite number"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that an earlier message cannot satisfy this one.
    logs.clear();
    EXPECT_EQ(ParticleSystem::create(c.file), nullptr) << c.file;
    EXPECT_NE(logs.find(c.logged), std::string::npos) << c.file << " logged:\n" << logs;
    EXPECT_NE(logs.find(c.file), std::string::npos) << c.file << " logged:\n" << logs;
  }
}

TEST_F(ParticleTest, MissingTextureIsLoggedAndTheSystemRunsWithoutDrawing) {
  ParticleSystem* system = ParticleSystem::create("notexture.plist");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(logs.find("notexture.plist"), std::string::npos) << logs;
  EXPECT_NE(logs.find("gone.png"), std::string::npos) << logs;
  EXPECT_EQ(system->getTexture(), nullptr);
  scene->addChild(system);
  ticks(60);
  // The missing texture stops drawing only; particles are still emitted.
  EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleTest, EmptySystemsEmitNothing) {
  // Never added to the scene: only the rate worked out from its defaults is of interest.
  ParticleSystem* defaults = ParticleSystem::create("empty.plist");
  ASSERT_NE(defaults, nullptr);
  EXPECT_FLOAT_EQ(defaults->getEmissionRate(), 100);  // totalParticles / life
  ParticleEmitterConfig none = steady();
  none.totalParticles = 0;
  ParticleSystem* empty = addSystem(none);
  ticks(30);
  EXPECT_EQ(empty->getParticleCount(), 0u);
  // Having nothing to emit does not count as having ended.
  EXPECT_TRUE(empty->isActive());
}

TEST_F(ParticleTest, EmitsRateTimesTimeUpToTheTotal) {
  ParticleSystem* system = addSystem(steady());
  ticks(60);
  // One second at 10 a second gives 10, and the next half second 5 more. With a life of 10 s none
  // has died yet.
  EXPECT_EQ(system->getParticleCount(), 10u);
  ticks(30);
  EXPECT_EQ(system->getParticleCount(), 15u);

  ParticleEmitterConfig capped = steady();
  // One particle per tick, so the cap of 5 is reached on the fifth tick. A life of 0.5 s is 30
  // ticks, so the 60-tick run also passes through deaths and their replacements.
  capped.emissionRate = 60;
  capped.totalParticles = 5;
  capped.life = 0.5f;
  ParticleSystem* full = addSystem(capped);
  for (int t = 0; t < 60; ++t) {
    ticks(1);
    if (t >= 5) {
      ASSERT_EQ(full->getParticleCount(), 5u) << "tick " << t;  // dead ones are replaced at once
    }
  }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife) {
  ParticleEmitterConfig c = steady();
  c.emissionRate = 20;  // one every 3 ticks
  c.life = 0.24f;       // 14.4 ticks
  ParticleSystem* system = addSystem(c);
  for (int t = 0; t < 60; ++t) {
    ticks(1);
    // Skips the filling phase. After it, births 3 ticks apart and a life of 14.4 ticks leave ages
    // such as 0, 3, 6, 9, 12 or 2, 5, 8, 11, 14 alive: five on every tick.
    if (t >= 20) {
      ASSERT_EQ(system->getParticleCount(), 5u) << "tick " << t;
    }
  }
}

TEST_F(ParticleTest, DurationEndsEmissionAndAutoRemoveDropsTheFinishedSystem) {
  ParticleEmitterConfig c = steady();
  c.duration = 0.55f;
  c.life = 0.3f;
  Node* holder = Node::create();
  scene->addChild(holder);
  ParticleSystem* kept = addSystem(c, holder);
  ParticleSystem* removed = addSystem(c, holder);
  // Keeps the system alive after the scene drops it, so its parent can still be read.
  RefPtr<ParticleSystem> watch(removed);
  removed->setAutoRemoveOnFinish(true);

  ticks(34);  // 0.567 s
  EXPECT_FALSE(kept->isActive());
  EXPECT_EQ(kept->getParticleCount(), 3u);  // born at 0.3, 0.4, 0.5 s
  // Now at 0.9 s; the last particle, born at 0.5 s, ended at 0.8 s, so both systems have finished
  // and only auto-removal tells them apart.
  ticks(20);
  EXPECT_TRUE(kept->isFinished());
  EXPECT_EQ(kept->getParent(), holder);
  EXPECT_EQ(watch->getParent(), nullptr);
  EXPECT_EQ(holder->getChildrenCount(), 1u);

  kept->resetSystem();
  EXPECT_TRUE(kept->isActive());
  // 0.2 s at 10 a second gives two particles, so the reset restarted emission as well as the
  // duration.
  ticks(12);
  EXPECT_EQ(kept->getParticleCount(), 2u);
}

TEST_F(ParticleTest, StopSystemLetsLiveParticlesFinish) {
  ParticleSystem* system = addSystem(steady());
  ticks(30);
  system->stopSystem();
  ticks(30);
  EXPECT_FALSE(system->isActive());
  // The five from the first half second have most of their 10 s left, and the stop added none.
  EXPECT_EQ(system->getParticleCount(), 5u);
  // Lowering the total below the live count drops the surplus at once, without a tick.
  system->setTotalParticles(2);
  EXPECT_EQ(system->getParticleCount(), 2u);
}

TEST_F(ParticleTest, ARemovedSystemRunsAgainWhenAddedBack) {
  // Holds the system while it is out of the tree; the removal could otherwise free it.
  RefPtr<ParticleSystem> system(addSystem(steady()));
  system->removeFromParentAndCleanup(true);
  // Detached from the scene, the system gets no updates, so it emits nothing.
  ticks(30);
  EXPECT_EQ(system->getParticleCount(), 0u);
  scene->addChild(system.get());
  ticks(30);
  // Half a second's worth, which shows that the clean-up did not end its updates for good.
  EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleTest, GravityAndRadialModesMoveParticles) {
  ParticleEmitterConfig gravity;
  gravity.totalParticles = 1;
  gravity.emissionRate = 60;
  gravity.speed = 100;
  gravity.angle = 0;
  gravity.gravity = Vec2(0, -100);
  ParticleEmitterConfig radial;
  radial.mode = ParticleEmitterConfig::Mode::Radial;
  radial.totalParticles = 1;
  radial.emissionRate = 60;
  radial.angle = 0;
  radial.startRadius = 100;
  radial.endRadius = 0;
  radial.rotatePerSecond = 90;
  struct Case {
    const char* name;
    ParticleEmitterConfig config;
    Vec2 after;  // 0.5 s after birth
    float tolerance;
  } cases[] = {
      {"gravity", gravity, Vec2(50, -12.5f), 0.6f},
      {"radial", radial, Vec2(35.36f, 35.36f), 0.2f},  // radius 50 at 45 degrees
  };
  for (const Case& c : cases) {
    ParticleSystem* system = addSystem(c.config);
    // The first tick gives birth to the particle; the 30 after it make up the 0.5 s.
    ticks(1);
    ASSERT_EQ(system->getParticleCount(), 1u) << c.name;
    ticks(30);
    Vec2 p = system->getParticlePosition(0);
    EXPECT_NEAR(p.x, c.after.x, c.tolerance) << c.name;
    EXPECT_NEAR(p.y, c.after.y, c.tolerance) << c.name;
  }
}

TEST_F(ParticleTest, SizeAndColourMoveFromStartToEndOverLife) {
  ParticleEmitterConfig c;
  // A single particle keeps index 0 on the same one throughout.
  c.totalParticles = 1;
  c.emissionRate = 60;
  c.life = 1;
  c.startSize = 10;
  c.endSize = 30;
  c.startColor = Color4F(1, 0, 0, 1);
  c.endColor = Color4F(0, 0, 1, 0);
  ParticleSystem* system = addSystem(c);
  // One tick for the birth and 30 for half of the one-second life, so every value sits midway:
  // size (10 + 30) / 2 = 20, and red, blue and alpha at 0.5.
  ticks(31);
  ASSERT_EQ(system->getParticleCount(), 1u);
  EXPECT_NEAR(system->getParticleSize(0), 20, 0.01);
  EXPECT_NEAR(system->getParticleColor(0).r, 0.5, 0.01);
  EXPECT_NEAR(system->getParticleColor(0).b, 0.5, 0.01);
  EXPECT_NEAR(system->getParticleColor(0).a, 0.5, 0.01);
}

TEST_F(ParticleTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
  struct Case {
    ParticleSystem::PositionType type;
    bool moveParent;
    // Free particles stay put in the world, so moving the system or its parent by 100 leaves them
    // at -100. Relative ones stay in the parent's space: they lag behind a moved system but travel
    // with a moved parent. Grouped ones go wherever the system goes.
    Vec2 local;  // the particle in the system's space after the move
  } cases[] = {
      {ParticleSystem::PositionType::Free, false, Vec2(-100, 0)},
      {ParticleSystem::PositionType::Free, true, Vec2(-100, 0)},
      {ParticleSystem::PositionType::Relative, false, Vec2(-100, 0)},
      {ParticleSystem::PositionType::Relative, true, Vec2(0, 0)},
      {ParticleSystem::PositionType::Grouped, false, Vec2(0, 0)},
  };
  ParticleEmitterConfig c = steady();
  c.totalParticles = 1;
  for (const Case& k : cases) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    scene->addChild(parent);
    ParticleSystem* system = addSystem(c, parent);
    system->setPositionType(k.type);
    // 0.1 s, just enough for the single particle to be born.
    ticks(6);
    ASSERT_EQ(system->getParticleCount(), 1u);
    Node* moved = k.moveParent ? parent : static_cast<Node*>(system);
    moved->setPosition(moved->getPosition() + Vec2(100, 0));
    // Read with no tick after the move, so the difference comes from the change of space and not
    // from particle motion.
    Vec2 p = system->getParticlePosition(0);
    EXPECT_NEAR(p.x, k.local.x, 1e-3) << int(k.type) << " parent " << k.moveParent;
    EXPECT_NEAR(p.y, k.local.y, 1e-3) << int(k.type) << " parent " << k.moveParent;
  }
}

TEST_F(ParticleTest, DrawsEveryParticleInOneBatch) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    // Lives in an inner block so that it is destroyed before the SDL renderer it draws with.
    Renderer renderer(sdl);
    AffineTransform flip;  // design y up, pixels y down
    flip.d = -1;
    // Pixel y becomes 64 - y, so the design's bottom edge lands on the surface's bottom edge.
    flip.ty = 64;
    renderer.setDesignToPixel(flip);

    ParticleEmitterConfig c = steady();
    c.textureFile = std::string(THREEBOARDS_TEST_DATA) + "/dot.png";
    c.startSize = c.endSize = 8;
    c.startColor = c.endColor = Color4F(1, 0, 0, 1);
    c.speed = 200;
    c.angle = 0;
    ParticleSystem* system = addSystem(c);
    system->setPosition(8, 32);
    ticks(12);  // two particles: 20 points apart along x
    ASSERT_EQ(system->getParticleCount(), 2u);

    renderer.clear(Color4B(0, 0, 0, 255));
    renderer.resetStats();
    // Visited directly, without a director frame, so the draw count covers this system alone.
    system->visit(&renderer, AffineTransform::IDENTITY);
    // Batched drawing must be handed over before the calls are counted and the pixels read.
    renderer.flush();
    EXPECT_EQ(renderer.getDrawCalls(), 1);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(renderer.readPixels(0, 0, 64, 64, rgba));
    // Rows run from the top, so design row 32 is pixel row 31. Each pixel takes four bytes, with
    // red first.
    auto red = [&](int x, int y) { return rgba[size_t((63 - y) * 64 + x) * 4]; };
    Vec2 first = system->getParticlePosition(0) + system->getPosition();
    Vec2 second = system->getParticlePosition(1) + system->getPosition();
    EXPECT_GT(red(int(first.x), int(first.y)), 200);
    EXPECT_GT(red(int(second.x), int(second.y)), 200);
    // Squares 8 wide reach 4 points from centres 20 apart, which leaves the midpoint 6 points
    // clear of both.
    EXPECT_LT(red(int((first.x + second.x) / 2), 32), 20);  // the gap between them
  }
  // The renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  SDL_Quit();
}

}  // namespace
