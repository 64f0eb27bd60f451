#include "PageEvents.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

std::vector<PageEvent> gQueued;

}  // namespace

std::vector<PageEvent> takePageEvents() {
  std::vector<PageEvent> taken;
  taken.swap(gQueued);
  return taken;
}

}  // namespace engine

// Called by the page's script (web/shell/page.js): 0 hidden, 1 shown, 2 resized, 3 back.
extern "C" EMSCRIPTEN_KEEPALIVE void threeboards_page_event(int kind) {
  if (kind >= 0 && kind <= 3) engine::gQueued.push_back(static_cast<engine::PageEvent>(kind));
}
