/*
 * Gives widgets their touch handling, press states, sizing and cloning. A touch passes the
 * enabled, visibility, box and clipping checks, then changes the highlight, is reported to the
 * nearest widget ancestor, and at last reaches the call-backs; the ancestor may drop the
 * highlight, which turns the coming click into a cancel. Cloning makes an empty object of the
 * right type, copies its properties and then its children, going through cloneNodeTree() for nodes
 * of mixed kinds.
 */
#include "engine/ui/Widget.h"

#include <typeinfo>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine::ui {

namespace {

// Copies what every node has; children are not touched.
void copyNodeProperties(Node* to, const Node* from) {
  // Content size is left out: plain nodes and widgets have it copied separately, and a sprite is
  // given its frame instead.
  to->setName(from->getName());
  to->setTag(from->getTag());
  to->setLocalZOrder(from->getLocalZOrder());
  to->setPosition(from->getPosition());
  to->setAnchorPoint(from->getAnchorPoint());
  to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
  to->setScaleX(from->getScaleX());
  to->setScaleY(from->getScaleY());
  to->setRotation(from->getRotation());
  to->setVisible(from->isVisible());
  to->setOpacity(from->getOpacity());
  to->setColor(from->getColor());
  to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
  to->setCascadeColorEnabled(from->isCascadeColorEnabled());
}

void cloneChildrenInto(Node* to, const Node* from) {
  for (Node* child : const_cast<Node*>(from)->getChildren()) {
    // A child that cannot be cloned gives null and is left out together with everything below it.
    if (Node* copy = cloneNodeTree(child)) to->addChild(copy, child->getLocalZOrder());
  }
}

}  // namespace

Node* cloneNodeTree(const Node* node) {
  if (!node) return nullptr;
  // Widgets come first because clone() is their own way to copy type, properties and children.
  if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
  Node* copy = nullptr;
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
    // The exact type is required: a class derived from Sprite would pass the cast above but come
    // out as a plain Sprite without its own state.
    if (typeid(*node) != typeid(Sprite)) {
      logWarn("ui", "clone: node '%s' of an unsupported sprite kind skipped", node->getName().c_str());
      return nullptr;
    }
    Sprite* s = Sprite::create();
    if (SpriteFrame* frame = sprite->getSpriteFrame()) s->setSpriteFrame(frame);
    s->setFlippedX(sprite->isFlippedX());
    s->setFlippedY(sprite->isFlippedY());
    s->setBlendMode(sprite->getBlendMode());
    copy = s;
  } else if (typeid(*node) == typeid(Node)) {
    copy = Node::create();
    copy->setContentSize(node->getContentSize());
  } else {
    logWarn("ui", "clone: node '%s' of a kind that cannot be cloned skipped", node->getName().c_str());
    return nullptr;
  }
  copyNodeProperties(copy, node);
  cloneChildrenInto(copy, node);
  return copy;
}

// The listener's functions share this pointer to the widget. The destructor sets it to null, so a
// function called after that does nothing instead of reaching a destroyed object.
Widget::Widget() : self_(std::make_shared<Widget*>(this)) {}

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

Widget::~Widget() {
  *self_ = nullptr;
  if (listener_) {
    // The director may already be gone when a widget is destroyed; then the listener is just
    // released.
    if (Director* director = Director::getInstanceIfExists()) {
      if (listener_->isRegistered()) director->getEventDispatcher()->removeEventListener(listener_);
    }
    listener_->release();
  }
}

// --- touch ---

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  updateTouchListener();
}

void Widget::setSwallowTouches(bool swallow) {
  swallowTouches_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

// Brings the listener in line with touchEnabled_. Repeated calls do no harm: the listener is
// created once, and registered again just when it is not registered.
void Widget::updateTouchListener() {
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (!touchEnabled_) {
    if (listener_) {
      if (listener_->isRegistered()) dispatcher->removeEventListener(listener_);
      listener_->release();
      listener_ = nullptr;
    }
    return;
  }
  if (!listener_) {
    listener_ = EventListenerTouchOneByOne::create();
    // The widget's own reference keeps the listener alive while it is unregistered, so onEnter()
    // can register the same one again.
    listener_->retain();
    std::shared_ptr<Widget*> self = self_;
    listener_->onTouchBegan = [self](Touch* t, Event* e) {
      return *self ? (*self)->onTouchBegan(t, e) : false;
    };
    listener_->onTouchMoved = [self](Touch* t, Event* e) {
      if (*self) (*self)->onTouchMoved(t, e);
    };
    listener_->onTouchEnded = [self](Touch* t, Event* e) {
      if (*self) (*self)->onTouchEnded(t, e);
    };
    listener_->onTouchCancelled = [self](Touch* t, Event* e) {
      if (*self) (*self)->onTouchCancelled(t, e);
    };
  }
  // Applied here too, because setSwallowTouches() just stores the value while there is no
  // listener.
  listener_->setSwallowTouches(swallowTouches_);
  if (!listener_->isRegistered()) dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onEnter() {
  Node::onEnter();
  // A clean-up on removal drops the listener; a widget added again takes touches again.
  if (touchEnabled_) updateTouchListener();
}

void Widget::onExit() {
  Node::onExit();
  // A widget that leaves the scene while pressed loses its pressed look, and a touch that ends
  // without another move then counts as cancelled.
  if (highlighted_) setHighlighted(false);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  // Testing in the node's own space takes the widget's position, scale and rotation into account.
  Vec2 local = convertToNodeSpace(worldPoint);
  return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  for (Node* node = parent_; node; node = node->getParent()) {
    auto* widget = dynamic_cast<Widget*>(node);
    // A button half scrolled out of a clipping list is refused on its hidden half, although its
    // own box contains the point. The widget's own clipping_ plays no part.
    if (widget && widget->clipping_ && !widget->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::isAncestorsVisible() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

Widget* Widget::getWidgetParent() const {
  for (Node* node = parent_; node; node = node->getParent()) {
    // Plain nodes in between are passed over, so a button inside a bare Node still reports to the
    // widget around it.
    if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
  }
  return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // Passes the touch on upwards with the same sender, until an override deals with it, no widget
  // ancestor is left, or a widget has propagateTouches_ off.
  Widget* parent = propagateTouches_ ? getWidgetParent() : nullptr;
  if (parent) parent->interceptTouchEvent(type, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
  if (!running_ || !touchEnabled_ || !enabled_ || !isAncestorsVisible()) return false;
  Vec2 point = touch->getLocation();
  if (!hitTest(point) || !isClippingParentContainsPoint(point)) return false;
  // Call-backs may remove this widget from its parent; the extra reference keeps it alive until
  // the method returns.
  RefPtr<Widget> keepAlive(this);
  touchBeganPosition_ = point;
  setHighlighted(true);
  if (Widget* parent = propagateTouches_ ? getWidgetParent() : nullptr)
    parent->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
  pushDownEvent();
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
  RefPtr<Widget> keepAlive(this);
  touchMovePosition_ = touch->getLocation();
  // The highlight is set before the parent hears of the move, so a scroll view that has taken over
  // the drag can drop it again each time. In the other order the child would stay pressed and
  // click at the end.
  setHighlighted(enabled_ && hitTest(touchMovePosition_) &&
                 isClippingParentContainsPoint(touchMovePosition_));
  if (Widget* parent = propagateTouches_ ? getWidgetParent() : nullptr)
    parent->interceptTouchEvent(TouchEventType::MOVED, this, touch);
  moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
  RefPtr<Widget> keepAlive(this);
  touchEndPosition_ = touch->getLocation();
  if (Widget* parent = propagateTouches_ ? getWidgetParent() : nullptr)
    parent->interceptTouchEvent(TouchEventType::ENDED, this, touch);
  // A touch may end away from where it last moved.
  bool inside = highlighted_ && enabled_ && hitTest(touchEndPosition_) &&
                isClippingParentContainsPoint(touchEndPosition_);
  // Cleared after the result has been worked out from it, and before the call-backs, which
  // therefore see the widget unpressed.
  setHighlighted(false);
  if (inside)
    releaseUpEvent();
  else
    cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
  RefPtr<Widget> keepAlive(this);
  touchEndPosition_ = touch->getLocation();
  setHighlighted(false);
  if (Widget* parent = propagateTouches_ ? getWidgetParent() : nullptr)
    parent->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
  cancelUpEvent();
}

void Widget::pushDownEvent() { fireTouchEvent(TouchEventType::BEGAN); }
void Widget::moveEvent() { fireTouchEvent(TouchEventType::MOVED); }
void Widget::cancelUpEvent() { fireTouchEvent(TouchEventType::CANCELED); }

void Widget::releaseUpEvent() {
  // Touch handlers hear of the release before the click handler. They may remove the widget, so a
  // caller must hold a reference, as onTouchEnded() does, for clickCallback_ to be readable
  // afterwards.
  fireTouchEvent(TouchEventType::ENDED);
  if (clickCallback_) {
    // A copy, so a handler may replace the call-back while it runs.
    ClickCallback callback = clickCallback_;
    callback(this);
  }
}

void Widget::fireTouchEvent(TouchEventType type) {
  if (!touchCallback_) return;
  TouchCallback callback = touchCallback_;
  callback(this, type);
}

// --- states ---

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Written directly so that onPressStateChanged() runs once for both changes. A press under way
  // when the widget is disabled ends as a cancel.
  highlighted_ = false;
  onPressStateChanged();
}

void Widget::setBright(bool bright) {
  if (bright == bright_) return;
  // Changes the state reported to onPressStateChanged() but not touch handling, whose checks do
  // not read bright_.
  bright_ = bright;
  onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onPressStateChanged();
}

// --- size ---

void Widget::ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }

void Widget::setContentSize(const Size& size) {
  // An explicit size ends automatic sizing; adaptContentSize() is the way to resize without
  // touching this flag.
  ignoreSize_ = false;
  Node::setContentSize(size);
  onSizeChanged();
}

void Widget::adaptContentSize(const Size& size) {
  Node::setContentSize(size);
  onSizeChanged();
}

// --- cloning ---

Widget* Widget::clone() const {
  Widget* copy = createCloneInstance();
  if (!copy) return nullptr;
  // Properties go first: they set the size, and onSizeChanged() may refit inner parts, which would
  // disturb what the children step has put in place.
  copy->copyProperties(this);
  copy->copyClonedWidgetChildren(this);
  return copy;
}

// A subclass must override this to return its own type, or its clones come out as the type of the
// nearest override.
Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget* model) {
  copyNodeProperties(this, model);
  // The setter is used because a clone that takes touches needs its own listener.
  setTouchEnabled(model->touchEnabled_);
  setSwallowTouches(model->swallowTouches_);
  propagateTouches_ = model->propagateTouches_;
  enabled_ = model->enabled_;
  bright_ = model->bright_;
  clipping_ = model->clipping_;
  copySpecialProperties(model);
  // Restored after copySpecialProperties(), which may resize the widget, as a text does when it
  // rebuilds its label. The size follows through adaptContentSize(), which leaves the flag alone.
  ignoreSize_ = model->ignoreSize_;
  adaptContentSize(model->contentSize_);
  // The state fields above were written directly, so the look is refreshed once here. The
  // highlight and the call-backs are not copied by this method.
  onPressStateChanged();
}

void Widget::copyClonedWidgetChildren(const Widget* model) { cloneChildrenInto(this, model); }

}  // namespace engine::ui
