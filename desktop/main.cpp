// The desktop program: reads the command line and runs the game in a window (or headless).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AutoPlayFlags.h"
#include "GameApp.h"
#include "GameConfig.h"
#include "GameEventSink.h"
#include "GameTool.h"
#include "InstallLayout.h"
#include "JavaBridge.h"
#include "NativePlatform.h"
#include "WritableDirLock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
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
    {"aim-error", engine::GameFlagSpec::Kind::Integer,
     "with --autoplay: aiming error, N design points (default 20)"},
    {"replay", engine::GameFlagSpec::Kind::Text, "play back the replay file VALUE, then leave"},
    {"no-java", engine::GameFlagSpec::Kind::Switch,
     "run the platform services natively, without the Java side"},
    {"version", engine::GameFlagSpec::Kind::Switch, "show the version and leave"},
};

}  // namespace

int main(int argc, char** argv) {
  engine::setApplicationName(GameConfig::applicationName());
  const std::string program = argc > 0 ? argv[0] : "threeboards";
  std::string error;
  engine::DesktopOptions options = engine::parseDesktopOptions(argc, argv, &error, kGameFlags);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(),
                 engine::desktopUsage(program, kGameFlags).c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(engine::desktopUsage(program, kGameFlags).c_str(), stdout);
    return 0;
  }
  if (options.hasGameFlag("version")) {
    std::printf("threeboards %s\n", GameConfig::version());
    return 0;
  }
  if (options.hasGameFlag("replay") && options.hasGameFlag("autoplay")) {
    std::fprintf(stderr, "%s: --replay and --autoplay exclude each other\n", program.c_str());
    return 2;
  }
  if (options.resDir.empty()) options.resDir = InstallLayout::contentRoot();
  if (options.resDir.empty()) return 1;
  options.onCloseRequested = exitFlow;

  // The writable directory, from the flag or the environment alike, must be one (or be made one) and
  // is claimed for this copy before anything writes in it.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
  options.dataDir = files->getWritablePath();
  if (WritableDirLock::claim(options.dataDir) == WritableDirLock::Claim::NotADirectory) return 1;

  // The native services start before the launch; the Java side (60-70 ms) once the first frame is
  // shown, the game's events sent before it held until then.
  const std::string jar = options.hasGameFlag("no-java") ? "" : InstallLayout::bridgeJar();
  if (jar.empty()) {
    NativePlatform::start(options.dataDir);
  } else {
    GameEventSink::holdDeliveries();
    options.onFirstFrameShown = [jar, dataDir = options.dataDir, resDir = options.resDir] {
      if (!startJavaBridge(jar, dataDir, resDir)) NativePlatform::start(dataDir);
      GameEventSink::releaseDeliveries();
    };
  }

  // --autoplay: the game plays itself through the same touches and keys a person uses.
  const std::unique_ptr<AutoPlayer> autoPlayer = autoPlayerFromFlags(options);

  GameApp app;
  // --replay FILE: the run plays that recorded game back; exit code 1 when it was refused or
  // went differently.
  app.setReplayFile(options.gameFlag("replay"));
  const int code = engine::runDesktop(app, options);
  return code == 0 && app.replayFailed() ? 1 : code;
}
