// Input and custom events, and the listeners that receive them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

// One finger (or the mouse), in design-space points.
class Touch : public Ref {
 public:
  Touch() = default;
  void setTouchInfo(int id, const Vec2& location);
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

 private:
  int id_ = 0;
  Vec2 location_, previous_, start_;
  bool started_ = false;
};

class Event : public Ref {
 public:
  enum class Type { Touch, Keyboard, Mouse, Custom };
  explicit Event(Type type) : type_(type) {}
  Type getType() const { return type_; }
  // A listener may stop the event from reaching the listeners after it.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };
  EventTouch(Phase phase, std::vector<Touch*> touches)
      : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}
  Phase getPhase() const { return phase_; }
  const std::vector<Touch*>& getTouches() const { return touches_; }

 private:
  Phase phase_;
  std::vector<Touch*> touches_;
};

enum class KeyCode { None, Back, Escape = Back, Enter, Space, F1, Menu, Other };

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

// The mouse wheel turned with the pointer at `location` (design points); `scroll` counts notches,
// y > 0 away from the player (up a list), x > 0 to the right.
class EventMouseScroll : public Event {
 public:
  EventMouseScroll(const Vec2& location, const Vec2& scroll)
      : Event(Type::Mouse), location_(location), scroll_(scroll) {}
  const Vec2& getLocation() const { return location_; }
  const Vec2& getScroll() const { return scroll_; }

 private:
  Vec2 location_, scroll_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

class EventListener : public Ref {
 public:
  enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, Custom };
  Kind getKind() const { return kind_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Paused listeners (their node paused or not running) receive nothing.
  bool isPaused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  Node* getAssociatedNode() const { return node_; }
  void setAssociatedNode(Node* node) { node_ = node; }
  int getFixedPriority() const { return fixedPriority_; }
  void setFixedPriority(int priority) { fixedPriority_ = priority; }
  bool isRegistered() const { return registered_; }
  void setRegistered(bool registered) { registered_ = registered; }

 protected:
  explicit EventListener(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
  bool enabled_ = true, paused_ = false, registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

// One touch at a time: a listener whose onTouchBegan returns true claims the touch and receives
// its moves and end; with swallowing on, listeners behind it do not see the claimed touch.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  // Touches this listener has claimed (by id).
  std::vector<int> claimedTouches;

 private:
  EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
  bool swallow_ = false;
};

// Every touch of a phase at once (multi-touch); sees the touches not swallowed before it.
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

 private:
  EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

// Mouse wheel turns, front-most node first; a listener that uses one stops its propagation.
class EventListenerMouse : public EventListener {
 public:
  static EventListenerMouse* create();
  std::function<void(EventMouseScroll*)> onMouseScroll;

 private:
  EventListenerMouse() : EventListener(Kind::Mouse) {}
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName,
                                     const std::function<void(EventCustom*)>& callback);
  const std::string& getEventName() const { return eventName_; }
  std::function<void(EventCustom*)> onEvent;

 private:
  EventListenerCustom() : EventListener(Kind::Custom) {}
  std::string eventName_;
};

}  // namespace engine
