/*
 * Sends touches, keys and custom events through the director's dispatcher and checks who hears
 * them and in what order. Touch listeners are tied to nodes, so their order follows the drawing
 * order from front to back; custom listeners here use fixed numbers instead. A touch's later
 * events go only to listeners that claimed its beginning. Several tests change the scene or the
 * listeners from inside a handler, which the dispatcher has to survive.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;

namespace {

class EventDispatcherTest : public CoreFixture {
 protected:
  // A node with a one-by-one listener that claims touches and records what it sees.
  Node* addTouchNode(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
    Node* n = Node::create();
    n->setName(name);
    (parent ? parent : scene)->addChild(n, z);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // name and claim are captured by value because the listener outlives this call. The handler
    // does not test the position, so the node's place and size do not matter.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      seen.push_back(name + ":began");
      return claim;
    };
    l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ":ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    return n;
  }
  void tap(float x = 10, float y = 10) {
    // Frame pixels have a top-left origin; the view is 1:1 with the design area.
    view->handleTouchesBegin({0}, {Vec2(x, 1334 - y)});
    // Beginning and end carry the same id, 0, which makes them one touch for the dispatcher.
    view->handleTouchesEnd({0}, {Vec2(x, 1334 - y)});
  }
  std::vector<std::string> seen;
};

TEST_F(EventDispatcherTest, FrontMostClaimsFirstAndSwallows) {
  addTouchNode("back", 0, true, true);
  addTouchNode("front", 5, true, true);
  tap();
  EXPECT_EQ(seen, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(EventDispatcherTest, UnclaimedTouchesFallThroughAndNonSwallowingShares) {
  addTouchNode("back", 0, true, false);
  addTouchNode("middle", 1, true, false);
  addTouchNode("front", 2, false, true);
  tap();
  // The front node swallows but did not claim, so it stops nothing and gets no end. The other two
  // claim without swallowing, and both hear the end, again front first.
  EXPECT_EQ(seen, (std::vector<std::string>{"front:began", "middle:began", "back:began", "middle:ended",
                                            "back:ended"}));
}

TEST_F(EventDispatcherTest, ChildrenDrawnLaterAreInFront) {
  Node* panel = addTouchNode("panel", 0, true, true);
  addTouchNode("button", 0, true, true, panel);
  tap();
  // Both have z 0, so only the drawing order decides: a child is drawn after its parent and
  // therefore hears the touch first.
  EXPECT_EQ(seen.front(), "button:began");
}

TEST_F(EventDispatcherTest, HandlerMayRemoveItsOwnParentPanel) {
  Node* panel = Node::create();
  scene->addChild(panel);
  Node* button = Node::create();
  panel->addChild(button);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*, Event*) { return true; };
  bool ended = false;
  l->onTouchEnded = [&](Touch*, Event*) {
    // The removal takes away the button whose listener is running, so nodes and listener must stay
    // valid until the handler returns.
    panel->removeFromParent();
    ended = true;
    EXPECT_EQ(button->getParent(), panel);  // still alive while the dispatch runs
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
  tap();
  EXPECT_TRUE(ended);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap();  // the removed listener hears nothing
}

TEST_F(EventDispatcherTest, ListenerRemovedInsideItsOwnHook) {
  auto* l = EventListenerKeyboard::create();
  int calls = 0;
  EventDispatcher* d = director->getEventDispatcher();
  l->onKeyPressed = [&](KeyCode key, Event*) {
    ++calls;
    EXPECT_EQ(key, KeyCode::Back);
    // The dispatcher must keep the listener alive here, since the function being run belongs to
    // it.
    d->removeEventListener(l);
  };
  d->addEventListenerWithSceneGraphPriority(l, scene);
  EventKeyboard back(KeyCode::Back, true);
  d->dispatchEvent(&back);
  d->dispatchEvent(&back);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatcherTest, PausedNodesAndNodesOutOfTheSceneHearNothing) {
  Node* a = addTouchNode("a", 0, true, true);
  a->pause();
  tap();
  EXPECT_TRUE(seen.empty());
  a->resume();
  // Removal drops the scene's reference, so the test holds its own until the node is back in the
  // scene.
  a->retain();
  // Without clean-up the node keeps its listener, which hears touches again once the node is added
  // back.
  a->removeFromParentAndCleanup(false);
  tap();
  EXPECT_TRUE(seen.empty());
  scene->addChild(a);
  a->release();
  tap();
  // One began and one ended, both from the last tap; the two earlier taps left nothing behind.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventDispatcherTest, CustomEventsAndFixedPriority) {
  EventDispatcher* d = director->getEventDispatcher();
  std::vector<int> order;
  auto* late = EventListenerCustom::create("score", [&](EventCustom*) { order.push_back(2); });
  auto* early = EventListenerCustom::create(
      "score", [&](EventCustom* e) { order.push_back(*static_cast<int*>(e->getUserData())); });
  d->addEventListenerWithFixedPriority(late, 5);
  // Added last but called first, because lower numbers go first: -5 records the payload 1 before 5
  // records 2. The event named \"other\" reaches neither.
  d->addEventListenerWithFixedPriority(early, -5);
  int payload = 1;
  d->dispatchCustomEvent("score", &payload);
  d->dispatchCustomEvent("other");
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
