// The phone view: SDL's window on the activity's surface, fingers as touches, the back key, and
// the activity's pause and resume as background and foreground.
#include "engine/platform/AndroidView.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The surface the game asked for, before the window (and its GL context) exists.
void requestSurface(const SurfaceAttributes& bits) {
  // SDL reads these when it creates a window for OpenGL, so setting them later would not change
  // that window.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
}

}  // namespace

AndroidView::AndroidView() = default;

// Returns null on failure. A view that failed to start is deleted directly, as it has not joined
// the autorelease pool yet; a good one is autoreleased, so a caller that keeps it must retain it.
AndroidView* AndroidView::create(const std::string& title) {
  auto* view = new AndroidView();
  if (!view->init(title)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool AndroidView::init(const std::string& title) {
  // SDL counts the starts of a subsystem. Starting video again when the runner already has would
  // leave it running after the runner's single quit.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError("platform", "cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  // Fingers arrive once, as fingers; SDL must not repeat them as mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  requestSurface(Application::getSurfaceAttributes());
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480, 800,
                             SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    logError("platform", "cannot create the window: %s", SDL_GetError());
    return false;
  }
  SDL_Renderer* sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    logWarn("platform", "no GPU renderer (%s); drawing in software", SDL_GetError());
    sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl) {
    logError("platform", "cannot create a renderer: %s", SDL_GetError());
    return false;
  }
  // Composited on the CPU without a GPU.
  adoptRenderer(sdl, std::make_unique<Renderer>(sdl, window_));
  return true;
}

// Returns false only for event types not listed here; an event of a listed type counts as handled
// even when it is dropped.
bool AndroidView::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    // SDL reports each change twice, before and after; setBackground ignores the second report, so
    // the hooks run once.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setBackground(true);
      return true;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      setBackground(false);
      return true;
    case SDL_APP_TERMINATING:
    case SDL_QUIT:
      requestClose();
      return true;
    // The textures are lost with the device and have to be made again.
    case SDL_RENDER_DEVICE_RESET:
      if (renderer_) renderer_->recoverLostDevice();
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        refreshFrameSize();
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: on a 480 by 800 frame, 0.5 and 0.25
      // become pixel 240, 200.
      const Size& frame = getFrameSize();
      const Vec2 pixel(event.tfinger.x * frame.width, event.tfinger.y * frame.height);
      const int id = static_cast<int>(event.tfinger.fingerId);
      const auto active = std::find(activeTouches_.begin(), activeTouches_.end(), id);
      if (event.type == SDL_FINGERDOWN) {
        // A finger already known to be down does not begin a second touch.
        if (active != activeTouches_.end()) return true;
        activeTouches_.push_back(id);
        handleTouchesBegin({id}, {pixel});
      } else if (active == activeTouches_.end()) {
        return true;  // a finger that went down before a pause, or never
      } else if (event.type == SDL_FINGERMOTION) {
        handleTouchesMove({id}, {pixel});
      } else {
        // Removed before the game hears of it, so that a cancel set off by the handler does not
        // name this finger again.
        activeTouches_.erase(active);
        handleTouchesEnd({id}, {pixel});
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key reaches the game as one press and one release.
      if (event.key.repeat) return true;
      const bool pressed = event.type == SDL_KEYDOWN;
      if (event.key.keysym.sym == SDLK_AC_BACK)
        dispatchKey(KeyCode::Back, pressed);
      else if (event.key.keysym.sym == SDLK_MENU)
        dispatchKey(KeyCode::Menu, pressed);
      return true;
    }
    default:
      return false;
  }
}

// Runs the hooks only on a real change. The flag is set before them, so a render call made from
// the background hook already draws nothing.
void AndroidView::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) {
    // Fingers held while the activity pauses never come up.
    cancelActiveTouches();
    if (onEnterBackground) onEnterBackground();
  } else {
    // The size may have changed while the game was away; it is read before the hook so that the
    // game resumes with the present one.
    refreshFrameSize();
    if (onEnterForeground) onEnterForeground();
  }
}

void AndroidView::cancelActiveTouches() {
  if (activeTouches_.empty()) return;
  // The list is copied and emptied first. Later motion or lifting of these fingers then finds no
  // entry and is dropped, so a cancelled touch gets no end as well.
  const std::vector<int> ids = activeTouches_;
  activeTouches_.clear();
  // One position per id is passed; the zeros are only fillers, as no last position is kept.
  handleTouchesCancel(ids, std::vector<Vec2>(ids.size(), Vec2(0.0f, 0.0f)));
}

void AndroidView::render(Scene* scene) {
  if (!open_ || !renderer_ || background_) return;
  renderer_->drawScreen(*this, scene);
  SDL_RenderPresent(sdlRenderer_);
}

}  // namespace engine
