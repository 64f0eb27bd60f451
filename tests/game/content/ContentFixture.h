// The built content tree behind the game's search paths, a running director for textures, and the
// warnings and errors that loading logs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AchievementData.h"
#include "GameTestSetup.h"
#include "ShopData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/engine.h"
#include "engine/render/BMFont.h"
#include "engine/render/SpriteFrameCache.h"

// Ties each test to a fresh set of engine singletons: SetUp rebuilds FileUtils before any content
// is read, and TearDown drops the caches that loading filled, so no test sees another's tables or
// sheets.
class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_RES_ROOT);
    engine::FileUtils::getInstance()->addSearchPath("res");
    director = engine::Director::getInstance();
    view = setDesignView(director);
    director->runWithScene(engine::Scene::create());
    director->tick();
    // Added last, so problems holds what the test body causes and nothing from starting the
    // director. Messages of other levels are dropped.
    sinkId =
        engine::addLogSink([this](engine::LogLevel level, const std::string& module, const std::string& msg) {
          if (level == engine::LogLevel::Warn || level == engine::LogLevel::Error)
            problems.push_back(module + ": " + msg);
        });
  }
  void TearDown() override {
    // The sink captures this, so it has to go before the fixture does; taking it out first also
    // keeps messages from the teardown below out of problems.
    engine::removeLogSink(sinkId);
    AchievementData::purge();
    ShopData::purge();
    engine::ArmatureDataManager::destroyInstance();
    engine::BMFont::clearCache();
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::FileUtils::destroyInstance();
  }

  engine::Director* director = nullptr;
  engine::View* view = nullptr;
  std::vector<std::string> problems;  // warnings and errors logged while loading
  int sinkId = 0;
};
