// The phone view: SDL's one full-screen window on the activity's surface, with its renderer,
// turning finger, back-key and app life-cycle events into engine input and application hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/View.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class AndroidView : public View {
 public:
  // The full-screen window, drawn with the GPU renderer (software when there is none); the frame is
  // the surface's size in pixels. Autoreleased; null (logged) when SDL cannot make it. SDL video
  // must be initialised; the colour and depth bits come from Application::getSurfaceAttributes().
  static AndroidView* create(const std::string& title);

  // Once per transition: the activity paused, and resumed again.
  std::function<void()> onEnterBackground;
  std::function<void()> onEnterForeground;
  // The system ends the activity (quit or terminating). Default: none, the view closes.
  std::function<void()> onCloseRequested;

  // Handles every pending SDL event. Engine thread.
  void pollEvents();
  // Handles one event; returns true when the view used it.
  bool handleEvent(const SDL_Event& event);

  // Draws the scene into the design viewport and presents; nothing while in the background,
  // where the surface is gone.
  void render(Scene* scene) override;
  bool isOpen() const override { return open_; }
  void end() override;
  Renderer* getRenderer() override;

  bool isInBackground() const { return background_; }

  ~AndroidView() override;

 private:
  AndroidView();
  bool init(const std::string& title);
  void refreshFrameSize();
  void setBackground(bool background);
  void cancelActiveTouches();
  void requestClose();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool open_ = false;
  bool background_ = false;
  std::vector<int> activeTouches_;  // finger ids down now (the phone's small pointer ids)
};

}  // namespace engine
