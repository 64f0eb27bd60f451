// The web build's platform calls: the page's script (web/shell/bridge.js) answers what the phone's
// Java side does; what a page cannot do (a toast of its own, a quit question) the game draws.
#include "PlatformFunc.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "DesktopPlatformUi.h"
#include "Notices.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {

// Each returns whether the page did it; without the page's bridge nothing happens there.
EM_JS(int, pageSendStatistics, (const char* name, const char* payload), {
  return Module.bridge ? Module.bridge.sendStatistics(UTF8ToString(name), UTF8ToString(payload)) : 0;
});
EM_JS(int, pageOpenUrl, (const char* url),
      { return Module.bridge ? Module.bridge.openUrl(UTF8ToString(url)) : 0; });
EM_JS(char*, pageAppValue, (const char* key), {
  const value = Module.bridge ? Module.bridge.appValue(UTF8ToString(key)) : "";
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});
EM_JS(int, pageShare, (const char* text, const char* picturePath),
      { return Module.bridge ? Module.bridge.share(UTF8ToString(text), UTF8ToString(picturePath)) : 0; });
EM_JS(void, pageGameEnded, (), {
  if (Module.bridge) Module.bridge.gameEnded();
});

// Tells the player once that the browser keeps nothing, as soon as a scene shows it.
void showStorageRefused() {
  engine::Director* director = engine::Director::getInstance();
  if (director->getRunningScene())
    Notices::show(Notices::kStorageRefused);
  else
    director->performInEngineThread(showStorageRefused);
}

}  // namespace

// Called once by the page's storage (web/shell/storage.js) when the browser refuses it; the game
// plays on with what it has in memory.
extern "C" EMSCRIPTEN_KEEPALIVE void threeboards_storage_refused() {
  engine::Director::getInstance()->performInEngineThread(showStorageRefused);
}

void PlatformFunc::sendStatistics(const char* name, const char* payload) {
  pageSendStatistics(name, payload);
}

void PlatformFunc::openUrl(const char* url) {
  if (!pageOpenUrl(url)) DesktopPlatformUi::reportAddressNotOpened(url);
}

std::string PlatformFunc::getAppVal(const char* key) {
  char* text = pageAppValue(key);
  std::string value = text;
  std::free(text);
  return value;
}

void PlatformFunc::shareToWX(int, const char* text, const char* picturePath) {
  // The page offers the picture (Web Share with a file, else a download); it stays kept here too.
  if (!pageShare(text, picturePath)) DesktopPlatformUi::reportPictureSaved(picturePath);
}

// A page cannot close itself: leaving is the browser's, so the game asks nothing and stays.
void PlatformFunc::exitGame() {}

void PlatformFunc::gameEnded() { pageGameEnded(); }

void PlatformFunc::sendEvent(const char*) {}

void PlatformFunc::showToast(const char* message) { DesktopPlatformUi::showToast(message); }

// The content is a file system in the page: the game lists folders through the engine's files.
void PlatformFunc::getAssetNameVector(const char*, const char*, std::vector<std::string>&) {}
