// The scene-graph node: children with local z-order, transform, colour and opacity that cascade,
// actions, scheduled call-backs and event listeners that pause and resume with the node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // New autoreleased empty node. (Constructed directly, a node starts with one reference of the caller's.)
  static Node* create();
  Node();
  virtual bool init();
  ~Node() override;

  // --- tree ---
  // Adds a child (retained). Adding a node that already has a parent logs an assertion and does nothing.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Removes a child; `cleanup` stops its actions and schedules (and its children's).
  // Removing a node that is not a child logs an assertion and does nothing.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  // Children in drawing order (sorted by local z-order, then order of arrival).
  const std::vector<Node*>& getChildren();
  size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  Node* getParent() const { return parent_; }
  // The scene this node is in, or null.
  Scene* getScene() const;
  void reorderChild(Node* child, int localZOrder);

  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // A free slot for the owner's pointer (not retained).
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

  // --- geometry (points, in the parent's space) ---
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Anchor in fractions of the content size: (0, 0) bottom left, (1, 1) top right.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  // When true the anchor does not shift the node (layers and scenes).
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  virtual void setScale(float scale);
  void setScale(float sx, float sy);
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // --- colour and opacity; the displayed values include the cascade from the parents ---
  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t getOpacity() const { return opacity_; }
  std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  // Cascading is on by default; a node with it off does not pass its values to its children.
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Recompute the displayed values from the parent's (called by the tree).
  virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- life cycle ---
  // Entering a running scene: resumes the node's actions, schedules and listeners, then the children's.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions and schedules of the node and its children.
  virtual void cleanup();

  // --- update and schedules ---
  // Calls update(dt) every frame while the node runs.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // Repeats `repeat` + 1 times (kRepeatForever: endless) every `interval` seconds after `delay`.
  void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // --- actions ---
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Pauses or resumes the node's actions, schedules and event listeners (not the children's).
  virtual void pause();
  virtual void resume();

  // --- drawing (engine thread) ---
  // Draws this node and its children in order: children with z < 0, the node, the rest.
  virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
  // Draws the node's own content with its node-to-world transform. Plain nodes draw nothing.
  virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld) {}

  // Order of arrival of the last add or reorder; keeps equal z-orders stable.
  unsigned getOrderOfArrival() const { return orderOfArrival_; }

 protected:
  void sortChildrenIfNeeded();
  void cascadeToChildren();

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool childrenDirty_ = false;
  std::string name_;
  int tag_ = kInvalidTag;
  int localZOrder_ = 0;
  unsigned orderOfArrival_ = 0;
  void* userData_ = nullptr;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  bool running_ = false;

  std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_, displayedColor_;
  bool cascadeOpacity_ = true, cascadeColor_ = true;
};

}  // namespace engine
