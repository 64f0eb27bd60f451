// What every SDL view shares: its window and renderer, the application hooks it calls, event
// polling, closing, and the frame size read from what the renderer draws into. The desktop, phone
// and web views add their own window set-up and event handling.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/View.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlView : public View {
 public:
  // Called once per transition: the view went to the background (minimised, unfocused, paused),
  // and back again.
  std::function<void()> onEnterBackground;
  std::function<void()> onEnterForeground;
  // The user or the system asks to close. Default: none, the view closes.
  std::function<void()> onCloseRequested;

  // Handles every pending SDL event. Engine thread.
  void pollEvents();
  // Handles one event; returns true when the view used it.
  virtual bool handleEvent(const SDL_Event& event) = 0;

  bool isOpen() const override { return open_; }
  // Drops the renderer and closes the window; isOpen() is false afterwards.
  void end() override;
  Renderer* getRenderer() override;

  ~SdlView() override;

 protected:
  SdlView();
  // Hands `renderer_` the ready SDL renderer (with blending on) and opens the view.
  void adoptRenderer(SDL_Renderer* sdl, std::unique_ptr<Renderer> renderer);
  // Takes the frame size from what the renderer draws into (when it can say) and fits the renderer.
  void refreshFrameSize();
  // onCloseRequested, or end() without one.
  void requestClose();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool open_ = false;
};

}  // namespace engine
