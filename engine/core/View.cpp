#include "engine/core/View.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"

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

View::~View() {
  for (Touch* t : touches_) t->release();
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
  if (designSize_.width <= 0 || designSize_.height <= 0) return;
  scaleX_ = frameSize_.width / designSize_.width;
  scaleY_ = frameSize_.height / designSize_.height;
  if (policy_ == ResolutionPolicy::ShowAll) {
    scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
  }
  float w = designSize_.width * scaleX_;
  float h = designSize_.height * scaleY_;
  viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Size View::getVisibleSize() const { return designSize_; }

Vec2 View::getVisibleOrigin() const { return Vec2::ZERO; }

Vec2 View::framePixelToDesign(const Vec2& pixel) const {
  return Vec2((pixel.x - viewport_.origin.x) / scaleX_,
              (viewport_.origin.y + viewport_.size.height - pixel.y) / scaleY_);
}

Vec2 View::designToFramePixel(const Vec2& point) const {
  return Vec2(viewport_.origin.x + point.x * scaleX_,
              viewport_.origin.y + viewport_.size.height - point.y * scaleY_);
}

void View::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(Phase::Began, ids, pixels);
}

void View::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(Phase::Moved, ids, pixels);
}

void View::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(Phase::Ended, ids, pixels);
}

void View::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  handleTouches(Phase::Cancelled, ids, pixels);
}

void View::handleMouseScroll(const Vec2& pixel, const Vec2& notches) {
  EventMouseScroll event(framePixelToDesign(pixel), notches);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void View::handleTouches(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
  std::vector<Touch*> batch;
  size_t n = std::min(ids.size(), pixels.size());
  for (size_t i = 0; i < n; ++i) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](Touch* t) { return t->getId() == ids[i]; });
    Touch* touch = it == touches_.end() ? nullptr : *it;
    if (phase == Phase::Began) {
      if (touch) continue;  // a second press of a finger already down
      touch = new Touch();
      touches_.push_back(touch);
    } else if (!touch) {
      continue;  // moves and ends of touches we never saw begin
    }
    touch->setTouchInfo(ids[i], framePixelToDesign(pixels[i]));
    batch.push_back(touch);
  }
  if (batch.empty()) return;

  static constexpr EventTouch::Phase kPhases[] = {EventTouch::Phase::Began, EventTouch::Phase::Moved,
                                                  EventTouch::Phase::Ended, EventTouch::Phase::Cancelled};
  std::vector<RefPtr<Touch>> keep(batch.begin(), batch.end());
  EventTouch event(kPhases[static_cast<int>(phase)], batch);
  Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);

  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (Touch* t : batch) {
      touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
      t->release();
    }
  }
}

}  // namespace engine
