// What every SDL view shares: its window and renderer, the application hooks it calls, event
// polling, closing, and the frame size read from what the renderer draws into. The desktop, phone
// and web views add their own window set-up and event handling.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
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
  // Handles the events already in SDL's queue, without reading the window system for more.
  void handleQueuedEvents();
  // Takes the frame size from what the renderer draws into (when it can say) and fits the renderer.
  void refreshFrameSize();
  // onCloseRequested, or end() without one.
  void requestClose();
  // A point in window coordinates (SDL's pointer events) in frame pixels: they differ on
  // high-density screens and canvases.
  Vec2 windowPointToPixel(float x, float y) const;
  // The engine touch id of an SDL finger: fingers take the smallest free id above the mouse's 0.
  // -1 for an unknown finger unless `create`.
  int touchIdForFinger(long long fingerId, bool create);
  // The left mouse button as touch 0: a press begins it, a release ends it (other buttons do
  // nothing); a move while it is down moves it. Touch-emulated mouse events are the caller's to drop.
  void handleLeftButton(const SDL_Event& buttonOrMotion);
  // An SDL finger as its engine touch: a second down or an unknown finger's move or lift is ignored.
  void handleFinger(const SDL_Event& finger);
  // The game's key for an SDL key (Escape and the phone's back are Back); false for keys the game
  // does not take.
  static bool gameKeyFor(int sdlKey, KeyCode* key);
  // Sends a key press or release to the game.
  static void dispatchKey(KeyCode key, bool pressed);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool open_ = false;
  bool mouseDown_ = false;
  std::vector<std::pair<long long, int>> fingers_;  // SDL finger (pointer) id to engine touch id
};

}  // namespace engine
