// The phone's frame loop: SDL's main thread on the activity drives an Application until it ends.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Application.h"

namespace engine {

struct AndroidOptions {
  // The app's internal files directory (the activity hands it over at start); "" keeps the default.
  std::string writableDir;
  // The game's exit flow when the system ends the activity, run at once (no frame may follow);
  // the director ends after it either way.
  std::function<void()> onCloseRequested;
};

// Sets the writable directory, starts SDL video and audio, runs what the Java side queued before
// the start (its log settings), launches `app`, and runs one Director::mainLoop per display frame
// until the director ends; then shuts the director, audio and SDL down. Returns the exit code
// (0, or 1 when the launch failed). Once per run of SDL's main thread.
int runAndroid(Application& app, const AndroidOptions& options);

}  // namespace engine
