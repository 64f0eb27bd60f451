// The web view: SDL's window on the page's canvas, drawn through WebGL, turning pointer, touch and
// key events into engine input and the page's hiding and showing into application hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/SdlView.h"

namespace engine {

class WebView : public SdlView {
 public:
  // The canvas, sized to the page's window in device pixels (CSS size times devicePixelRatio).
  // Autoreleased; null (logged) when SDL cannot make the window. SDL video must be initialised.
  static WebView* create(const std::string& title);

  // Handles every pending SDL event, then the page's own (resize, visibility, back). Engine thread.
  // The page hidden (another tab, the phone's home screen, leaving) and shown again reach the
  // application through onEnterBackground and onEnterForeground.
  void pollEvents();
  bool handleEvent(const SDL_Event& event) override;
  // The page was hidden or shown again (visibilitychange, pagehide, pageshow).
  void setHidden(bool hidden);
  // The browser window changed size or the phone turned: the canvas follows it.
  void fitToPage();

  // Draws the scene into the design viewport and presents; nothing while the page is hidden.
  void render(Scene* scene) override;

  bool isInBackground() const { return hidden_; }
  // devicePixelRatio when the canvas was last fitted.
  float pixelRatio() const { return pixelRatio_; }

 private:
  WebView();
  bool init(const std::string& title);
  void cancelActiveTouches();

  bool hidden_ = false;
  bool presented_ = false;  // a frame has been shown
  float pixelRatio_ = 1.0f;
};

}  // namespace engine
