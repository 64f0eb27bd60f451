/*
 * Moves an inner container behind a clipped window by drag, mouse wheel, glide, bounce or timed
 * scroll. Touches reach the view directly or from child widgets through interceptTouchEvent();
 * both ways lead to handlePress(), handleMove() and handleRelease(), and the release picks a
 * glide, a bounce back or rest. update() then runs one motion per frame, giving a drag precedence
 * over a timed scroll, a glide and a bounce. Positions are taken as the container's lower left
 * corner in the view's space, and children added to the view land in the container.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"

namespace engine::ui {

namespace {

// How quickly a glide slows down (per second, exponential) inside and beyond the edges.
constexpr float kGlideDecay = 3.0f;
// At 60 frames per second one step keeps about 66% of the speed beyond an edge (exp(-25/60)),
// against about 95% inside (exp(-3/60)).
constexpr float kOverEdgeDecay = 25.0f;
// Below this speed (points per second) a glide stops.
constexpr float kMinGlideSpeed = 20.0f;
// Only the drag steps of the last moments before the release give the glide speed.
constexpr float kVelocityWindow = 0.1f;
// Shortest time a drag step is taken to last (one frame), so a fast flick stays finite.
constexpr float kMinStepSeconds = 1.0f / 60.0f;
// Fraction of the remaining distance the bounce back covers per second.
constexpr float kBounceBackRate = 12.0f;
// A drag beyond an edge moves the content at this fraction of the finger's travel.
constexpr float kOverEdgeResistance = 0.5f;
// Points the content moves per notch of a mouse wheel.
constexpr float kWheelStep = 80.0f;

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
  if (!Layout::init()) return false;
  clipping_ = true;
  inner_ = Layout::create();
  // Node's version is named outright, because this class's addChild() forwards to inner_ and would
  // add the container to itself.
  Node::addChild(inner_, 0);
  setTouchEnabled(true);
  auto* wheel = EventListenerMouse::create();
  wheel->onMouseScroll = [this](EventMouseScroll* event) { onMouseScroll(event); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);
  return true;
}

void ScrollView::onMouseScroll(EventMouseScroll* event) {
  const Vec2 point = event->getLocation();
  if (!running_ || !enabled_ || !isAncestorsVisible() || !hitTest(point) ||
      !isClippingParentContainsPoint(point))
    return;
  event->stopPropagation();
  Vec2 notches = event->getScroll();
  // A plain wheel moves a sideways list sideways.
  if (direction_ == Direction::HORIZONTAL && notches.x == 0) notches.x = -notches.y;
  // Turning the wheel away shows what lies above (or to the right): the container moves the other way.
  const Vec2 mask = axisMask();
  // On a vertical list one notch of y = 1 lowers the container by 80 points. Going through
  // setInnerContainerPosition() ends any glide and clamps, so the wheel cannot pull past an edge.
  setInnerContainerPosition(inner_->getPosition() +
                            Vec2(-notches.x * kWheelStep * mask.x, -notches.y * kWheelStep * mask.y));
}

void ScrollView::onEnter() {
  Layout::onEnter();
  // Scheduled here, not at creation: a clean-up on removal drops the update hook.
  scheduleUpdate();
}

// --- children go to the inner container ---

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  // Callers pass the child they gave to addChild(), whose real parent is inner_. Anything else,
  // such as inner_ itself, is left to the base class.
  if (child && child->getParent() == inner_)
    inner_->removeChild(child, cleanup);
  else
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

// --- geometry ---

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
  // The container is kept at least as large as the view on both axes.
  Size fitted(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
  // The top edge is held, so a growing list does not shift what is shown: at y = -300 and height
  // 500 the top is 200, and a new height of 600 gives y = -400.
  float top = inner_->getPositionY() + inner_->getContentSize().height;
  inner_->setContentSize(fitted);
  inner_->setPosition(clampPosition(Vec2(inner_->getPositionX(), top - fitted.height)));
}

void ScrollView::onSizeChanged() {
  // Refits the container to the new view size. The check covers size changes that come before
  // init() has made the container.
  if (inner_) setInnerContainerSize(inner_->getContentSize());
}

Vec2 ScrollView::minPosition() const {
  const Size& inner = inner_->getContentSize();
  // The cap at 0 keeps this end from exceeding maxPosition(), which std::clamp requires. A view
  // 200 high over a container 500 high gives y = -300, where the two tops meet; a container that
  // fits gives 0.
  return Vec2(std::min(0.0f, contentSize_.width - inner.width),
              std::min(0.0f, contentSize_.height - inner.height));
}

Vec2 ScrollView::maxPosition() const { return Vec2(0, 0); }

Vec2 ScrollView::clampPosition(const Vec2& position) const {
  Vec2 low = minPosition(), high = maxPosition();
  return Vec2(std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y));
}

Vec2 ScrollView::axisMask() const {
  switch (direction_) {
    case Direction::VERTICAL:
      return Vec2(0, 1);
    case Direction::HORIZONTAL:
      return Vec2(1, 0);
    case Direction::BOTH:
      return Vec2(1, 1);
    case Direction::NONE:
      break;
  }
  // A zero mask means drags and the wheel move nothing. The jump and percent methods do not
  // consult the mask.
  return Vec2(0, 0);
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  // Motion must end first, or the next update() would move the container on from the place set
  // here.
  stopAutoScroll();
  inner_->setPosition(clampPosition(position));
}

void ScrollView::stopAutoScroll() {
  gliding_ = bouncingBack_ = autoScrolling_ = false;
  velocity_ = Vec2();
}

bool ScrollView::isScrolling() const { return dragging_ || gliding_ || bouncingBack_ || autoScrolling_; }

// Y grows upwards, so the top of the content shows at the lowest container position and the bottom
// at 0.
void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), maxPosition().y)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(maxPosition().x, inner_->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minPosition().x, inner_->getPositionY())); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  // 0 percent is the top and 100 the bottom. With a range of -300 to 0, 25 percent gives y = -225.
  float y = minPosition().y + (maxPosition().y - minPosition().y) * t;
  scrollInnerTo(Vec2(inner_->getPositionX(), y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  // Runs the other way from the vertical case: the left end is the highest x. With a range of -400
  // to 0, 50 percent gives x = -200.
  float x = maxPosition().x + (minPosition().x - maxPosition().x) * t;
  scrollInnerTo(Vec2(x, inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollInnerTo(const Vec2& target, float seconds, bool attenuated) {
  // An immediate move also keeps autoDuration_ above zero, which update() divides by.
  if (seconds <= 0) {
    setInnerContainerPosition(target);
    return;
  }
  stopAutoScroll();
  autoScrolling_ = true;
  autoFrom_ = inner_->getPosition();
  autoTo_ = target;
  autoElapsed_ = 0;
  autoDuration_ = seconds;
  autoAttenuated_ = attenuated;
}

// --- dragging ---

void ScrollView::moveInner(const Vec2& delta, bool dragging) {
  Vec2 position = inner_->getPosition();
  Vec2 low = minPosition(), high = maxPosition();
  Vec2 step(delta.x * axisMask().x, delta.y * axisMask().y);
  if (dragging && bounce_) {
    // Pulling further past an edge meets resistance.
    if ((position.x <= low.x && step.x < 0) || (position.x >= high.x && step.x > 0))
      step.x *= kOverEdgeResistance;
    // The position before the step decides, so the step that crosses an edge counts in full and
    // later ones are halved: 10 points of finger travel then move the content 5.
    if ((position.y <= low.y && step.y < 0) || (position.y >= high.y && step.y > 0))
      step.y *= kOverEdgeResistance;
  }
  position += step;
  if (!bounce_) position = clampPosition(position);
  inner_->setPosition(position);
}

void ScrollView::handlePress(const Vec2& worldPoint) {
  stopAutoScroll();
  dragging_ = true;
  lastDragPoint_ = worldPoint;
  dragSteps_.clear();
  sinceLastMove_ = 0;
}

void ScrollView::handleMove(const Vec2& worldPoint) {
  if (!dragging_) return;
  // Both points are converted with the view's present transform, so the delta is in the view's own
  // units: in a view scaled by 2, 20 world points count as 10.
  Vec2 delta = convertToNodeSpace(worldPoint) - convertToNodeSpace(lastDragPoint_);
  lastDragPoint_ = worldPoint;
  moveInner(delta, true);
  // The finger's travel is recorded before edge resistance, along the scrolling axes, with the
  // time since the previous move.
  dragSteps_.push_back({Vec2(delta.x * axisMask().x, delta.y * axisMask().y), sinceLastMove_});
  if (dragSteps_.size() > 8) dragSteps_.erase(dragSteps_.begin());
  sinceLastMove_ = 0;
}

void ScrollView::handleRelease() {
  if (!dragging_) return;
  dragging_ = false;
  // Speed over the last steps, counting the time the finger rested before lifting.
  Vec2 travel;
  // Starting from the resting time means that a finger held still for 0.1 seconds adds no steps at
  // all.
  float seconds = sinceLastMove_;
  for (auto step = dragSteps_.rbegin(); step != dragSteps_.rend() && seconds < kVelocityWindow; ++step) {
    travel += step->delta;
    seconds += step->seconds;
  }
  dragSteps_.clear();
  Vec2 position = inner_->getPosition();
  // A bounce back takes precedence over a glide. This also resumes a bounce that a press had
  // caught midway.
  if (clampPosition(position) != position) {
    bouncingBack_ = true;
    return;
  }
  if (!inertia_ || sinceLastMove_ >= kVelocityWindow) return;
  // Three steps of 10 points lasting 1/60 second each give 30 / 0.05 = 600 points per second. A
  // tap without moves gives 0 and starts no glide.
  velocity_ = travel / std::max(seconds, kMinStepSeconds);
  gliding_ = velocity_.length() > kMinGlideSpeed;
}

void ScrollView::update(float dt) {
  if (dragging_) {
    // Adds up the time between moves, which handleMove() stores with its step and handleRelease()
    // reads as the resting time.
    sinceLastMove_ += dt;
    return;
  }
  if (autoScrolling_) {
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // The cubic curve starts fast and ends slowly: half the time covers 0.875 of the way.
    float eased = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    inner_->setPosition(Vec2::lerp(autoFrom_, autoTo_, eased));
    if (t >= 1) autoScrolling_ = false;
    return;
  }
  if (gliding_) {
    Vec2 position = inner_->getPosition();
    bool beyond = clampPosition(position) != position;
    // Exponential decay makes the slowdown independent of the frame rate. Inside the edges, 600
    // points per second falls to the stopping speed of 20 after about 1.1 seconds.
    velocity_ *= std::exp(-(beyond ? kOverEdgeDecay : kGlideDecay) * dt);
    moveInner(velocity_ * dt, false);
    position = inner_->getPosition();
    beyond = clampPosition(position) != position;
    // Without bounce the edge stops just the axis that met it, so a diagonal glide carries on
    // along the other.
    if (!bounce_ && (position.x <= minPosition().x || position.x >= maxPosition().x)) velocity_.x = 0;
    if (!bounce_ && (position.y <= minPosition().y || position.y >= maxPosition().y)) velocity_.y = 0;
    if (velocity_.length() < kMinGlideSpeed) {
      gliding_ = false;
      velocity_ = Vec2();
      // The position after the move decides whether the stopped glide must still return to the
      // edge.
      bouncingBack_ = beyond;
    }
    return;
  }
  if (bouncingBack_) {
    Vec2 position = inner_->getPosition();
    Vec2 target = clampPosition(position);
    // At 60 frames per second each step covers a fifth of what is left: 50 points become 40, then
    // 32. The cap at 1 keeps a long frame from overshooting.
    Vec2 next = position + (target - position) * std::min(1.0f, kBounceBackRate * dt);
    if (next.distance(target) < 0.5f) {
      next = target;
      bouncingBack_ = false;
    }
    inner_->setPosition(next);
  }
}

// --- touches on the view itself and on its children ---

bool ScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  // The base class decides first; a refused touch must not start a drag or stop a running scroll.
  if (!Layout::onTouchBegan(touch, event)) return false;
  handlePress(touch->getLocation());
  return true;
}

void ScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  Layout::onTouchMoved(touch, event);
  handleMove(touch->getLocation());
}

void ScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
  Layout::onTouchEnded(touch, event);
  handleRelease();
}

void ScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
  Layout::onTouchCancelled(touch, event);
  // A cancelled touch ends the drag like a lifted finger, so the content can still glide or bounce
  // back.
  handleRelease();
}

// Receives the touches of widgets inside the view. A press counts as a drag once it has travelled
// beyond the threshold; until then the child keeps it. Unlike the base version, this one does not
// pass the event further up.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, engine::Touch* touch) {
  Vec2 point = touch->getLocation();
  switch (type) {
    case TouchEventType::BEGAN:
      childDragScrolls_ = false;
      handlePress(point);
      break;
    case TouchEventType::MOVED:
      if (!childDragScrolls_ && point.distance(sender->getTouchBeganPosition()) > kChildDragThreshold)
        childDragScrolls_ = true;
      if (childDragScrolls_) {
        // The drag belongs to the view now: the child's press is cancelled.
        sender->setHighlighted(false);
        // The first call after the threshold covers the whole way from the press, since
        // lastDragPoint_ has stayed there.
        handleMove(point);
      }
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      handleRelease();
      break;
  }
}

// --- cloning ---

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
  Layout::copySpecialProperties(model);
  auto* view = dynamic_cast<const ScrollView*>(model);
  if (!view) return;
  direction_ = view->direction_;
  bounce_ = view->bounce_;
  inertia_ = view->inertia_;
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
  auto* view = dynamic_cast<const ScrollView*>(model);
  if (!view) {
    Layout::copyClonedWidgetChildren(model);
    return;
  }
  // Set directly rather than through the clamping methods, so the clone shows the same part of the
  // content as the model.
  inner_->setContentSize(view->inner_->getContentSize());
  inner_->setPosition(view->inner_->getPosition());
  // The new view already has its own container from init(), so the model's container is not
  // cloned, just what it holds.
  for (Node* child : view->inner_->getChildren()) {
    if (Node* copy = cloneNodeTree(child)) inner_->addChild(copy, child->getLocalZOrder());
  }
}

}  // namespace engine::ui
