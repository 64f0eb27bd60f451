#include "GameConfig.h"

#include <cstdlib>

namespace GameConfig {

const char* displayName() { return "Three Boards"; }

const char* version() { return THREEBOARDS_VERSION; }

const char* storePageUrl() {
  const char* url = std::getenv("THREEBOARDS_STORE_URL");
  return url && *url ? url : "https://threeboards.example/store";
}

}  // namespace GameConfig
