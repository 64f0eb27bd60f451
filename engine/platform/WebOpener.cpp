// Opening a web address with the desktop's opener.
#include "engine/platform/WebOpener.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

namespace engine {

namespace {

bool isWebAddress(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, 8))
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0;
}

// The offscreen and dummy drivers show nothing, and a null name means SDL video is not running.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

// The address is checked before the display, and why is written only on failure.
bool openWebAddress(const std::string& url, std::string* why) {
  if (!isWebAddress(url)) {
    *why = "not a web address";
  } else if (!hasDisplay()) {
    *why = "no display";
  } else if (SDL_OpenURL(url.c_str()) != 0) {
    *why = SDL_GetError();
  } else {
    return true;
  }
  return false;
}

}  // namespace engine
