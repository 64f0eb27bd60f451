// What another X client does to a window, for the tests on a real X server.
#pragma once

struct SDL_Window;

// Resizes `window` from a connection of its own, as a window manager or a tool would; false when
// the window is not on X11 or the server cannot be reached.
bool resizeFromAnotherClient(SDL_Window* window, int width, int height);
