// The web build's frame loop: the browser's animation frames drive an Application.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Application.h"

namespace engine {

struct WebOptions {
  // The page mounted the browser's storage here before the program started.
  std::string writableDir = "/data";
  // The content packages' root in the program's file system.
  std::string resDir = "/";
  // 0: the game runs in real time. N > 0: each browser frame runs N ticks, whatever the time
  // elapsed (a seeded run played faster than real time, drawn once per few ticks).
  int ticksPerFrame = 0;
};

// Sets up files, SDL video and audio, launches `app` and hands the frame loop to the browser; it
// returns at once (0), or 1 when the launch failed. The run lives on in the browser's frames until
// the director ends; `app` must outlive it. Once per page load.
int runWeb(Application& app, const WebOptions& options);

}  // namespace engine
