// The application object: launch (view, design resolution, search path, first scene) and the
// background and foreground hooks, each reported as an analytics event.
#pragma once

#include "engine/core/Application.h"

class GameApp : public engine::Application {
 public:
  // Surface: 8 bits per colour and alpha, 24-bit depth, 8-bit stencil.
  void initSurfaceAttributes() override;
  // Runs the game scene with the cover over it and sends "OpenGame"; false when no view can be made.
  bool applicationDidFinishLaunching() override;
  // Sends "Paused", writes the save file, stops the frame loop.
  void applicationDidEnterBackground() override;
  // Sends "Resume" and restarts the frame loop.
  void applicationWillEnterForeground() override;
};
