// The desktop frame loop: one Director::mainLoop per display frame, input and window events
// between frames, screenshots on request, and the game's exit flow at the end.
#include "engine/platform/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ViewHooks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/DesktopView.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/PlatformView.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

const DesktopOptions* gOptions = nullptr;

// After --frames ran out and the exit flow was asked for, the time it may take before the runner
// ends the director itself.
constexpr double kExitGraceSeconds = 2.0;
// The longest wait for an event while the loop is stopped (in the background).
constexpr int kStoppedWaitMs = 50;

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && !isDirectory(part) && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
    if (slash == std::string::npos) break;
  }
  return isDirectory(path);
}

std::string screenshotPath(const std::string& dir, unsigned long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lu.png", frame);
  return dir + (dir.back() == '/' ? "" : "/") + name;
}

// SDL video for the run: headless runs use the off-screen driver (dummy if that is missing).
bool startVideo(bool headless) {
  if (headless) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0))
      SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  if (headless) {
    logWarn("platform", "off-screen video unavailable (%s); trying the dummy driver", SDL_GetError());
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  }
  logError("platform", "cannot start SDL video: %s", SDL_GetError());
  return false;
}

// Leaves the run's global state as it was, whatever way the run ends.
struct RunScope {
  explicit RunScope(const DesktopOptions& options) { gOptions = &options; }
  ~RunScope() {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    AudioEngine::end();
    AudioEngine::setDeviceAllowed(true);
    AudioEngine::setDeviceDeferred(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    gOptions = nullptr;
  }
};

// Nothing was due (a stopped loop, or a display faster than the tick): sleeps in one wait until the
// next tick is due or an event comes, rather than polling the window system in short steps.
void waitForNextTick(const Director& director, DesktopView* view) {
  const double seconds = director.secondsUntilNextTick();
  // Rounded up, so the wake-up finds the tick due instead of polling again for the last fraction.
  const int ms = seconds < 0 ? kStoppedWaitMs : std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
  if (view)
    view->waitForEvents(ms);
  else
    SDL_WaitEventTimeout(nullptr, ms);
}

// Seconds since this process started (the kernel's start time: whole hundredths of a second), or -1.
double secondsSinceProcessStart() {
  FILE* stat = std::fopen("/proc/self/stat", "r");
  if (!stat) return -1;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  // The name in parentheses may hold spaces: fields are counted from its closing one (field 2).
  const char* rest = read ? std::strrchr(line, ')') : nullptr;
  unsigned long long startTicks = 0;
  if (!rest || std::sscanf(rest + 2,
                           "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                           &startTicks) != 1)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

const DesktopOptions* currentDesktopOptions() { return gOptions; }

int runDesktop(Application& app, const DesktopOptions& options) {
#ifdef __GLIBC__
  // Pictures are big blocks that come and go with scenes: a fixed threshold keeps each in its own mapping,
  // handed back when freed, instead of glibc raising the threshold and keeping freed pictures in its heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (!options.logFile.empty() && !setLogFile(options.logFile))
    logError("platform", "cannot open log file '%s': %s", options.logFile.c_str(), std::strerror(errno));
  FileUtils* files = FileUtils::getInstance();
  if (!options.resDir.empty()) {
    if (!isDirectory(options.resDir)) {
      logError("platform", "content root '%s' is not a directory", options.resDir.c_str());
      return 1;
    }
    files->setResourceRoot(options.resDir);
  }
  if (!options.dataDir.empty()) {
    if (!makeDirectories(options.dataDir)) {
      logError("platform", "cannot create data directory '%s'", options.dataDir.c_str());
      return 1;
    }
    files->setWritablePath(options.dataDir);
  }
  if (!options.screenshotDir.empty() && !makeDirectories(options.screenshotDir)) {
    logError("platform", "cannot create screenshot directory '%s'", options.screenshotDir.c_str());
    return 1;
  }

  RunScope scope(options);
  if (!startVideo(options.headless)) return 1;
  AudioEngine::setDeviceAllowed(!options.headless);
  // The audio device opens after the first frame is shown, off that frame's path.
  AudioEngine::setDeviceDeferred(true);
  AudioEngine::getInstance();

  app.initSurfaceAttributes();
  if (!app.applicationDidFinishLaunching()) {
    logError("platform", "the application did not launch");
    return 1;
  }
  Director* director = Director::getInstance();
  if (!director->getView()) {
    // A game that made no view of its own still gets one, with the window's start size.
    if (View* view = createPlatformView("", Rect(0, 0, 480, 800), 1.0f)) director->setView(view);
  }
  if (!director->getView()) {
    logError("platform", "no view to draw into");
    return 1;
  }
  auto* view = dynamic_cast<DesktopView*>(director->getView());
  // Pictures that only the cache still holds once a scene has gone are let go, one a frame after the
  // frame's work so that no frame stalls, and memory stays flat.
  bool lettingGo = false;
  director->setSceneReplacedHook([&lettingGo] { lettingGo = true; });

  auto requestExit = [&] {
    if (options.onCloseRequested)
      options.onCloseRequested();
    else
      director->end();
  };
  if (view) {
    routeLifecycle(*view, app);
    view->onCloseRequested = requestExit;
  }

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  unsigned long frame = 0;
  bool framesDone = false;
  double exitWaited = 0;
  FrameStats frameStats;
  while (!director->isEnding() && director->getView() && director->getView()->isOpen()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (view) {
      view->pollEvents();
    } else {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) requestExit();
    }
    if (director->isEnding()) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    // Headless runs are deterministic: every frame is exactly one tick long.
    const double elapsed = options.headless
                               ? Director::kTickSeconds
                               : static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    // A frame is one drawn frame; headless, every pass is one (even with the loop stopped).
    const unsigned long next = frame + 1;
    if (view && !options.screenshotDir.empty() &&
        next % static_cast<unsigned long>(options.screenshotEvery) == 0)
      view->requestScreenshot(screenshotPath(options.screenshotDir, next));
    const int ticks = director->mainLoop(elapsed);
    if (lettingGo) {
      lettingGo = TextureCache::getInstance()->removeOneUnusedTexture();
#ifdef __GLIBC__
      if (!lettingGo) malloc_trim(0);  // the freed pictures' heap pages back to the system
#endif
    }
    if (ticks > 0 || options.headless) {
      frame = next;
      if (frame == 1) {
        logInfo("platform", "first frame shown %.2f s after the start", secondsSinceProcessStart());
        AudioEngine::getInstance()->openDeferredDevice();
        if (options.onFirstFrameShown) options.onFirstFrameShown();
      }
      frameStats.add(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                     static_cast<double>(frequency));
    }

    if (options.frames > 0 && frame >= static_cast<unsigned long>(options.frames) && !framesDone) {
      logInfo("platform", "%d frames done; leaving", options.frames);
      framesDone = true;
      requestExit();
    } else if (framesDone && (exitWaited += elapsed) > kExitGraceSeconds && !director->isEnding()) {
      // A counted run must end even if the game's exit flow waits for someone.
      logWarn("platform", "the exit flow did not end the game in %.0f s; ending it", kExitGraceSeconds);
      director->end();
    }
    if (!options.headless && ticks == 0) waitForNextTick(*director, view);
  }
  director->setSceneReplacedHook(nullptr);
  logInfo("platform", "run ended after %lu frames", frame);
  if (!options.frameStatsFile.empty()) frameStats.writeTo(options.frameStatsFile);
  return 0;
}

}  // namespace engine
