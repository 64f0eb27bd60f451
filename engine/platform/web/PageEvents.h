// What the page tells the program between frames: hidden or shown, resized or turned, and the
// browser's back. The page's script queues them; the web view takes them in its event poll.
// Private to engine/platform/web.
#pragma once

#include <vector>

namespace engine {

enum class PageEvent { Hidden, Shown, Resized, Back };

// The events queued since the last call, oldest first.
std::vector<PageEvent> takePageEvents();

}  // namespace engine
