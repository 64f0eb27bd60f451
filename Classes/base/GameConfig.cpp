#include "GameConfig.h"

#include <cstdlib>

namespace GameConfig {

engine::ApplicationName applicationName() {
  engine::ApplicationName name;
  name.dataFolder = "threeboards";
  name.logTag = "ThreeBoards";
  name.dataDirVariable = "THREEBOARDS_DATA_DIR";
  return name;
}

const char* displayName() { return "Three Boards"; }

const char* version() { return THREEBOARDS_VERSION; }

const char* storePageUrl() {
  // No store page of ours exists yet: without the setting the cover shows no store button.
  const char* url = std::getenv("THREEBOARDS_STORE_URL");
  return url ? url : "";
}

}  // namespace GameConfig
