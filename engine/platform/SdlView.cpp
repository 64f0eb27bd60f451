#include "engine/platform/SdlView.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {

SdlView::SdlView() = default;

SdlView::~SdlView() { SdlView::end(); }

void SdlView::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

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

}  // namespace engine
