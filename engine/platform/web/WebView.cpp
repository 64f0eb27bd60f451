// The web view: SDL's window on the page's canvas, pointers and fingers as touches, Escape and
// the page's back as Back, and the page hidden or shown as background and foreground.
#include "engine/platform/WebView.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "PageEvents.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr char kCanvas[] = "#canvas";

// The page's mark of the game's first picture (bench/web reads it from navigation start on).
EM_JS(void, markFirstFrame, (), { performance.mark('threeboards:first-frame'); });

}  // namespace

WebView::WebView() = default;

// Null when init fails; otherwise the view is autoreleased, so a caller that keeps it must retain
// it. A half-built view is deleted, and its destructor frees a window already made.
WebView* WebView::create(const std::string& title) {
  auto* view = new WebView();
  if (!view->init(title)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool WebView::init(const std::string& title) {
  // Starts video only if nobody has yet, so the view also works when the runner has done it.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError("platform", "cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  // Fingers arrive once, as fingers; SDL must not repeat them as mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Starting at zero and clamping to 1 below gives SDL a valid window size even when the canvas
  // has no layout yet.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       std::max(1, static_cast<int>(cssWidth)), std::max(1, static_cast<int>(cssHeight)),
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    logError("platform", "cannot create the canvas window: %s", SDL_GetError());
    return false;
  }
  SDL_Renderer* sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    logError("platform", "no WebGL renderer: %s", SDL_GetError());
    return false;
  }
  // Must come before fitToPage, whose refreshFrameSize reads the output size from the adopted
  // renderer.
  adoptRenderer(sdl, std::make_unique<Renderer>(sdl, window_));
  fitToPage();
  return true;
}

// Run at creation, on the page's resize events and on return from hiding. The window is sized in
// CSS pixels, the canvas's store in device pixels, and the frame size is then read back from the
// renderer.
void WebView::fitToPage() {
  if (!window_) return;
  // The page lays the canvas over the whole window; its backing store is that size in device pixels.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  pixelRatio_ = static_cast<float>(emscripten_get_device_pixel_ratio());
  const int width = std::max(1, static_cast<int>(cssWidth));
  const int height = std::max(1, static_cast<int>(cssHeight));
  SDL_SetWindowSize(window_, width, height);
  // Adding 0.5 rounds to the nearest pixel: 411 CSS pixels at a ratio of 2.625 are 1078.875,
  // stored as 1079.
  emscripten_set_canvas_element_size(kCanvas, static_cast<int>(width * pixelRatio_ + 0.5f),
                                     static_cast<int>(height * pixelRatio_ + 0.5f));
  refreshFrameSize();
}

void WebView::pollEvents() {
  // SDL's events go first, so touches already waiting are delivered before a Hidden event cancels
  // those still down.
  SdlView::pollEvents();
  for (PageEvent page : takePageEvents()) {
    switch (page) {
      case PageEvent::Hidden:
        setHidden(true);
        break;
      case PageEvent::Shown:
        setHidden(false);
        break;
      case PageEvent::Resized:
        fitToPage();
        break;
      case PageEvent::Back:
        // The page reports back as a single event, so the press and its release are both made
        // here.
        dispatchKey(KeyCode::Back, true);
        dispatchKey(KeyCode::Back, false);
        break;
    }
  }
}

// True means the event's type is handled here, even if this event was ignored, such as a key
// repeat or an unmapped key.
bool WebView::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_RENDER_DEVICE_RESET:
      if (renderer_) renderer_->recoverLostDevice();
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        refreshFrameSize();
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Skips clicks that SDL makes up from touches; handleFinger already reports those fingers.
      if (event.button.which != SDL_TOUCH_MOUSEID) handleLeftButton(event);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) handleLeftButton(event);
      return true;
    case SDL_MOUSEWHEEL: {
      // The pointer's place is asked of SDL's mouse state and scaled to frame pixels like a click.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      handleMouseScroll(windowPointToPixel(static_cast<float>(x), static_cast<float>(y)),
                        Vec2(event.wheel.preciseX, event.wheel.preciseY));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return true;
      const bool pressed = event.type == SDL_KEYDOWN;
      KeyCode key;
      if (gameKeyFor(event.key.keysym.sym, &key)) dispatchKey(key, pressed);
      return true;
    }
    default:
      return false;
  }
}

void WebView::setHidden(bool hidden) {
  // Repeated reports of the same state stop here, so the hooks run once for each change.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    // A drag cut short by leaving the page would otherwise never end.
    cancelActiveTouches();
    if (onEnterBackground) onEnterBackground();
  } else {
    // The page may have changed size while hidden, so the canvas is fitted before the foreground
    // hook runs.
    fitToPage();
    if (onEnterForeground) onEnterForeground();
  }
}

// The held state is cleared before the cancel is sent, so a later move or release of these touches
// is ignored. With the mouse and fingers 1 and 2 down, the ids are 0, 1 and 2; their positions are
// all given as zero.
void WebView::cancelActiveTouches() {
  std::vector<int> ids;
  if (mouseDown_) ids.push_back(0);
  mouseDown_ = false;
  for (const auto& entry : fingers_) ids.push_back(entry.second);
  fingers_.clear();
  if (!ids.empty()) handleTouchesCancel(ids, std::vector<Vec2>(ids.size(), Vec2(0.0f, 0.0f)));
}

void WebView::render(Scene* scene) {
  // Nothing is drawn while hidden, after end(), or before a renderer is adopted.
  if (!open_ || !renderer_ || hidden_) return;
  renderer_->drawScreen(*this, scene);
  SDL_RenderPresent(sdlRenderer_);
  // Marked after presenting, and only once, so the time logged includes the first drawing.
  if (!presented_) {
    presented_ = true;
    markFirstFrame();
    logInfo("platform", "first frame %.0f ms after the page's start", emscripten_get_now());
  }
}

}  // namespace engine
