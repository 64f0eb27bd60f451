// Base of every UI widget: touch handling through the event dispatcher (hit test, swallowing,
// press and release with began/moved/ended/canceled events), enabled and bright states, and
// cloning of a whole widget subtree.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {
class EventListenerTouchOneByOne;
class EventMouseScroll;
class Event;
class Touch;
}  // namespace engine

namespace engine::ui {

// Where a picture name is looked up: a file through the search paths, or a sprite-sheet frame
// already in the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

class Widget : public engine::Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchCallback = std::function<void(engine::Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(engine::Ref* sender)>;

  // New autoreleased widget with touch off and a zero size.
  static Widget* create();
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  Widget();
  bool init() override;
  ~Widget() override;

  // --- touch ---
  // Registers (or drops) this widget's touch listener with the running director's dispatcher.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // When on (the default) a touch this widget claims does not reach the listeners behind it.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallowTouches_; }
  // When on (the default) touch phases are also reported to the nearest widget ancestor
  // (a scroll view uses this to scroll when a drag starts on one of its buttons).
  void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
  bool isPropagateTouchEvents() const { return propagateTouches_; }
  // Whether a world (design-space) point lies inside the content rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;
  // Whether every clipping ancestor contains the world point (clipped-away parts take no touch).
  bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
  // Called on every touch phase with the touch's phase; replaces any earlier listener.
  void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
  // Called when a touch that began on the widget ends on it (after the ENDED event).
  void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }
  // Location of the touch at the last phase seen, in world space.
  const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
  const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
  const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

  // --- states ---
  // A disabled widget ignores touches (and shows its disabled look where it has one).
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // A widget that is not bright shows its disabled look but still takes touches.
  virtual void setBright(bool bright);
  bool isBright() const { return bright_; }
  // Pressed look; set while a claimed touch is inside the widget.
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // --- size ---
  // When true (the default for picture widgets) the content size follows the picture or text;
  // setting a content size turns it off.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  void setContentSize(const Size& size) override;

  // --- cloning ---
  // A new autoreleased copy of this widget with its properties and a copy of every child
  // (widgets, plain nodes and sprites; other node kinds are skipped with a log line).
  // Listeners and call-backs are not copied.
  Widget* clone() const;

  // --- for widget subclasses and containers ---
  // A descendant reports a touch phase it handled; the default passes it further up.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, engine::Touch* touch);
  // The nearest ancestor that is a widget, or null.
  Widget* getWidgetParent() const;

  void onEnter() override;
  void onExit() override;

 protected:
  // Touch hooks; a subclass may extend them (call the base).
  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
  // Press and release steps: the default fires the events; buttons and check boxes add to them.
  virtual void pushDownEvent();
  virtual void moveEvent();
  virtual void releaseUpEvent();
  virtual void cancelUpEvent();
  // The look changed (enabled, bright or highlighted); subclasses pick the picture to show.
  virtual void onPressStateChanged() {}
  // The content size changed; subclasses lay out their pictures.
  virtual void onSizeChanged() {}
  // Sets the content size from the widget's own picture or text (keeps the adapt flag).
  void adaptContentSize(const Size& size);

  // Cloning: a fresh instance of the same class, then this class's own properties copied over.
  virtual Widget* createCloneInstance() const;
  virtual void copySpecialProperties(const Widget* model) {}
  // Copies the model's children into this clone; a container with an inner node overrides it.
  virtual void copyClonedWidgetChildren(const Widget* model);
  void copyProperties(const Widget* model);

  void fireTouchEvent(TouchEventType type);
  bool isAncestorsVisible() const;
  void updateTouchListener();

  bool touchEnabled_ = false;
  bool swallowTouches_ = true;
  bool propagateTouches_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool ignoreSize_ = false;
  // Whether this widget clips its children to its content rectangle.
  bool clipping_ = false;
  Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;

 private:
  engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
  // Cleared when the widget dies, so that the listener's hooks never reach a freed widget.
  std::shared_ptr<Widget*> self_;
};

// A copy of any node subtree of widgets, plain nodes and sprites (autoreleased); null for other kinds.
engine::Node* cloneNodeTree(const engine::Node* node);

}  // namespace engine::ui
