// The web build's platform calls: the page's script (web/shell/bridge.js) answers what the phone's
// Java side does; what a page cannot do (a toast of its own, a quit question) the game draws.
#include "PlatformFunc.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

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
// The page fetches a language's pictures and answers threeboards_language_fetched(ticket).
EM_JS(int, pageFetchLanguage, (const char* code, int ticket), {
  if (!Module.bridge) return 0;
  Module.bridge.fetchLanguage(UTF8ToString(code)).then(function() {
    Module._threeboards_language_fetched(ticket);
  });
  return 1;
});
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

// What runs once the page has a language's pictures, by ticket.
std::map<int, std::function<void()>>& waitingForLanguages() {
  static std::map<int, std::function<void()>> waiting;
  return waiting;
}

}  // namespace

// Called by the page once a language's pictures are fetched (or could not be: it has logged why),
// between two frames, so at once: a hidden page, which has no frames, still builds its cover then.
extern "C" EMSCRIPTEN_KEEPALIVE void threeboards_language_fetched(int ticket) {
  auto found = waitingForLanguages().find(ticket);
  if (found == waitingForLanguages().end()) return;
  std::function<void()> done = std::move(found->second);
  waitingForLanguages().erase(found);
  done();
}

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

void PlatformFunc::fetchLanguagePictures(const Languages::Language& language, std::function<void()> done) {
  static int lastTicket = 0;
  if (!Languages::hasOwnPictures(language)) {
    done();
    return;
  }
  const int ticket = ++lastTicket;
  waitingForLanguages().emplace(ticket, std::move(done));
  // Without the page's bridge there is nothing to fetch from: the shared pictures show.
  if (!pageFetchLanguage(language.code, ticket)) threeboards_language_fetched(ticket);
}

void PlatformFunc::gameEnded() { pageGameEnded(); }

void PlatformFunc::sendEvent(const char*) {}

void PlatformFunc::showToast(const char* message) { DesktopPlatformUi::showToast(message); }

// The content is a file system in the page: the game lists folders through the engine's files.
void PlatformFunc::getAssetNameVector(const char*, const char*, std::vector<std::string>&) {}
