// The desktop view: an SDL window (or an off-screen surface for headless runs) with a renderer,
// turning mouse, finger and key events into engine input and window events into app hooks.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/SdlView.h"

struct SDL_Surface;

namespace engine {

class EventWait;

class DesktopView : public SdlView {
 public:
  // A resizable, high-density aware window of `points` (window size; the frame is its drawable
  // size in pixels), drawn with the renderer `renderer` picks ("auto", "gl" or "software", see
  // --renderer). Autoreleased; null (logged) when SDL cannot make the window. SDL video must be
  // initialised.
  static DesktopView* createWindowed(const std::string& title, const Size& points, bool fullscreen,
                                     const std::string& renderer = "auto");
  // An off-screen view drawing with the software renderer into a surface of `pixels`.
  // Autoreleased; null (logged) on failure.
  static DesktopView* createHeadless(const Size& pixels);

  // Input, window changes and quit; the background hooks follow minimising and focus, closing is
  // asked for by the window's close button or the system's quit. False for other windows' events.
  bool handleEvent(const SDL_Event& event) override;
  // Handles the pending events; a window reads the window system for them only when something came
  // (see EventWait), a headless view every time.
  void pollEvents();
  // Sleeps until input comes or `ms` milliseconds passed.
  void waitForEvents(int ms);

  // Clears the target (letterbox strips included), draws the scene into the design viewport,
  // writes a requested screenshot, and presents.
  void render(Scene* scene) override;
  // Closes the window (or frees the off-screen surface).
  void end() override;

  // The next rendered frame is also written as a PNG to `path` (directories must exist).
  void requestScreenshot(const std::string& path);
  // Writes what the target holds now (headless: the last rendered frame) as PNG; false on failure.
  bool saveScreenshot(const std::string& path);

  bool isHeadless() const { return window_ == nullptr; }
  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);
  bool isInBackground() const { return minimised_ || !focused_; }
  // Frames drawn so far.
  unsigned long getRenderedFrames() const { return renderedFrames_; }

  ~DesktopView() override;

 private:
  DesktopView();
  bool initWindowed(const std::string& title, const Size& points, bool fullscreen,
                    const std::string& renderer);
  bool initHeadless(const Size& pixels);
  bool initRenderer(SDL_Renderer* renderer);
  void handleKey(const SDL_Event& event);
  void updateBackground(bool minimised, bool focused);
  void cancelActiveTouches();
  bool writePng(const std::string& path);

  SDL_Surface* surface_ = nullptr;        // headless target
  std::unique_ptr<EventWait> eventWait_;  // a window's
  bool minimised_ = false, focused_ = true;
  std::set<int> swallowedKeys_;  // scancodes whose release the game must not see
  std::string pendingScreenshot_;
  unsigned long renderedFrames_ = 0;
};

}  // namespace engine
