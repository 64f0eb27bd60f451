#include "GameConfig.h"

#include <cstdlib>

namespace GameConfig {

const char* displayName() { return "Three Boards"; }

const char* version() { return THREEBOARDS_VERSION; }

const char* storePageUrl() {
  // No store page of ours exists yet: without the setting the cover shows no store button.
  const char* url = std::getenv("THREEBOARDS_STORE_URL");
  return url ? url : "";
}

}  // namespace GameConfig
