/*
 * Keeps the registered listeners and calls those that match an event. A dispatch takes a sorted
 * snapshot from orderedListeners: negative fixed priorities, then scene nodes from front to back,
 * then positive priorities. Callbacks may add and remove listeners meanwhile; as long as
 * dispatching_ is above zero such changes wait in toAdd_ and toRemove_, and applyPendingChanges
 * carries them out when the outermost dispatch ends. The dispatcher holds one reference for each
 * registration, taken on adding and given back when the entry leaves its list. Touches have a path
 * of their own, in which listeners claim and swallow them.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Drawing order of every node under root: children with z < 0, the node, then the rest.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
  // The children have to be sorted by z order, since the first loop stops at the first one not
  // below zero. For leaf children at z -1, 0 and 2 the numbers are 0, then 1 for the node itself,
  // then 2 and 3.
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order, next);
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// A claim is made when onTouchBegan returns true; the later phases of that touch go only to
// listeners that hold its id.
bool claims(const EventListenerTouchOneByOne* l, int touchId) {
  return std::find(l->claimedTouches.begin(), l->claimedTouches.end(), touchId) != l->claimedTouches.end();
}

void dropClaim(EventListenerTouchOneByOne* l, int touchId) {
  l->claimedTouches.erase(std::remove(l->claimedTouches.begin(), l->claimedTouches.end(), touchId),
                          l->claimedTouches.end());
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  ENGINE_ASSERT(listener && node, "addEventListenerWithSceneGraphPriority: listener and node needed");
  ENGINE_ASSERT(listener == nullptr || !listener->isRegistered(), "listener added twice");
  // Tested again after the asserts, so a bad call changes nothing if execution gets past them.
  if (!listener || !node || listener->isRegistered()) return;
  listener->setAssociatedNode(node);
  // Zero marks a listener ordered by its node, which is why the fixed-priority method refuses that
  // value.
  listener->setFixedPriority(0);
  // Added before its node runs, a listener starts paused and needs a resume, such as
  // resumeEventListenersForTarget for that node.
  listener->setPaused(!node->isRunning());
  listener->setRegistered(true);
  listener->retain();
  (dispatching_ > 0 ? toAdd_ : listeners_).push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  ENGINE_ASSERT(listener != nullptr, "addEventListenerWithFixedPriority: listener is null");
  ENGINE_ASSERT(fixedPriority != 0, "fixed priority 0 belongs to the scene graph");
  ENGINE_ASSERT(listener == nullptr || !listener->isRegistered(), "listener added twice");
  if (!listener || fixedPriority == 0 || listener->isRegistered()) return;
  listener->setAssociatedNode(nullptr);
  listener->setFixedPriority(fixedPriority);
  listener->setPaused(false);
  listener->setRegistered(true);
  listener->retain();
  (dispatching_ > 0 ? toAdd_ : listeners_).push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  // A fixed priority ties the listener to no node, so it stays registered until it is removed
  // explicitly, and it comes after the scene graph listeners.
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->isRegistered()) return;
  // Takes effect at once: isActive refuses the listener for the rest of a running dispatch,
  // although its entry is still in the list.
  listener->setRegistered(false);
  listener->setAssociatedNode(nullptr);
  if (dispatching_ > 0) {
    toRemove_.push_back(listener);
    return;
  }
  auto drop = [&](std::vector<EventListener*>& list) {
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return false;
    list.erase(it);
    // Gives back the reference taken on adding, so the listener may be destroyed here.
    listener->release();
    return true;
  };
  if (!drop(listeners_)) drop(toAdd_);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  // Gathered first, because removeEventListener erases from the very lists being walked.
  std::vector<EventListener*> matching;
  for (auto* list : {&listeners_, &toAdd_}) {
    for (EventListener* l : *list) {
      if (l->isRegistered() && l->getAssociatedNode() == node) matching.push_back(l);
    }
  }
  for (EventListener* l : matching) removeEventListener(l);
  if (recursive) {
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  std::vector<EventListener*> matching;
  for (EventListener* l : listeners_) {
    auto* custom = dynamic_cast<EventListenerCustom*>(l);
    if (custom && custom->isRegistered() && custom->getEventName() == eventName) matching.push_back(l);
  }
  for (EventListener* l : matching) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  // A copy, since outside a dispatch each removal shrinks the original lists.
  std::vector<EventListener*> all = listeners_;
  all.insert(all.end(), toAdd_.begin(), toAdd_.end());
  for (EventListener* l : all) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  for (auto* list : {&listeners_, &toAdd_}) {
    for (EventListener* l : *list) {
      if (l->getAssociatedNode() == node) l->setPaused(true);
    }
  }
  if (recursive && node) {
    for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  for (auto* list : {&listeners_, &toAdd_}) {
    for (EventListener* l : *list) {
      if (l->getAssociatedNode() == node) l->setPaused(false);
    }
  }
  if (recursive && node) {
    for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
  }
}

// Asked when the snapshot is built and again right before each call, because an earlier callback
// may have removed, disabled or paused the listener, or taken its node out of the running scene.
bool EventDispatcher::isActive(EventListener* listener) const {
  if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
  Node* node = listener->getAssociatedNode();
  return node == nullptr ? listener->getFixedPriority() != 0 : node->isRunning();
}

// With fixed priorities 5, -2 and 1 and two nodes drawn as numbers 3 and 7, the result is -2, node
// 7, node 3, 1, 5.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind) {
  std::vector<EventListener*> fixedBefore, sceneGraph, fixedAfter;
  for (EventListener* l : listeners_) {
    if (l->getKind() != kind || !isActive(l)) continue;
    if (l->getAssociatedNode()) {
      sceneGraph.push_back(l);
    } else {
      (l->getFixedPriority() < 0 ? fixedBefore : fixedAfter).push_back(l);
    }
  }
  auto byPriority = [](EventListener* a, EventListener* b) {
    return a->getFixedPriority() < b->getFixedPriority();
  };
  // The stable sort keeps listeners of equal priority in the order they were added.
  std::stable_sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
  std::stable_sort(fixedAfter.begin(), fixedAfter.end(), byPriority);
  // Numbering walks the whole scene, so it is done only when an active listener needs it.
  if (!sceneGraph.empty()) {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, order, next);
    auto rank = [&](EventListener* l) {
      auto it = order.find(l->getAssociatedNode());
      // A node outside the running scene has no number and gets -1, which takes its listener out
      // below. With no running scene this drops every scene graph listener.
      return it == order.end() ? -1 : it->second;
    };
    sceneGraph.erase(
        std::remove_if(sceneGraph.begin(), sceneGraph.end(), [&](EventListener* l) { return rank(l) < 0; }),
        sceneGraph.end());
    // Front-most first: the node drawn last gets the touch first.
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                     [&](EventListener* a, EventListener* b) { return rank(a) > rank(b); });
  }
  std::vector<EventListener*> all = fixedBefore;
  all.insert(all.end(), sceneGraph.begin(), sceneGraph.end());
  all.insert(all.end(), fixedAfter.begin(), fixedAfter.end());
  return all;
}

void EventDispatcher::applyPendingChanges() {
  // A dispatch started inside a callback still finds the count above zero here and leaves the
  // changes to the outer one.
  if (dispatching_ > 0) return;
  for (EventListener* l : toRemove_) {
    // listeners_ is searched first. A listener removed and added again in one dispatch has an
    // entry in both lists, each with its own reference: the old entry goes, and the new one is
    // appended below.
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it != listeners_.end()) {
      listeners_.erase(it);
      l->release();
      continue;
    }
    it = std::find(toAdd_.begin(), toAdd_.end(), l);
    // Added and removed within the same dispatch: it never reaches listeners_.
    if (it != toAdd_.end()) {
      toAdd_.erase(it);
      l->release();
    }
  }
  toRemove_.clear();
  for (EventListener* l : toAdd_) listeners_.push_back(l);
  toAdd_.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!enabled_ || !event) return;
  if (event->getType() == Event::Type::Touch) {
    dispatchTouchEvent(static_cast<EventTouch*>(event));
    return;
  }
  if (event->getType() == Event::Type::Keyboard) {
    const auto* key = static_cast<const EventKeyboard*>(event);
    // Keys have to pass admitInput before any listener sees them; a refused key is dropped whole.
    // Mouse and custom events do not go through it here.
    if (!admitInput({key->isPressed() ? InputRecord::Kind::KeyPressed : InputRecord::Kind::KeyReleased,
                     static_cast<int>(key->getKeyCode()), Vec2::ZERO, Vec2::ZERO})) {
      return;
    }
  }
  EventListener::Kind kind = EventListener::Kind::Custom;
  if (event->getType() == Event::Type::Keyboard) kind = EventListener::Kind::Keyboard;
  if (event->getType() == Event::Type::Mouse) kind = EventListener::Kind::Mouse;
  ++dispatching_;
  std::vector<EventListener*> ordered = orderedListeners(kind);
  // Listeners and their nodes stay alive until this dispatch is over.
  std::vector<RefPtr<EventListener>> keepListeners(ordered.begin(), ordered.end());
  std::vector<RefPtr<Node>> keepNodes;
  for (EventListener* l : ordered) keepNodes.emplace_back(l->getAssociatedNode());

  for (EventListener* l : ordered) {
    // Tested before each listener, so a callback that stops the event keeps it from all those
    // after it.
    if (event->isStopped()) break;
    if (!isActive(l)) continue;
    event->setCurrentTarget(l->getAssociatedNode());
    if (kind == EventListener::Kind::Keyboard) {
      auto* keyListener = static_cast<EventListenerKeyboard*>(l);
      auto* keyEvent = static_cast<EventKeyboard*>(event);
      auto& hook = keyEvent->isPressed() ? keyListener->onKeyPressed : keyListener->onKeyReleased;
      if (hook) {
        // A copy is called, here and for the other hooks, so a callback that replaces or clears
        // its own hook does not destroy the function that is running.
        auto call = hook;
        call(keyEvent->getKeyCode(), event);
      }
    } else if (kind == EventListener::Kind::Mouse) {
      auto* mouse = static_cast<EventListenerMouse*>(l);
      if (mouse->onMouseScroll) {
        auto call = mouse->onMouseScroll;
        call(static_cast<EventMouseScroll*>(event));
      }
    } else {
      auto* custom = static_cast<EventListenerCustom*>(l);
      auto* customEvent = static_cast<EventCustom*>(event);
      // Custom listeners of all names share one kind, so the snapshot holds them all and the name
      // is compared here.
      if (custom->getEventName() == customEvent->getEventName() && custom->onEvent) {
        auto call = custom->onEvent;
        call(customEvent);
      }
    }
  }
  // Lowered first, because applyPendingChanges does nothing while the count is above zero.
  --dispatching_;
  applyPendingChanges();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  // The event lives on this stack frame, so a listener must not keep the pointer after its
  // callback returns.
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

// Works in two passes. One-by-one listeners are offered each touch separately and may claim and
// swallow it; all-at-once listeners then get the touches that nobody swallowed, as one group. Both
// snapshots are taken before the first callback, so a listener added by a callback waits for a
// later event.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
  if (!enabled_ || !event) return;
  ++dispatching_;
  std::vector<EventListener*> oneByOne = orderedListeners(EventListener::Kind::TouchOneByOne);
  std::vector<EventListener*> allAtOnce = orderedListeners(EventListener::Kind::TouchAllAtOnce);
  std::vector<RefPtr<EventListener>> keepListeners(oneByOne.begin(), oneByOne.end());
  keepListeners.insert(keepListeners.end(), allAtOnce.begin(), allAtOnce.end());
  std::vector<RefPtr<Node>> keepNodes;
  for (auto& l : keepListeners) keepNodes.emplace_back(l->getAssociatedNode());

  const EventTouch::Phase phase = event->getPhase();
  std::vector<Touch*> unswallowed;
  for (Touch* touch : event->getTouches()) {
    bool swallowed = false;
    for (EventListener* base : oneByOne) {
      if (event->isStopped()) break;
      auto* l = static_cast<EventListenerTouchOneByOne*>(base);
      bool ending = phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled;
      if (phase == EventTouch::Phase::Began) {
        if (!isActive(l) || !l->onTouchBegan) continue;
        event->setCurrentTarget(l->getAssociatedNode());
        auto began = l->onTouchBegan;
        if (began(touch, event)) {
          // The callback may have removed its own listener, which then must not be left holding a
          // claim.
          if (l->isRegistered()) l->claimedTouches.push_back(touch->getId());
          if (l->isSwallowTouches()) swallowed = true;
        }
      } else {
        if (!claims(l, touch->getId())) continue;
        // Dropped before the callback and even for a paused listener, so a later touch with the
        // same id does not meet an old claim.
        if (ending) dropClaim(l, touch->getId());
        if (isActive(l)) {
          event->setCurrentTarget(l->getAssociatedNode());
          auto& hook = phase == EventTouch::Phase::Moved   ? l->onTouchMoved
                       : phase == EventTouch::Phase::Ended ? l->onTouchEnded
                                                           : l->onTouchCancelled;
          if (hook) {
            auto call = hook;
            call(touch, event);
          }
        }
        // An inactive listener that holds the claim still swallows the touch, although none of its
        // callbacks runs.
        if (l->isSwallowTouches()) swallowed = true;
      }
      // If A claims without swallowing and B behind it claims and swallows, both follow the touch,
      // while C behind B never sees it.
      if (swallowed) break;
    }
    // A touch that was claimed but not swallowed goes to the all-at-once listeners as well.
    if (!swallowed) unswallowed.push_back(touch);
  }

  // Once the event is stopped, the touches still left fall through to unswallowed, so the stop has
  // to be tested again here.
  if (!unswallowed.empty() && !event->isStopped()) {
    for (EventListener* base : allAtOnce) {
      if (event->isStopped()) break;
      // Asked again because the first pass or an earlier listener may have changed this one.
      if (!isActive(base)) continue;
      auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
      event->setCurrentTarget(l->getAssociatedNode());
      auto& hook = phase == EventTouch::Phase::Began   ? l->onTouchesBegan
                   : phase == EventTouch::Phase::Moved ? l->onTouchesMoved
                   : phase == EventTouch::Phase::Ended ? l->onTouchesEnded
                                                       : l->onTouchesCancelled;
      if (hook) {
        auto call = hook;
        call(unswallowed, event);
      }
    }
  }
  --dispatching_;
  applyPendingChanges();
}

}  // namespace engine
