/*
 * Checks scene-graph nodes through small trees built in each test: child order, object counts,
 * misuse, coordinate conversion, cascading colour, running state and pausing. Trees that must run
 * hang under the fixture's `scene` and are stepped with ticks(); the others stay detached and are
 * examined directly. The tests own nothing that Node::create() returns, so one that needs a node
 * past a pool clear or a removal has to retain it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "engine/core/LiveCounts.h"

using namespace engine;

namespace {

class NodeTest : public CoreFixture {};

std::vector<std::string> names(Node* parent) {
  std::vector<std::string> out;
  for (Node* child : parent->getChildren()) out.push_back(child->getName());
  return out;
}

Node* named(const char* name) {
  Node* n = Node::create();
  n->setName(name);
  return n;
}

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
  Node* root = Node::create();
  root->addChild(named("a"), 1);
  root->addChild(named("b"), -1);
  root->addChild(named("c"), 1);
  root->addChild(named("d"), 0);
  // Z order decides first: b at -1, d at 0, then a and c, which share 1 and keep the order they
  // were added in.
  EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "a", "c"}));
  root->reorderChild(root->getChildByName("a"), 1);  // a reorder counts as a new arrival
  EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(NodeTest, LiveCountFollowsNodesMadeAndFreed) {
  const long before = live::count(live::Kind::Nodes);
  Node* root = Node::create();
  // Keeps root alive through the pool clear below, so that the count there shows only the two
  // children going.
  root->retain();
  root->addChild(Node::create());
  root->addChild(Node::create());
  EXPECT_EQ(live::count(live::Kind::Nodes), before + 3);
  root->removeAllChildren();
  // The removed children may still have an autorelease pending; clearing the pool settles it
  // before the count is read.
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(live::count(live::Kind::Nodes), before + 1);
  root->release();
  EXPECT_EQ(live::count(live::Kind::Nodes), before);
  EXPECT_NE(live::summary().find("nodes "), std::string::npos);
}

TEST_F(NodeTest, MisuseLogsAnAssertionAndLeavesTheTreeIntact) {
  Node* first = Node::create();
  Node* second = Node::create();
  Node* child = Node::create();
  first->addChild(child);
  second->addChild(child);
  EXPECT_EQ(child->getParent(), first);
  EXPECT_EQ(second->getChildrenCount(), 0u);
  second->removeChild(child);
  EXPECT_EQ(first->getChildrenCount(), 1u);
  // One assertion for adding a child that already has a parent, one for removing it through a node
  // that is not its parent.
  EXPECT_EQ(asserts.size(), 2u);
}

TEST_F(NodeTest, TransformsConvertBetweenNodeAndWorld) {
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setScale(2.0f);
  scene->addChild(parent);
  Node* child = Node::create();
  child->setContentSize(Size(10, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 0);
  child->setRotation(90);  // clockwise
  parent->addChild(child);

  // (5, 20) lies (0, 10) from the anchor at (5, 10); a clockwise quarter turn makes that (10, 0),
  // the child's position (20, 0), the parent's scale (40, 0) and its position (140, 200).
  Vec2 world = child->convertToWorldSpace(Vec2(5, 20));  // top middle of the content
  EXPECT_NEAR(world.x, 100 + 2 * (10 + 10), 1e-3);
  EXPECT_NEAR(world.y, 200, 1e-3);
  Vec2 back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 5, 1e-3);
  EXPECT_NEAR(back.y, 20, 1e-3);
  // The quarter turn swaps 10 x 20 to 20 x 10. The box is in the parent's space, so the parent's
  // scale of 2 does not show.
  Rect box = child->getBoundingBox();
  EXPECT_NEAR(box.size.width, 20, 1e-3);
  EXPECT_NEAR(box.size.height, 10, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(128);
  parent->setOpacity(128);
  // 128 * 128 / 255 is 64.25, held as 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setColor(Color3B(255, 0, 128));
  EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  EXPECT_FALSE(child->isRunning());
  scene->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  // Without this reference the removal could free the parent and its child before isRunning() is
  // read.
  parent->retain();
  parent->removeFromParent();
  EXPECT_FALSE(child->isRunning());
  parent->release();
}

TEST_F(NodeTest, PauseStopsActionsAndSchedulesOfTheNodeOnly) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  parent->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  child->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  int calls = 0;
  parent->schedule([&](float) { ++calls; }, 0.0f, "count");
  parent->pause();
  ticks(10);
  EXPECT_EQ(parent->getPositionX(), 0);
  // 60 points in one second is one point per tick of 1/60 s.
  EXPECT_NEAR(child->getPositionX(), 10, 1e-3);
  EXPECT_EQ(calls, 0);
  parent->resume();
  ticks(10);
  EXPECT_NEAR(parent->getPositionX(), 10, 1e-3);
  // Ten and not twenty: ticks missed during the pause are not made up.
  EXPECT_EQ(calls, 10);
}

}  // namespace
