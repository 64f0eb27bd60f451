// What a platform view delivers, recorded for the view tests: every touch phase with its finger
// and place, every key, and the lifecycle calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

struct InputLog {
  struct TouchRecord {
    std::string phase;
    int id;
    engine::Vec2 location;
  };

  // Listens to the director's touches and keys and to `view`'s lifecycle hooks.
  template <class PlatformView>
  void listen(engine::Director* director, PlatformView* view) {
    using engine::Event;
    using engine::KeyCode;
    using engine::Touch;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* t, Event*) {
      record("began", t);
      return true;
    };
    touches->onTouchMoved = [this](Touch* t, Event*) { record("moved", t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { record("ended", t); };
    touches->onTouchCancelled = [this](Touch* t, Event*) { record("cancelled", t); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event*) { keyLog.push_back({key, true}); };
    keys->onKeyReleased = [this](KeyCode key, Event*) { keyLog.push_back({key, false}); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    view->onEnterBackground = [this] { ++backgrounds; };
    view->onEnterForeground = [this] { ++foregrounds; };
    view->onCloseRequested = [this] { ++closes; };
  }

  void record(const std::string& phase, engine::Touch* touch) {
    touchLog.push_back({phase, touch->getId(), touch->getLocation()});
  }

  std::vector<TouchRecord> touchLog;
  std::vector<std::pair<engine::KeyCode, bool>> keyLog;
  int backgrounds = 0, foregrounds = 0, closes = 0;
};
