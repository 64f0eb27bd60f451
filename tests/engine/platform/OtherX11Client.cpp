/*
 * Resizes a window over a second X connection, so that the request reaches the server from a
 * client other than SDL's.
 */
#include "OtherX11Client.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

bool resizeFromAnotherClient(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the layout of info, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* other = XOpenDisplay(nullptr);
  if (!other) return false;
  XResizeWindow(other, info.info.x11.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits until the server has handled the resize before the connection closes.
  XSync(other, False);
  XCloseDisplay(other);
  return true;
}
