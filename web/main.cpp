// The web program: the page's address says how to run (?autoplay&seed=N&games=N&aim-error=N, or
// ?replay=ADDRESS for a recorded game the page fetched to kReplayFile, or ?seed=N alone for a
// seeded game played by hand; &speed=N runs N ticks a frame), and the game runs in the page's canvas until it
// ends.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "AutoPlayer.h"
#include "GameApp.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "engine/platform/WebRunner.h"

namespace {

// The value of `name` in the page's query: "" for a bare name, null when absent. Caller frees.
EM_JS(char*, queryValue, (const char* name), {
  const params = new URLSearchParams(location.search);
  const key = UTF8ToString(name);
  if (!params.has(key)) return 0;
  const value = params.get(key);
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

bool hasQuery(const char* name) {
  char* value = queryValue(name);
  std::free(value);
  return value != nullptr;
}

long queryNumber(const char* name, long fallback) {
  char* value = queryValue(name);
  if (!value) return fallback;
  char* end = nullptr;
  const long number = std::strtol(value, &end, 10);
  const bool whole = end != value && *end == '\0';
  std::free(value);
  return whole ? number : fallback;
}

// The store page address is a setting of the page (config.json beside it, read before the program
// starts), given to the game as the desktop gives it: in the environment.
void takeStorePageFromPage() {
  const std::string url = PlatformFunc::getAppVal("storeurl");
  if (!url.empty()) setenv("THREEBOARDS_STORE_URL", url.c_str(), 1);
}

// Where web/shell/bridge.js puts the replay file of ?replay=ADDRESS.
constexpr char kReplayFile[] = "/tmp/replay";

// Both live as long as the page: the browser's frames run the game after main() has returned.
GameApp gApp;
std::unique_ptr<AutoPlayer> gAutoPlayer;

}  // namespace

int main() {
  takeStorePageFromPage();
  engine::WebOptions web;
  web.ticksPerFrame = static_cast<int>(std::clamp(queryNumber("speed", 0), 0L, 600L));
  if (hasQuery("replay")) gApp.setReplayFile(kReplayFile);
  if (hasQuery("autoplay") && !hasQuery("replay")) {
    AutoPlayOptions options;
    options.games = static_cast<int>(std::max(1L, queryNumber("games", 1)));
    options.seed = static_cast<unsigned>(queryNumber("seed", 1));
    options.aimErrorPoints = static_cast<float>(std::max(0L, queryNumber("aim-error", 20)));
    gAutoPlayer = std::make_unique<AutoPlayer>(options);
  } else if (hasQuery("seed")) {
    // A game played by hand on a seeded scene (the same wind, panels and places each load).
    GameTool::seedRandom(static_cast<unsigned>(queryNumber("seed", 1)));
  }
  return engine::runWeb(gApp, web);
}
