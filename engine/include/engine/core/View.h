// The view: frame size in pixels, design resolution and fit policy, and the conversion of
// screen points into design space. Platforms derive from it to present frames and feed input.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Renderer;
class Scene;

enum class ResolutionPolicy {
  // The whole design area shows, scaled uniformly; strips stay empty on two sides.
  ShowAll,
  // The design area is stretched to the frame.
  ExactFit,
};

class View : public Ref {
 public:
  // A view with no window: frame size given in pixels (tests and headless runs).
  static View* createWithFrameSize(const Size& frameSize);
  bool initWithFrameSize(const Size& frameSize);

  void setFrameSize(const Size& pixels);
  const Size& getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Pixels per design point on each axis.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The part of the frame that shows the design area, in pixels.
  const Rect& getViewPortRect() const { return viewport_; }
  // The design area seen on screen: with ShowAll the whole design area, origin (0, 0).
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // Chooses the content set whose pictures hold at least a texel per pixel of this view; the
  // director's view does so whenever its frame or design size changes.
  void chooseContentSet() const;

  // Frame pixel (origin top left, y down) to design point (origin bottom left, y up), and back.
  Vec2 framePixelToDesign(const Vec2& pixel) const;
  Vec2 designToFramePixel(const Vec2& point) const;

  // Feeds input in frame pixels (top-left origin); converted to design space and dispatched.
  void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
  void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
  void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
  void handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels);
  // The same with the points already in design space (a replay feeds recorded points this way).
  // Each touch passes the input gate first; one held back there does not reach the game.
  void handleTouchesAt(EventTouch::Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points);
  // A mouse wheel turn of `notches` (y > 0 away from the player) with the pointer at `pixel`, and
  // the same at a design point; it passes the input gate first.
  void handleMouseScroll(const Vec2& pixel, const Vec2& notches);
  void handleMouseScrollAt(const Vec2& point, const Vec2& notches);

  // Platform hooks: draw the scene and present the frame; false while the window is gone.
  virtual void render(Scene* scene) {}
  virtual bool isOpen() const { return true; }
  virtual void end() {}
  // The renderer drawing into this view, if any.
  virtual Renderer* getRenderer() { return nullptr; }

  View() = default;
  ~View() override;

 protected:
  void updateViewport();

 private:
  void handleTouches(EventTouch::Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& pixels);

  Size frameSize_{480, 800};
  Size designSize_{480, 800};
  ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
  float scaleX_ = 1, scaleY_ = 1;
  Rect viewport_;
  std::vector<class Touch*> touches_;  // active touches, retained
  std::vector<int> heldIds_;           // live touches the input gate held back as they began
  // Touches fed back by a replay, kept apart: a live finger never ends a replayed one.
  std::vector<class Touch*> fedBackTouches_;
};

}  // namespace engine
