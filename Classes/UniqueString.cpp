// The one platform call every platform answers alike: drawn from the game's own random engine.
#include "GameTool.h"
#include "PlatformFunc.h"

std::string PlatformFunc::getUniqueString() {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    const int v = GameTool::getRandomInt(0, 35);
    text += static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10));
  }
  return text;
}
