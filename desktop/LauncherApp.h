// The launcher's own stand-in application: a coloured scene with a moving square, so the
// desktop program runs, draws and takes screenshots before the game's application exists.
#pragma once

#include "engine/core/Application.h"

class LauncherApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
