// A running scene on a 750 x 1334 view, driven tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignView.h"
#include "engine/engine.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    view = setDesignView(director);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    // One tick is spent here, so a test counts its own ticks from a scene that is already running.
    director->tick();
    sinkId =
        engine::addLogSink([this](engine::LogLevel level, const std::string& module, const std::string& msg) {
          if (module == "assert") asserts.push_back(msg);
        });
  }
  void TearDown() override {
    // The sink captures this fixture and must be gone before the fixture is; what is logged while
    // the director is destroyed is therefore not collected.
    engine::removeLogSink(sinkId);
    engine::Director::destroyInstance();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }

  engine::Director* director = nullptr;
  engine::View* view = nullptr;
  engine::Scene* scene = nullptr;
  std::vector<std::string> asserts;
  int sinkId = 0;
};
