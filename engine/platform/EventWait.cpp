#include "EventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define THREEBOARDS_WAIT_ON_X11 1
#endif

namespace engine {

namespace {

// Unwatched (the loop never waited), the connection is read as often as a frame at twice the tick rate.
constexpr Uint64 kUnwatchedReadMs = 8;
// SDL's upkeep on reading (a quit signal turned into its event, the screen saver held off) is never
// put off longer than this.
constexpr Uint64 kLongestWithoutReadingMs = 250;

}  // namespace

EventWait::EventWait(SDL_Window* window) {
#ifdef THREEBOARDS_WAIT_ON_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(display_);
  }
#else
  static_cast<void>(window);
#endif
}

void EventWait::wait(int ms) {
  if (fd_ < 0) {
    SDL_WaitEventTimeout(nullptr, ms);
    due_ = true;
    return;
  }
  // Events SDL or Xlib already hold would not make the connection readable.
#ifdef THREEBOARDS_WAIT_ON_X11
  if (QLength(display_) > 0) {
    due_ = true;
    return;
  }
#endif
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  pollfd connection{fd_, POLLIN, 0};
  // Readable, or cut short by a signal (SDL turns a quit signal into its event as it reads).
  if (poll(&connection, 1, ms) != 0) due_ = true;
  watched_ = true;
}

bool EventWait::takeReadDue() {
  const Uint64 now = SDL_GetTicks64();
  const Uint64 since = now - lastRead_;
  const bool due =
      fd_ < 0 || due_ || since >= kLongestWithoutReadingMs || (!watched_ && since >= kUnwatchedReadMs);
  if (due) {
    due_ = watched_ = false;
    lastRead_ = now;
  }
  return due;
}

}  // namespace engine
