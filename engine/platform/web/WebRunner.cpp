// The web build's frame loop: one Director::mainLoop per animation frame of the browser, the
// page's hiding and showing as the application's hooks, and the end of the game told to the page.
#include "engine/platform/WebRunner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>

#include "../ViewHooks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/PlatformView.h"
#include "engine/platform/WebView.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

struct WebRun {
  WebView* view = nullptr;
  int ticksPerFrame = 0;
  double last = 0;
  bool lettingGo = false;
};

// The page hears that the game has ended (web/shell/page.js shows its last word).
EM_JS(void, tellPageGameEnded, (), {
  if (Module.onGameEnded) Module.onGameEnded();
});

void shutDown() {
  Director::destroyInstance();
  AutoreleasePool::getInstance().clear();
  AudioEngine::end();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void frame(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  Director* director = Director::getInstance();
  run->view->pollEvents();
  if (director->isEnding() || !run->view->isOpen()) {
    emscripten_cancel_main_loop();
    logInfo("platform", "run ended");
    shutDown();
    delete run;
    tellPageGameEnded();
    return;
  }
  const double now = emscripten_get_now();
  const double elapsed = (now - run->last) / 1000.0;
  run->last = now;
  if (run->ticksPerFrame <= 0) {
    director->mainLoop(elapsed);
  } else {
    // As many ticks as asked, in the director's largest steps (each draws once).
    for (int due = run->ticksPerFrame; due > 0 && !director->isEnding();) {
      const int ticks = std::min(due, Director::kMaxTicksPerFrame);
      director->mainLoop(ticks * Director::kTickSeconds);
      due -= ticks;
    }
  }
  // Pictures only the cache still holds after a scene change go one a frame, as on the desktop.
  if (run->lettingGo) run->lettingGo = TextureCache::getInstance()->removeOneUnusedTexture();
}

}  // namespace

int runWeb(Application& app, const WebOptions& options) {
  FileUtils* files = FileUtils::getInstance();
  files->setResourceRoot(options.resDir);
  files->setWritablePath(options.writableDir);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("platform", "cannot start SDL video: %s", SDL_GetError());
    return 1;
  }
  AudioEngine::getInstance();
  app.initSurfaceAttributes();
  if (!app.applicationDidFinishLaunching()) {
    logError("platform", "the application did not launch");
    shutDown();
    return 1;
  }
  Director* director = Director::getInstance();
  if (!director->getView()) {
    if (View* view = createPlatformView("", Rect(0, 0, 480, 800), 1.0f)) director->setView(view);
  }
  auto* view = dynamic_cast<WebView*>(director->getView());
  if (!view) {
    logError("platform", "no canvas to draw into");
    shutDown();
    return 1;
  }
  routeLifecycle(*view, app);
  auto* run = new WebRun();
  run->view = view;
  run->ticksPerFrame = options.ticksPerFrame;
  run->last = emscripten_get_now();
  director->setSceneReplacedHook([run] { run->lettingGo = true; });
  // The browser calls frame() before each repaint; main() returns and the page stays alive.
  emscripten_set_main_loop_arg(frame, run, 0, false);
  return 0;
}

}  // namespace engine
