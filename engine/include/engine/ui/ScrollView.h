// A clipping panel whose children live on an inner container that the player drags, vertically,
// horizontally or both, with inertia after the release and a bounce back from beyond the edges;
// a mouse wheel turned over it scrolls it too.
// Motion advances in the node's per-frame update, so fixed ticks give the same result every run.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

  // An autoreleased vertical scroll view: touch on, clipping on, bounce and inertia on.
  static ScrollView* create();
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  ScrollView();
  bool init() override;
  ~ScrollView() override;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  // The container that holds the children (owned by the scroll view). Its origin is its bottom left.
  Layout* getInnerContainer() const { return inner_; }
  // At least the view's own size on each axis; the top edge stays where it was in the view.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  // Moves the container directly (clamped to the scrollable range) and stops any motion.
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;

  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertia_; }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // Percent 0 shows the top (or left) edge, 100 the bottom (or right); over `seconds`
  // (0: at once), slowing towards the end when `attenuated`.
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
  void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
  // Whether the container is being dragged, gliding or bouncing back.
  bool isScrolling() const;
  // Stops gliding and bouncing where the container is now.
  void stopAutoScroll();

  // Children go to the inner container.
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void update(float dt) override;
  void onEnter() override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, engine::Touch* touch) override;

  // Travel (points) after which a drag that began on a child scrolls instead of pressing it.
  static constexpr float kChildDragThreshold = 12;

 protected:
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  void onSizeChanged() override;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void copyClonedWidgetChildren(const Widget* model) override;

 private:
  // A wheel turn over the view (and inside every clipping parent) scrolls it and is used up.
  void onMouseScroll(engine::EventMouseScroll* event);
  void handlePress(const Vec2& worldPoint);
  void handleMove(const Vec2& worldPoint);
  void handleRelease();
  // Scrollable range of the container's position on each axis.
  Vec2 minPosition() const;
  Vec2 maxPosition() const;
  Vec2 clampPosition(const Vec2& position) const;
  Vec2 axisMask() const;
  void moveInner(const Vec2& delta, bool dragging);
  // Moves the inner container to `target` now (seconds <= 0) or as an auto-scroll over `seconds`.
  void scrollInnerTo(const Vec2& target, float seconds, bool attenuated);

  Layout* inner_ = nullptr;  // a child of this view
  Direction direction_ = Direction::VERTICAL;
  bool bounce_ = true, inertia_ = true;

  bool dragging_ = false;
  Vec2 lastDragPoint_;
  // Recent drag steps (distance and time) that give the release velocity.
  struct DragStep {
    Vec2 delta;
    float seconds;
  };
  std::vector<DragStep> dragSteps_;
  float sinceLastMove_ = 0;
  Vec2 velocity_;
  bool gliding_ = false, bouncingBack_ = false;
  // A timed scroll to a target position.
  bool autoScrolling_ = false;
  Vec2 autoFrom_, autoTo_;
  float autoElapsed_ = 0, autoDuration_ = 0;
  bool autoAttenuated_ = false;
  // A drag on a child has gone far enough to become a scroll.
  bool childDragScrolls_ = false;
};

}  // namespace engine::ui
