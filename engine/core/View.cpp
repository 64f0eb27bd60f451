/*
 * Fits a design area into the window's frame and turns raw touches and scrolls into events in
 * design points. A change of frame or design size recomputes the scales and viewport, which the
 * pixel conversions then rely on, so a positive design size must be set before pixel input
 * arrives. Touch handlers converge on handleTouchesAt, which matches finger ids to the touches it
 * keeps, asks admitInput about each one and hands the admitted ones to the director's dispatcher
 * as one batch.
 */
#include "engine/core/View.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"

namespace engine {

View* View::createWithFrameSize(const Size& frameSize) {
  auto* view = new View();
  view->initWithFrameSize(frameSize);
  view->autorelease();
  return view;
}

bool View::initWithFrameSize(const Size& frameSize) {
  setFrameSize(frameSize);
  return true;
}

// Touches still down hold the reference they were created with, which the lists own.
View::~View() {
  for (Touch* t : touches_) t->release();
  for (Touch* t : fedBackTouches_) t->release();
}

void View::setFrameSize(const Size& pixels) {
  frameSize_ = pixels;
  updateViewport();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  designSize_ = Size(width, height);
  policy_ = policy;
  updateViewport();
}

void View::updateViewport() {
  // The frame size may be set before the design size; returning here avoids a division by zero.
  if (designSize_.width <= 0 || designSize_.height <= 0) return;
  scaleX_ = frameSize_.width / designSize_.width;
  scaleY_ = frameSize_.height / designSize_.height;
  // The smaller scale shows the whole design, centred between bars. A 400x400 design in a 1000x500
  // frame has scales 2.5 and 1.25; 1.25 wins, and the 500x500 viewport starts at (250, 0). Other
  // policies stretch each axis to fill the frame.
  if (policy_ == ResolutionPolicy::ShowAll) {
    scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
  }
  float w = designSize_.width * scaleX_;
  float h = designSize_.height * scaleY_;
  viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
  // The content scale is shared through FileUtils, so only the view the director holds may change
  // it.
  Director* director = Director::getInstanceIfExists();
  if (director && director->getView() == this) chooseContentSet();
}

void View::chooseContentSet() const {
  FileUtils* files = FileUtils::getInstance();
  const int before = files->getContentScale();
  // The larger scale decides, so the choice suits the axis that is magnified most.
  const int chosen = files->chooseContentScale(std::max(scaleX_, scaleY_));
  if (chosen != before)
    logInfo("files",
            "pictures of the %dx set from the next scene on (%.0fx%.0f frame, %.2f pixels per design point)",
            chosen, double(frameSize_.width), double(frameSize_.height), double(std::max(scaleX_, scaleY_)));
}

Size View::getVisibleSize() const { return designSize_; }

Vec2 View::getVisibleOrigin() const { return Vec2::ZERO; }

// Pixels count y downwards from the top, design points upwards from the bottom, hence the flip. In
// the 1000x500 example, pixel (250, 500) is design point (0, 0) and pixel (500, 250) is (200,
// 200).
Vec2 View::framePixelToDesign(const Vec2& pixel) const {
  return Vec2((pixel.x - viewport_.origin.x) / scaleX_,
              (viewport_.origin.y + viewport_.size.height - pixel.y) / scaleY_);
}

Vec2 View::designToFramePixel(const Vec2& point) const {
  return Vec2(viewport_.origin.x + point.x * scaleX_,
              viewport_.origin.y + viewport_.size.height - point.y * scaleY_);
}

void View::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(EventTouch::Phase::Began, ids, pixels);
}

void View::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(EventTouch::Phase::Moved, ids, pixels);
}

void View::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(EventTouch::Phase::Ended, ids, pixels);
}

void View::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(EventTouch::Phase::Cancelled, ids, pixels);
}

void View::handleMouseScroll(const Vec2& pixel, const Vec2& notches) {
  handleMouseScrollAt(framePixelToDesign(pixel), notches);
}

// Takes a design point directly. The 0 fills the record's id, as a scroll belongs to no finger.
void View::handleMouseScrollAt(const Vec2& point, const Vec2& notches) {
  if (!admitInput({InputRecord::Kind::Scroll, 0, point, notches})) return;
  EventMouseScroll event(point, notches);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void View::handleTouches(EventTouch::Phase phase, const std::vector<int>& ids,
                         const std::vector<Vec2>& pixels) {
  std::vector<Vec2> points;
  points.reserve(pixels.size());
  for (const Vec2& pixel : pixels) points.push_back(framePixelToDesign(pixel));
  handleTouchesAt(phase, ids, points);
}

// Each touch goes through begin, moves, then end or cancel. Its Touch object is created at the
// begin and reused until the end, so listeners see the same pointer throughout.
void View::handleTouchesAt(EventTouch::Phase phase, const std::vector<int>& ids,
                           const std::vector<Vec2>& points) {
  // Indexed by the phase's numeric value, so the order must match that of EventTouch::Phase.
  static constexpr InputRecord::Kind kKinds[] = {InputRecord::Kind::TouchBegan, InputRecord::Kind::TouchMoved,
                                                 InputRecord::Kind::TouchEnded,
                                                 InputRecord::Kind::TouchCancelled};
  const bool ending = phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled;
  const bool fedBack = isFeedingBack();
  // Fed-back input keeps its own list, so a finger id in it cannot collide with the same id from a
  // live touch.
  std::vector<Touch*>& touches = fedBack ? fedBackTouches_ : touches_;
  std::vector<Touch*> batch;
  // Ids without a point, or points without an id, are ignored.
  size_t n = std::min(ids.size(), points.size());
  for (size_t i = 0; i < n; ++i) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](Touch* t) { return t->getId() == ids[i]; });
    Touch* touch = it == touches.end() ? nullptr : *it;
    if (phase == EventTouch::Phase::Began && touch) continue;  // a second press of a finger already down
    if (phase != EventTouch::Phase::Began && !touch)
      continue;  // moves and ends of touches we never saw begin
    // A touch held back as it began stays held to its end; the gate still sees each phase.
    const bool wasHeld =
        !fedBack && touch && std::find(heldIds_.begin(), heldIds_.end(), ids[i]) != heldIds_.end();
    // admitInput stands first so that it is called for held touches too; the other order would
    // skip it.
    if (!admitInput({kKinds[static_cast<int>(phase)], ids[i], points[i], Vec2::ZERO}) || wasHeld) {
      // A refused begin is still recorded, with its id marked as held. Without that mark, a later
      // admitted move or end would reach listeners that were never told of the begin.
      if (!touch) {
        touch = new Touch();
        touch->setTouchInfo(ids[i], points[i]);
        touches.push_back(touch);
        heldIds_.push_back(ids[i]);
      } else if (ending) {
        touches.erase(it);
        touch->release();
        heldIds_.erase(std::remove(heldIds_.begin(), heldIds_.end(), ids[i]), heldIds_.end());
      }
      continue;
    }
    if (!touch) {
      touch = new Touch();
      touches.push_back(touch);
    }
    touch->setTouchInfo(ids[i], points[i]);
    batch.push_back(touch);
  }
  if (batch.empty()) return;

  // Keeps each touch alive through the dispatch, even if a listener's action drops the list's
  // reference.
  std::vector<RefPtr<Touch>> keep(batch.begin(), batch.end());
  EventTouch event(phase, batch);
  Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);

  if (ending) {
    // Ended touches leave the list only after listeners have seen them. They are looked up again
    // by pointer because the list may have changed during the dispatch; the release gives up the
    // reference from creation.
    for (Touch* t : batch) {
      touches.erase(std::remove(touches.begin(), touches.end(), t), touches.end());
      t->release();
    }
  }
}

}  // namespace engine
