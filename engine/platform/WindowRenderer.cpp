// The renderer a desktop window draws with.
#include "engine/platform/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "DirectRendering.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The current GL context's renderer name ("" without one): SDL's GL renderers make theirs current.
std::string currentGlRenderer() {
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time, so nothing here links against GL; glGetString is called only with a
  // context current.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* softwareRenderer(SDL_Window* window, const char* why) {
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl)
    logInfo("platform", "drawing in software, composited on the CPU (%s)", why);
  else
    logError("platform", "cannot create a renderer: %s", SDL_GetError());
  return sdl;
}

}  // namespace

// Looks for a part of the name in any case, because drivers add details: "llvmpipe (LLVM, 256
// bits)" matches "llvmpipe".
bool isSoftwareRasteriser(const std::string& glRenderer) {
  const std::string name = lowerCase(glRenderer);
  for (const char* known : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"})
    if (name.find(known) != std::string::npos) return true;
  return false;
}

// "software" goes straight to the CPU, and "auto" may turn to it before or after trying
// acceleration. Any other choice, such as "gl", keeps whatever accelerated renderer SDL makes.
// Null comes back only when the software renderer fails as well.
SDL_Renderer* createWindowRenderer(SDL_Window* window, const std::string& choice) {
  if (choice == "software") return softwareRenderer(window, "--renderer software");
  // SDL reads this variable itself when it picks a driver. A non-empty value switches off both
  // software checks of "auto"; an empty one counts as unset.
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  // Asked of the window system first: a GL context made only to read its renderer's name costs
  // tens of milliseconds of start-up.
  if (choice == "auto" && !(forced && *forced)) {
    const std::string reason = softwareOnlyGlReason(window);
    if (!reason.empty()) return softwareRenderer(window, (reason + "; --renderer gl takes it").c_str());
  }
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    logInfo("platform", "no accelerated renderer (%s)", SDL_GetError());
    return softwareRenderer(window, "no accelerated renderer");
  }
  // Zeroed first, so that a failed query leaves a null name, logged as "?".
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  const std::string gl = currentGlRenderer();
  const std::string what = std::string(info.name ? info.name : "?") + (gl.empty() ? "" : " on " + gl);
  if (forced && *forced) {
    logInfo("platform", "drawing with %s (SDL_RENDER_DRIVER=%s)", what.c_str(), forced);
  } else if (choice == "auto" && isSoftwareRasteriser(gl)) {
    // SDL allows a window one renderer at a time, so this one must go before the software one can
    // be created.
    SDL_DestroyRenderer(sdl);
    return softwareRenderer(window, (gl + " is a software rasteriser; --renderer gl takes it").c_str());
  } else {
    logInfo("platform", "drawing with %s", what.c_str());
  }
  return sdl;
}

}  // namespace engine
