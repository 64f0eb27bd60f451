// The platform calls every platform answers alike.
#include "GameEventSink.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "WritableDirLock.h"

void PlatformFunc::forwardGameEvents() {
  static const int listener = GameEventSink::addListener([](const char* name, const std::string& payload) {
    if (WritableDirLock::mayWrite()) sendStatistics(name, payload.c_str());
  });
  (void)listener;
}

// Drawn from the game's own random engine.
std::string PlatformFunc::getUniqueString() {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    const int v = GameTool::getRandomInt(0, 35);
    text += static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10));
  }
  return text;
}
