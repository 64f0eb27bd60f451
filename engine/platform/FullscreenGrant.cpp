#include "FullscreenGrant.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>
#endif

namespace engine {

#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The values of the root window's 32-bit property `name` of `type`; empty when it is not set.
std::vector<unsigned long> rootProperty(Display* display, const char* name, Atom type) {
  std::vector<unsigned long> values;
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return values;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type, &actualType,
                         &format, &count, &after, &data) != Success)
    return values;
  // 32-bit properties come back as longs.
  if (data && actualType == type && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace
#endif

bool windowSystemGrantsFullscreen(SDL_Window* window) {
#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running window manager says so on the root window and lists the window states it handles.
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (fullscreen == None || rootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
    return false;
  const std::vector<unsigned long> states = rootProperty(display, "_NET_SUPPORTED", XA_ATOM);
  return std::find(states.begin(), states.end(), fullscreen) != states.end();
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine
