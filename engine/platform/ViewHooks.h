// What the desktop and phone platforms do alike with their SDL views: the application's
// background and foreground hooks around the audio engine, and the frame size read from the
// renderer's output. Private to engine/platform.
#pragma once

#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"

namespace engine {

// Leaving silences the sound after the application's own hook; coming back restores it first.
template <class PlatformView>
void routeLifecycle(PlatformView& view, Application& app) {
  view.onEnterBackground = [&app] {
    app.applicationDidEnterBackground();
    AudioEngine::getInstance()->suspend();
  };
  view.onEnterForeground = [&app] {
    AudioEngine::getInstance()->resume();
    app.applicationWillEnterForeground();
  };
}

// Takes the frame size from what `sdl` draws into (when it can say) and fits `renderer` to the view.
inline void refreshFrameFromRenderer(View& view, SDL_Renderer* sdl, Renderer* renderer) {
  int width = 0, height = 0;
  if (sdl && SDL_GetRendererOutputSize(sdl, &width, &height) == 0 && width > 0 && height > 0) {
    view.setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
  }
  if (renderer) renderer->applyView(view);
}

}  // namespace engine
