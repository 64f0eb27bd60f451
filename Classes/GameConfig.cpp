#include "GameConfig.h"

namespace GameConfig {

const char* displayName() { return "Three Boards"; }

const char* version() { return THREEBOARDS_VERSION; }

}  // namespace GameConfig
