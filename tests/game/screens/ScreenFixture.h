// A game scene built as the launch builds it (the cover over it), on a 750 x 1334 view with the
// content tree and a fresh save of its own; driven tick by tick, with the analytics events recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "CaseDirectory.h"
#include "EventSink.h"
#include "GameTestSetup.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/engine.h"

class ScreenTest : public ::testing::Test {
 protected:
  using Event = std::pair<std::string, std::string>;

  void SetUp() override {
    dataDir = freshCaseDirectory();
    useBuiltContent(dataDir);
    engine::setLogLevel(engine::LogLevel::Debug);
    sinkId = addEventSink(events);
    skipTutorialsAndSeed();

    director = engine::Director::getInstance();
    view = setDesignView(director);
  }

  void TearDown() override {
    engine::removeLogSink(sinkId);
    engine::setLogLevel(engine::LogLevel::Info);
    engine::Director::destroyInstance();
    purgeGameData();
  }

  // Launches the scene as the application does and lets it show.
  void launch(bool withCover) {
    director->runWithScene(BSKGameScene::createScene(withCover));
    ticks(2);
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) director->tick();
  }

  // The game layer of the running scene.
  BSKGameScene* game() const { return BSKGameScene::findIn(director->getRunningScene()); }

  // The first layer of type T in the running scene, or null.
  template <class T>
  T* screen() const {
    for (engine::Node* child : director->getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
  }

  // A tap on the centre of the node named `name` under `root`, through the view as a finger would.
  void tap(engine::Node* root, const char* name) {
    engine::Node* node = GameTool::findUINode(root, name);
    ASSERT_NE(node, nullptr) << name;
    tapAt(node->convertToWorldSpace(
        engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
  }

  void tapAt(const engine::Vec2& design) {
    engine::Vec2 pixel = view->designToFramePixel(design);
    view->handleTouchesBegin({0}, {pixel});
    view->handleTouchesEnd({0}, {pixel});
  }

  void pressBack() {
    engine::EventKeyboard down(engine::KeyCode::Back, true);
    engine::EventKeyboard up(engine::KeyCode::Back, false);
    director->getEventDispatcher()->dispatchEvent(&down);
    director->getEventDispatcher()->dispatchEvent(&up);
  }

  // The names of the events sent so far, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.first);
    return names;
  }

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }

  // The save file as the next launch reads it.
  int savedInt(int key) {
    PlayerData::purge();
    return PlayerData::getInstance()->getDataInt(key);
  }

  std::filesystem::path dataDir;
  engine::Director* director = nullptr;
  engine::View* view = nullptr;
  std::vector<Event> events;
  int sinkId = 0;
};
