// Whether the window system would make a window full screen when asked. On X11 that is a window
// manager's work: with none running (or one that does not offer it) SDL still reports the switch
// as done, lays the frame out for the whole screen, and the window stays as it was. Private to
// engine/platform.
#pragma once

struct SDL_Window;

namespace engine {

// False only when the window system is known to ignore the request; true elsewhere.
bool windowSystemGrantsFullscreen(SDL_Window* window);

}  // namespace engine
