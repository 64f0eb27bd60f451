// The application object the platform drives: launch, background and foreground.
#pragma once

#include <string>

#include "engine/core/Application.h"

class GameApp : public engine::Application {
 public:
  // With a file set before the launch, the run plays that recorded game instead of the cover.
  void setReplayFile(const std::string& path) { replayFile_ = path; }
  // True when the replay file was refused at the launch, or its game went differently.
  bool replayFailed() const;

  // Colour 8/8/8/8, depth 24, stencil 8.
  void initSurfaceAttributes() override;
  // Makes the view if there is none, fixes the design resolution, adds "res" to the search paths,
  // chooses the language and, once its pictures are there, starts the run. Always true.
  bool applicationDidFinishLaunching() override;
  // Sends "Paused", writes the save file (a phone may end a background process without warning)
  // and stops the frame loop.
  void applicationDidEnterBackground() override;
  // Sends "Resume" and restarts the frame loop.
  void applicationWillEnterForeground() override;

 private:
  // Runs the game scene under the cover and sends "OpenGame" (or, with a replay file set, starts
  // playing it).
  void startRun();

  std::string replayFile_;
  bool replayRefused_ = false;
};
