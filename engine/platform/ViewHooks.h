// What the desktop, phone and web runners do alike with their SDL views: the application's background
// and foreground hooks around the audio engine. Private to engine/platform.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/platform/SdlView.h"

namespace engine {

// Leaving silences the sound after the application's own hook; coming back restores it first.
inline void routeLifecycle(SdlView& view, Application& app) {
  view.onEnterBackground = [&app] {
    app.applicationDidEnterBackground();
    AudioEngine::getInstance()->suspend();
  };
  view.onEnterForeground = [&app] {
    AudioEngine::getInstance()->resume();
    app.applicationWillEnterForeground();
  };
}

}  // namespace engine
