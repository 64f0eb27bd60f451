// The desktop view: window or surface, renderer, and SDL events turned into engine input.
#include "engine/platform/DesktopView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "EventWait.h"
#include "FullscreenGrant.h"
#include "GraphicsDriverPin.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

DesktopView::DesktopView() = default;

DesktopView::~DesktopView() { end(); }

DesktopView* DesktopView::createWindowed(const std::string& title, const Size& points, bool fullscreen,
                                         const std::string& renderer) {
  auto* view = new DesktopView();
  if (!view->initWindowed(title, points, fullscreen, renderer)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

// Makes a view without a window, drawn into a memory surface of the given pixel size. Ownership
// works as in createWindowed().
DesktopView* DesktopView::createHeadless(const Size& pixels) {
  auto* view = new DesktopView();
  if (!view->initHeadless(pixels)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool DesktopView::initWindowed(const std::string& title, const Size& points, bool fullscreen,
                               const std::string& renderer) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError("platform", "cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  // Fingers and the mouse stay apart: each becomes its own touch, never both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Closing the window is reported once, as its close event, not again as a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Full screen comes after the window is up, through the same check as F11.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, static_cast<int>(points.width)),
                             std::max(1, static_cast<int>(points.height)),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    logError("platform", "cannot create the window: %s", SDL_GetError());
    return false;
  }
  // A window drawn in software is composited into its surface, which reaches the screen faster as the
  // system's own shared picture than through a GPU texture (and loads no GPU driver for it).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // A window of the off-screen or dummy driver is never seen: it draws in software, exactly as
  // a headless run does.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  SDL_Renderer* sdl = unseen ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)
                             : createWindowRenderer(window_, renderer);
  if (!sdl) {
    logError("platform", "cannot create a renderer: %s", SDL_GetError());
    return false;
  }
  keepGraphicsDriversLoaded();
  eventWait_ = std::make_unique<EventWait>(window_);
  if (!initRenderer(sdl)) return false;
  if (fullscreen) setFullscreen(true);
  return true;
}

bool DesktopView::initHeadless(const Size& pixels) {
  const int width = std::max(1, static_cast<int>(pixels.width));
  const int height = std::max(1, static_cast<int>(pixels.height));
  // The byte order of a window's surface (and of the pictures on the CPU path), which pixman blends fastest.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    logError("platform", "cannot create a %dx%d surface: %s", width, height, SDL_GetError());
    return false;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl) {
    logError("platform", "cannot create the software renderer: %s", SDL_GetError());
    return false;
  }
  return initRenderer(sdl);
}

bool DesktopView::initRenderer(SDL_Renderer* sdl) {
  // Without a GPU the screen is composited on the CPU, into the window's surface or the headless one.
  adoptRenderer(
      sdl, window_ ? std::make_unique<Renderer>(sdl, window_) : std::make_unique<Renderer>(sdl, surface_));
  return true;
}

void DesktopView::end() {
  SdlView::end();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

void DesktopView::pollEvents() {
  if (!eventWait_ || eventWait_->takeReadDue()) SDL_PumpEvents();
  handleQueuedEvents();
}

void DesktopView::waitForEvents(int ms) {
  if (eventWait_)
    eventWait_->wait(ms);
  else
    SDL_WaitEventTimeout(nullptr, ms);
}

bool DesktopView::handleEvent(const SDL_Event& event) {
  const Uint32 ownId = window_ ? SDL_GetWindowID(window_) : 0;
  auto mine = [&](Uint32 windowId) { return !window_ || windowId == 0 || windowId == ownId; };
  switch (event.type) {
    case SDL_RENDER_DEVICE_RESET:
      if (renderer_) renderer_->recoverLostDevice();
      return true;
    case SDL_QUIT:
      requestClose();
      return true;
    case SDL_WINDOWEVENT: {
      if (!mine(event.window.windowID)) return false;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          updateBackground(true, focused_);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          updateBackground(false, focused_);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          updateBackground(minimised_, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          updateBackground(minimised_, true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          refreshFrameSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          requestClose();
          break;
        default:
          break;
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!mine(event.button.windowID) || event.button.which == SDL_TOUCH_MOUSEID) return false;
      handleLeftButton(event);
      return true;
    case SDL_MOUSEMOTION:
      if (!mine(event.motion.windowID) || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      handleLeftButton(event);
      return true;
    case SDL_MOUSEWHEEL: {
      if (!mine(event.wheel.windowID) || event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A "natural scrolling" setting flips the numbers; the list still follows the fingers.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      handleMouseScroll(
          windowPointToPixel(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)),
          Vec2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!mine(event.tfinger.windowID)) return false;
      handleFinger(event);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!mine(event.key.windowID)) return false;
      handleKey(event);
      return true;
    default:
      return false;
  }
}

void DesktopView::handleKey(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  const bool pressed = event.type == SDL_KEYDOWN;
  if (!pressed) {
    // The release of a key the view kept for itself stays with the view.
    if (swallowedKeys_.erase(key.scancode)) return;
  } else {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT))) {
      swallowedKeys_.insert(key.scancode);
      if (!event.key.repeat) setFullscreen(!isFullscreen());
      return;
    }
    if (event.key.repeat) return;
  }
  KeyCode game;
  if (gameKeyFor(key.sym, &game)) dispatchKey(game, pressed);
}

// Stores both flags and compares isInBackground() before and after, so the hooks run on a change
// of the combined state and not on each window event. Touches are cancelled before the background
// hook, so that hook runs with no touch still held.
void DesktopView::updateBackground(bool minimised, bool focused) {
  const bool wasBackground = isInBackground();
  minimised_ = minimised;
  focused_ = focused;
  const bool nowBackground = isInBackground();
  if (nowBackground == wasBackground) return;
  if (nowBackground) {
    // A drag cut short by leaving the window would otherwise never end.
    cancelActiveTouches();
    if (onEnterBackground) onEnterBackground();
  } else if (onEnterForeground) {
    onEnterForeground();
  }
}

// Collects the held mouse button and all fingers into one cancel call, where ids[i] belongs to
// pixels[i]. The mouse position can still be asked for; finger positions are not stored, so they
// are sent as (0, 0). The tracking state is cleared before the handlers run, so a nested call
// finds nothing left.
void DesktopView::cancelActiveTouches() {
  std::vector<int> ids;
  std::vector<Vec2> pixels;
  if (mouseDown_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    ids.push_back(0);
    pixels.push_back(windowPointToPixel(static_cast<float>(x), static_cast<float>(y)));
    mouseDown_ = false;
  }
  for (const auto& entry : fingers_) {
    ids.push_back(entry.second);
    pixels.emplace_back(0.0f, 0.0f);
  }
  fingers_.clear();
  if (!ids.empty()) handleTouchesCancel(ids, pixels);
}

bool DesktopView::isFullscreen() const {
  return window_ &&
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopView::setFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == isFullscreen()) return;
  if (!fullscreen) {
    if (SDL_SetWindowFullscreen(window_, 0) != 0)
      logWarn("platform", "cannot leave full screen: %s", SDL_GetError());
    refreshFrameSize();
    return;
  }
  // Asked of a window system that would not do it, SDL lays the frame out for the whole screen in a
  // window that stays its size, cropped; the window stays windowed instead.
  if (!windowSystemGrantsFullscreen(window_)) {
    logInfo("platform", "the window system offers no full screen (no window manager?); staying windowed");
    return;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 || !isFullscreen()) {
    logWarn("platform", "cannot switch to full screen: %s", SDL_GetError());
    // Back to the windowed size it had, and the letterbox of that size.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
  }
  refreshFrameSize();
}

void DesktopView::render(Scene* scene) {
  if (!open_ || !renderer_) return;
  renderer_->drawScreen(*this, scene);
  // The picture is read after drawing and before presenting, because the back buffer's contents
  // are not defined once it has been presented. The request is cleared even if writing fails, so
  // it is not retried on the next frame.
  if (!pendingScreenshot_.empty()) {
    writePng(pendingScreenshot_);
    pendingScreenshot_.clear();
  }
  SDL_RenderPresent(sdlRenderer_);
  ++renderedFrames_;
}

// There is one slot: a second request before the next render() replaces the first. Saving waits
// for that render().
void DesktopView::requestScreenshot(const std::string& path) { pendingScreenshot_ = path; }

// Saves at once what the renderer holds, without drawing a new frame, and returns false when the
// view is closed.
bool DesktopView::saveScreenshot(const std::string& path) { return open_ && writePng(path); }

bool DesktopView::writePng(const std::string& path) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
    logError("platform", "cannot size the screenshot: %s", SDL_GetError());
    return false;
  }
  std::vector<Uint8> pixels(static_cast<size_t>(width) * height * 4);
  // Read from the screen, whatever target the renderer was left on.
  SDL_Texture* target = SDL_GetRenderTarget(sdlRenderer_);
  if (target) SDL_SetRenderTarget(sdlRenderer_, nullptr);
  const int read =
      SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
  if (target) SDL_SetRenderTarget(sdlRenderer_, target);
  if (read != 0) {
    logError("platform", "cannot read the frame for '%s': %s", path.c_str(), SDL_GetError());
    return false;
  }
  SDL_Surface* image =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool saved = image && IMG_SavePNG(image, path.c_str()) == 0;
  if (!saved) logError("platform", "cannot write '%s': %s", path.c_str(), SDL_GetError());
  SDL_FreeSurface(image);
  return saved;
}

}  // namespace engine
