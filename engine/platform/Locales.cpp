/*
 * Lists the user's preferred languages as tags: SDL's array ends at an entry with no language, and
 * each entry gives "en-US", or just "en" without a country.
 */
#include "engine/platform/Locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> preferredLocales() {
  std::vector<std::string> tags;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return tags;
  for (const SDL_Locale* locale = locales; locale->language; ++locale) {
    std::string tag = locale->language;
    if (locale->country) tag += std::string("-") + locale->country;
    tags.push_back(tag);
  }
  SDL_free(locales);
  return tags;
}

}  // namespace engine
