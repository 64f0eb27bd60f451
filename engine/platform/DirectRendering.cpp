/*
 * Turns the X server's list of extension names into a reason for not trying GL on a window, where
 * an empty string means that nothing was found against it.
 */
#include "DirectRendering.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

#include <cstring>
#endif

namespace engine {

std::string softwareOnlyGlReason(SDL_Window* window) {
#if defined(THREEBOARDS_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks this version and fails if it is not filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !info.info.x11.display)
    return "";
  int count = 0;
  char** names = XListExtensions(info.info.x11.display, &count);
  if (!names) return "";
  bool direct = false, glx = false;
  for (int i = 0; i < count; ++i) {
    // Mesa reaches a GPU through DRI3 or DRI2; NVIDIA's own GL through its extension.
    direct = direct || !std::strcmp(names[i], "DRI3") || !std::strcmp(names[i], "DRI2") ||
             !std::strcmp(names[i], "NV-GLX");
    glx = glx || !std::strcmp(names[i], "GLX");
  }
  XFreeExtensionList(names);
  // One direct route is enough, even if GLX is not listed; GLX only chooses between the two
  // reasons below.
  if (direct) return "";
  return glx ? "the X server offers no direct rendering, so GL would be a software rasteriser"
             : "the X server offers no GL";
#else
  static_cast<void>(window);
  return "";
#endif
}

}  // namespace engine
