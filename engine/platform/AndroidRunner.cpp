// The phone's frame loop: SDL events between frames, the activity's pause and resume as the
// application's hooks, and no drawing while the surface is gone.
#include "engine/platform/AndroidRunner.h"

#include <SDL.h>

#include "ViewHooks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AndroidView.h"
#include "engine/platform/PlatformView.h"

namespace engine {

namespace {

// Leaves the process's engine state clean, so the activity can be started again in this process.
struct RunScope {
  ~RunScope() {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    AudioEngine::end();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

}  // namespace

int runAndroid(Application& app, const AndroidOptions& options) {
  // SDL's activity calls SDL_main itself; no main() wrapper of SDL's has said so.
  SDL_SetMainReady();
  if (!options.writableDir.empty()) FileUtils::getInstance()->setWritablePath(options.writableDir);
  // The back key comes to the game instead of closing the activity, and the loop keeps running
  // through a pause so the background hook runs when it happens, not after the resume.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");

  RunScope scope;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("platform", "cannot start SDL video: %s", SDL_GetError());
    return 1;
  }
  AudioEngine::getInstance();
  Director* director = Director::getInstance();
  // The activity configured the log client before this thread started; it must be in place
  // before the launch sends its first event.
  director->getScheduler()->runQueuedFunctions();

  app.initSurfaceAttributes();
  if (!app.applicationDidFinishLaunching()) {
    logError("platform", "the application did not launch");
    return 1;
  }
  if (!director->getView()) {
    if (View* view = createPlatformView("", Rect(0, 0, 480, 800), 1.0f)) director->setView(view);
  }
  auto* view = dynamic_cast<AndroidView*>(director->getView());
  if (!view) {
    logError("platform", "no window to draw into");
    return 1;
  }
  routeLifecycle(*view, app);
  view->onCloseRequested = [&] {
    if (options.onCloseRequested) options.onCloseRequested();
    if (!director->isEnding()) director->end();
  };

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!director->isEnding() && view->isOpen()) {
    view->pollEvents();
    if (director->isEnding()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    // Nothing due (paused, or a display faster than the tick): wait for events a little.
    if (director->mainLoop(elapsed) == 0) SDL_WaitEventTimeout(nullptr, view->isInBackground() ? 100 : 1);
  }
  logInfo("platform", "run ended");
  return 0;
}

}  // namespace engine
