// The phone view: SDL's one full-screen window on the activity's surface, with its renderer,
// turning finger, back-key and app life-cycle events into engine input and application hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/SdlView.h"

namespace engine {

class AndroidView : public SdlView {
 public:
  // The full-screen window, drawn with the GPU renderer (software when there is none); the frame is
  // the surface's size in pixels. Autoreleased; null (logged) when SDL cannot make it. SDL video
  // must be initialised; the colour and depth bits come from Application::getSurfaceAttributes().
  static AndroidView* create(const std::string& title);

  // The background hooks follow the activity's pause and resume; closing is asked for when the
  // system ends the activity (quit or terminating).
  bool handleEvent(const SDL_Event& event) override;

  // Draws the scene into the design viewport and presents; nothing while in the background,
  // where the surface is gone.
  void render(Scene* scene) override;
  bool isInBackground() const { return background_; }

 private:
  AndroidView();
  bool init(const std::string& title);
  void setBackground(bool background);
  void cancelActiveTouches();

  bool background_ = false;
  std::vector<int> activeTouches_;  // finger ids down now (the phone's small pointer ids)
};

}  // namespace engine
