/*
 * Records touch positions and builds the listeners that EventDispatcher serves. Each create()
 * returns an autoreleased object, so it lasts beyond the next pool clear only if someone retains
 * it, as registration does.
 */
#include "engine/core/Event.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
  id_ = id;
  if (!started_) {
    // The first report has no predecessor: (10, 10) then (14, 10) leaves start and previous at
    // (10, 10).
    start_ = previous_ = location;
    started_ = true;
  } else {
    previous_ = location_;
  }
  location_ = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* l = new EventListenerTouchOneByOne();
  l->autorelease();
  return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  auto* l = new EventListenerTouchAllAtOnce();
  l->autorelease();
  return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* l = new EventListenerKeyboard();
  l->autorelease();
  return l;
}

EventListenerMouse* EventListenerMouse::create() {
  auto* l = new EventListenerMouse();
  l->autorelease();
  return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
  auto* l = new EventListenerCustom();
  l->eventName_ = eventName;
  l->onEvent = callback;
  l->autorelease();
  return l;
}

}  // namespace engine
