// A running scene on a 750 x 1334 view, touches fed through the view in design points, pictures
// made in memory and registered as sprite-sheet frames, and the log lines of the "ui" module.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignView.h"
#include "LabelFonts.h"
#include "engine/engine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UI.h"

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    view = setDesignView(director);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->tick();
    useLabelFonts();
    sinkId = engine::addLogSink([this](engine::LogLevel, const std::string& module, const std::string& msg) {
      if (module == "ui") uiLog.push_back(msg);
    });
  }
  void TearDown() override {
    engine::removeLogSink(sinkId);
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }

  // Touch phases at design points (the view's frame is the design area, y down).
  void touchBegin(float x, float y, int id = 0) {
    view->handleTouchesBegin({id}, {engine::Vec2(x, 1334 - y)});
  }
  void touchMove(float x, float y, int id = 0) { view->handleTouchesMove({id}, {engine::Vec2(x, 1334 - y)}); }
  void touchEnd(float x, float y, int id = 0) { view->handleTouchesEnd({id}, {engine::Vec2(x, 1334 - y)}); }
  void tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
  }

  // A plain-coloured picture of w x h pixels, cached as the frame `name`.
  static void addFrame(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4, 255);
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(rgba.data(), w, h);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            name);
  }

  bool logged(const std::string& fragment) const {
    for (const auto& line : uiLog)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  engine::Director* director = nullptr;
  engine::View* view = nullptr;
  engine::Scene* scene = nullptr;
  std::vector<std::string> uiLog;
  int sinkId = 0;
};
