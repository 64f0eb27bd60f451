// The desktop program: reads the command line and runs the application in a window (or headless).
#include <cstdio>
#include <memory>
#include <string>

#include "JavaBridge.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopRunner.h"

// 1 runs the game's own application; 0 the launcher's stand-in scene.
#define THREEBOARDS_RUN_GAME 0

#if THREEBOARDS_RUN_GAME
#include "AutoPlayer.h"
#include "GameApp.h"
#include "GameTool.h"
using DesktopApp = GameApp;
// Closing the window leaves the way the game leaves: its shutdown runs in the next frame.
static void exitFlow() {
  engine::Director::getInstance()->performInEngineThread([] { GameTool::gameEnd(); });
}
#else
#include "LauncherApp.h"
using DesktopApp = LauncherApp;
static void exitFlow() { engine::Director::getInstance()->end(); }
#endif

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "threeboards";
  std::string error;
  engine::DesktopOptions options = engine::parseDesktopOptions(argc, argv, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), engine::desktopUsage(program).c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(engine::desktopUsage(program).c_str(), stdout);
    return 0;
  }
  if (options.resDir.empty()) options.resDir = engine::defaultResourceRoot(THREEBOARDS_BUILD_RES_ROOT);
  options.onCloseRequested = exitFlow;

  // Services that must be up before the game launches start here.
  startJavaBridge(THREEBOARDS_BRIDGE_JAR, options.dataDir, options.resDir);

#if THREEBOARDS_RUN_GAME
  // --autoplay: the game plays itself through the same touches and keys a person uses.
  const std::unique_ptr<AutoPlayer> autoPlayer = AutoPlayer::fromDesktopOptions(options);
#endif

  DesktopApp app;
  return engine::runDesktop(app, options);
}
