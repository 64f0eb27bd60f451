/*
 * Holds what SDL-backed views share: the window, its renderers, and the turning of SDL input into
 * touches and game keys. Once a renderer is handed to adoptRenderer the view is open, and events
 * drained from SDL's queue go through handleEvent, which can pass them to the handlers here.
 * Positions are reported in frame pixels, so the size kept by refreshFrameSize must be current
 * before input is mapped.
 */
#include "engine/platform/SdlView.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

SdlView::SdlView() = default;

// Names this class's own end(), since a subclass's part is already gone when this destructor runs.
SdlView::~SdlView() { SdlView::end(); }

void SdlView::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

// SDL_PeepEvents does not pump the system for new events as SDL_PollEvent does, so this handles
// what is already queued, sixteen at a time.
void SdlView::handleQueuedEvents() {
  SDL_Event events[16];
  int taken;
  while ((taken = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
    for (int i = 0; i < taken; ++i) handleEvent(events[i]);
}

// The engine's renderer goes before the SDL renderer it draws with, and that before its window.
// Pointers are nulled, so a second call frees nothing twice.
void SdlView::end() {
  open_ = false;
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

Renderer* SdlView::getRenderer() { return renderer_.get(); }

void SdlView::adoptRenderer(SDL_Renderer* sdl, std::unique_ptr<Renderer> renderer) {
  sdlRenderer_ = sdl;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  renderer_ = std::move(renderer);
  open_ = true;
  refreshFrameSize();
}

// A failed query or an empty size keeps the previous frame size; the renderer has the view applied
// again either way.
void SdlView::refreshFrameSize() {
  int width = 0, height = 0;
  if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) == 0 && width > 0 &&
      height > 0) {
    setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
  }
  if (renderer_) renderer_->applyView(*this);
}

void SdlView::requestClose() {
  if (onCloseRequested)
    onCloseRequested();
  else
    end();
}

// With a window 400 points wide and a frame of 800 pixels, x = 100 becomes 200. A zero window size
// leaves the coordinate unscaled.
Vec2 SdlView::windowPointToPixel(float x, float y) const {
  if (!window_) return Vec2(x, y);
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const Size& frame = getFrameSize();
  return Vec2(width > 0 ? x * frame.width / width : x, height > 0 ? y * frame.height / height : y);
}

int SdlView::touchIdForFinger(long long fingerId, bool create) {
  for (const auto& entry : fingers_)
    if (entry.first == fingerId) return entry.second;
  if (!create) return -1;
  // The mouse reports as touch 0, so fingers take the lowest free id from 1: with 1 and 3 held,
  // the next gets 2.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& e) { return e.second == id; })) ++id;
  fingers_.emplace_back(fingerId, id);
  return id;
}

void SdlView::handleLeftButton(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    if (mouseDown_)
      handleTouchesMove(
          {0}, {windowPointToPixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  const Vec2 pixel =
      windowPointToPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  // mouseDown_ keeps begins and ends paired: a second press or a stray release is dropped.
  if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
    mouseDown_ = true;
    handleTouchesBegin({0}, {pixel});
  } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
    mouseDown_ = false;
    handleTouchesEnd({0}, {pixel});
  }
}

void SdlView::handleFinger(const SDL_Event& event) {
  const Size& frame = getFrameSize();
  // SDL gives finger positions as fractions of the window, so they scale by the frame directly,
  // not through windowPointToPixel.
  const Vec2 pixel(event.tfinger.x * frame.width, event.tfinger.y * frame.height);
  const long long finger = static_cast<long long>(event.tfinger.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    if (touchIdForFinger(finger, false) < 0) handleTouchesBegin({touchIdForFinger(finger, true)}, {pixel});
    return;
  }
  const int id = touchIdForFinger(finger, false);
  if (id < 0) return;  // a finger that went down while the view was away, or never
  if (event.type == SDL_FINGERMOTION) {
    handleTouchesMove({id}, {pixel});
    return;
  }
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [finger](const auto& e) { return e.first == finger; }),
      fingers_.end());
  handleTouchesEnd({id}, {pixel});
}

bool SdlView::gameKeyFor(int sdlKey, KeyCode* key) {
  switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      *key = KeyCode::Back;
      return true;
    case SDLK_F1:
      *key = KeyCode::F1;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *key = KeyCode::Enter;
      return true;
    case SDLK_SPACE:
      *key = KeyCode::Space;
      return true;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      *key = KeyCode::Menu;
      return true;
    default:
      return false;
  }
}

void SdlView::dispatchKey(KeyCode key, bool pressed) {
  auto* event = new EventKeyboard(key, pressed);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
  event->release();
}

}  // namespace engine
