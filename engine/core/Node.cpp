/*
 * Implements the scene tree: a parent retains its children, and position, opacity, colour, life
 * cycle and drawing pass from parent to child. Entering a running tree calls onEnter, which
 * resumes the node's schedules, actions and listeners; onExit pauses them, and cleanup removes
 * them for good. Child order is sorted lazily, when it is next read through getChildren or drawn
 * through visit. Hooks may change the tree during a walk, so the life-cycle walks use retained
 * copies of the child list. Timers, actions and events are kept by the Director's managers, with
 * the node as their target.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

// Shared by all nodes and advanced on creation, adding and reordering; it breaks ties between
// children of equal z order.
unsigned g_nextOrderOfArrival = 1;

Director* director() { return Director::getInstance(); }

// Children copied and retained, so hooks may change the tree while we walk it.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : orderOfArrival_(g_nextOrderOfArrival++) { live::add(live::Kind::Nodes, 1); }

bool Node::init() { return true; }

Node::~Node() {
  live::add(live::Kind::Nodes, -1);
  // A child may be retained elsewhere and outlive this node, so its parent pointer is cleared
  // first; after release the child may be gone. Neither onExit nor cleanup is called on the
  // children here.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // Asks only for an existing Director, so destroying a node late in shutdown does not create a
  // new one. The scheduler and dispatcher must forget this node, since they would be left with a
  // dangling target.
  if (Director* d = Director::getInstanceIfExists()) {
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
  }
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// Links the child and retains it, then brings its displayed colour and opacity up to date. onEnter
// comes last, so the hook sees a child that is fully in place. A null child, one that has a
// parent, this node itself or an ancestor is turned down before anything is changed.
void Node::addChild(Node* child, int localZOrder) {
  ENGINE_ASSERT(child != nullptr, "addChild: child is null");
  if (!child) return;
  ENGINE_ASSERT(child->parent_ == nullptr, "addChild: child already has a parent");
  ENGINE_ASSERT(child != this, "addChild: a node cannot be its own child");
  if (child->parent_ != nullptr || child == this) return;
  // Adding an ancestor would close a loop, and walks such as getScene or visit would never end.
  for (Node* p = parent_; p; p = p->parent_) {
    if (p == child) {
      ENGINE_ASSERT(false, "addChild: child is an ancestor of this node");
      return;
    }
  }
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = g_nextOrderOfArrival++;
  children_.push_back(child);
  childrenDirty_ = true;
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Set before adding, because adding to a running parent calls onEnter at once and that hook may
  // look at the tag. The name overload does the same.
  if (child) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child) child->setName(name);
  addChild(child, localZOrder);
}

// Runs onExit while the child is still attached, then cleanup if asked, and only then unlinks it.
// Without cleanup its schedules and actions stay paused, and adding it to a running parent resumes
// them.
void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  ENGINE_ASSERT(it != children_.end(), "removeChild: node is not a child");
  if (it == children_.end()) return;
  // Keeps the child alive through its own hooks and the release below, even if the tree held the
  // last reference.
  RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // The hooks above may have changed the children; find the child again.
  it = std::find(children_.begin(), children_.end(), child);
  // A hook that already removed the child also released it; going on would release it twice.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  auto children = snapshot(children_);
  for (auto& child : children) {
    // An earlier child's hooks may have removed or moved this one, so only children still here are
    // removed.
    if (child->parent_ == this) removeChild(child.get(), cleanup);
  }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// Orders by z, then by arrival: children with (z, arrival) of (0, 5), (-1, 6) and (0, 3) end up as
// 6, 3, 5. Adding and reordering only set the flag, so many changes cost one sort.
void Node::sortChildrenIfNeeded() {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

// Returns the live list, not a copy; adding or removing children while looping over it can
// invalidate the iterators.
const std::vector<Node*>& Node::getChildren() {
  sortChildrenIfNeeded();
  return children_;
}

// Looks at direct children only, in their present order, which may be unsorted; with duplicate
// tags the first one found wins.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

// Climbs to the root, which may be this node itself. The result is null when the root is not a
// Scene, as for a detached branch.
Scene* Node::getScene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::reorderChild(Node* child, int localZOrder) {
  ENGINE_ASSERT(child && child->parent_ == this, "reorderChild: node is not a child");
  if (!child || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  // A fresh arrival number moves the child behind its equals in the list, so it is drawn after
  // them even when its z is unchanged.
  child->orderOfArrival_ = g_nextOrderOfArrival++;
  childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    // Without a parent the value is just stored, and the addChild overload without a z order picks
    // it up later.
    localZOrder_ = z;
  }
}

// --- geometry ---

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
  return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
  scaleX_ = scale;
  scaleY_ = scale;
}

void Node::setScale(float sx, float sy) {
  setScaleX(sx);
  setScaleY(sy);
}

void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// Scales, rotates clockwise, then shifts so that the anchor lands on the origin point. With size
// 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the anchor is (50,
// 25) and tx, ty are 200 - 100 and 100 - 50. The content then spans (100, 50) to (300, 150).
AffineTransform Node::getNodeToParentTransform() const {
  Vec2 anchor = getAnchorPointInPoints();
  // When the anchor is ignored, position means the unscaled, unrotated lower left corner, yet
  // scaling and rotation still turn about the anchor.
  Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
  float radians = degreesToRadians(rotation_);
  float cs = std::cos(radians), sn = std::sin(radians);
  AffineTransform t;
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // concat applies its left side first, so going upward adds each parent after its child. Nothing
  // is cached; the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
  return t;
}

// A scale of 0 on the way up leaves no inverse, and inverse then gives the identity, so world
// points come back unchanged.
AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

// The box is in the parent's coordinates and covers this node's own content size, not its
// children.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- colour and opacity ---

void Node::setOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
  // Starts from the parent's displayed value, which already includes its ancestors; 255 leaves the
  // node's own opacity as it is.
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
  // The product is formed as int, so it does not overflow a byte, and the division rounds down:
  // 128 under a parent of 128 gives 64.
  displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
  for (Node* child : children_) child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = Color3B(static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                            static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                            static_cast<std::uint8_t>(color_.b * parentColor.b / 255));
  for (Node* child : children_) {
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  }
}

void Node::cascadeToChildren() {
  for (Node* child : children_) {
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  }
}

// Changes what the children receive, not this node's own displayed value. Turning it off passes
// them 255, so they return to their own opacity.
void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  cascadeToChildren();
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  cascadeToChildren();
}

// --- life cycle ---

void Node::onEnter() {
  // Set before anything else, so children added and work scheduled from here on are treated as
  // running.
  running_ = true;
  resume();
  for (auto& child : snapshot(children_)) {
    // addChild may already have entered a child during an earlier hook, and the running check
    // keeps onEnter from being called twice.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  pause();
  // Cleared before the children are visited, so a child added by one of their hooks is not entered
  // into a tree that is leaving.
  running_ = false;
  for (auto& child : snapshot(children_)) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

// Drops actions, schedules and listeners for this node and everything below it. Unlike pausing,
// this cannot be undone by resume.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  unscheduleUpdate();
  director()->getEventDispatcher()->removeEventListenersForTarget(this);
  for (auto& child : snapshot(children_)) child->cleanup();
}

// --- update and schedules ---

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  // A node outside a running tree is scheduled paused and starts when onEnter resumes it. The
  // callback holds a bare pointer to this node, so it must be unscheduled before the node dies.
  director()->getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { director()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  director()->getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
  schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
  schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { director()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
  return director()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { director()->getScheduler()->unscheduleAllForTarget(this); }

// --- actions ---

Action* Node::runAction(Action* action) {
  ENGINE_ASSERT(action != nullptr, "runAction: action is null");
  if (!action) return nullptr;
  // Added paused while the node is not running, so the action waits for onEnter instead of
  // advancing off screen.
  director()->getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { director()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { director()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { director()->getActionManager()->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { director()->getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
  return director()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
  return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Stops timers, actions and listeners of this node alone; the children keep going unless they are
// paused too, as onExit does.
void Node::pause() {
  Director* d = director();
  d->getScheduler()->pauseTarget(this);
  d->getActionManager()->pauseTarget(this);
  d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  Director* d = director();
  d->getScheduler()->resumeTarget(this);
  d->getActionManager()->resumeTarget(this);
  d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- drawing ---

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  // An invisible node hides its whole subtree, since the children are visited only from here.
  if (!visible_) return;
  AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
  sortChildrenIfNeeded();
  size_t i = 0;
  // Children with negative z are drawn first and so lie behind this node; those at 0 or above
  // follow its own draw. Both loops share one index, which works only because the list was just
  // sorted.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
  draw(renderer, toWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace engine
