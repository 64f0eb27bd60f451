// The desktop program: reads the command line and runs the game in a window (or headless).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "GameApp.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "JavaBridge.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopRunner.h"

namespace {

// Closing the window (or the end of --frames) leaves the way the game leaves: its shutdown runs
// on the engine thread in the next frame.
void exitFlow() {
  engine::Director::getInstance()->performInEngineThread([] { GameTool::gameEnd(); });
}

// The flags the game reads itself, beyond the launcher's own.
const std::vector<engine::GameFlagSpec> kGameFlags = {
    {"autoplay", engine::GameFlagSpec::Kind::Switch, "the game plays itself"},
    {"games", engine::GameFlagSpec::Kind::Positive, "play N games, then leave"},
    {"seed", engine::GameFlagSpec::Kind::Integer, "seed the game's random numbers with N"},
    {"aim-error", engine::GameFlagSpec::Kind::Integer, "with --autoplay: aiming error, N design points (default 20)"},
    {"replay", engine::GameFlagSpec::Kind::Text, "play back the replay file VALUE, then leave"},
};

}  // namespace

int main(int argc, char** argv) {
  engine::setApplicationName(GameConfig::applicationName());
  const std::string program = argc > 0 ? argv[0] : "threeboards";
  std::string error;
  engine::DesktopOptions options = engine::parseDesktopOptions(argc, argv, &error, kGameFlags);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), engine::desktopUsage(program, kGameFlags).c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(engine::desktopUsage(program, kGameFlags).c_str(), stdout);
    return 0;
  }
  if (options.hasGameFlag("replay") && options.hasGameFlag("autoplay")) {
    std::fprintf(stderr, "%s: --replay and --autoplay exclude each other\n", program.c_str());
    return 2;
  }
  if (options.resDir.empty()) options.resDir = engine::defaultResourceRoot(THREEBOARDS_BUILD_RES_ROOT);
  options.onCloseRequested = exitFlow;

  // Services that must be up before the game launches start here.
  startJavaBridge(THREEBOARDS_BRIDGE_JAR, options.dataDir, options.resDir);

  // --autoplay: the game plays itself through the same touches and keys a person uses.
  const std::unique_ptr<AutoPlayer> autoPlayer = AutoPlayer::fromDesktopOptions(options);

  GameApp app;
  // --replay FILE: the run plays that recorded game back; exit code 1 when it was refused or
  // went differently.
  app.setReplayFile(options.gameFlag("replay"));
  const int code = engine::runDesktop(app, options);
  return code == 0 && app.replayFailed() ? 1 : code;
}
