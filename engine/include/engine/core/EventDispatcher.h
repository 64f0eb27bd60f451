// Delivers events to listeners: scene-graph listeners front-most first (reverse drawing order),
// fixed-priority ones by priority (lower first; negative before the scene graph, positive after).
// Adding or removing listeners inside a hook is safe: changes take effect after the dispatch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Node;

class EventDispatcher {
 public:
  ~EventDispatcher();
  // The listener is retained; it is active while `node` runs and is not paused.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Fixed priority 0 is reserved for the scene graph.
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Hands `event` (owned by the caller) to the active listeners of its kind, in priority order,
  // until one stops it. Engine thread.
  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
  // Touch input from the view, in design space.
  void dispatchTouchEvent(EventTouch* event);

  size_t getListenerCount() const { return listeners_.size(); }

 private:
  std::vector<EventListener*> orderedListeners(EventListener::Kind kind);
  void applyPendingChanges();
  bool isActive(EventListener* listener) const;

  std::vector<EventListener*> listeners_;  // retained
  std::vector<EventListener*> toAdd_;
  std::vector<EventListener*> toRemove_;
  int dispatching_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
