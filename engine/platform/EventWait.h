// The desktop loop's sleep between frames and its reading of the window system. On X11 the wait is
// one poll of the display connection for the time left, and SDL reads the connection only when
// something came; elsewhere SDL's own wait, which reads it every time. Private to engine/platform.
#pragma once

#include <SDL_stdinc.h>

struct SDL_Window;
struct _XDisplay;

namespace engine {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Sleeps until the window system has something for the program or `ms` milliseconds passed.
  void wait(int ms);
  // Whether SDL must read the window system before the queued events are handled (then counted as
  // read): something came during a wait, the loop ran a while without one, or SDL's own upkeep is due.
  bool takeReadDue();

 private:
  _XDisplay* display_ = nullptr;  // the window's X connection; null elsewhere
  int fd_ = -1;
  bool due_ = true;       // a wait saw the connection readable, or could not watch it
  bool watched_ = false;  // a wait watched the connection since the last read
  Uint64 lastRead_ = 0;   // SDL_GetTicks64 of the last read
};

}  // namespace engine
