// One small function per screen that the cover, the game and the end-of-game screens open as a
// popup, so that screens built later plug in here without touching their callers.
#pragma once

#include <functional>

class LayerImplement;

namespace ScreenOpeners {

using OverFunc = std::function<void()>;

// Each opens its screen over the running scene at z-order `z`, as a popup of `opener` (locked at
// once), with `overFunc` (may be empty) run when it closes. Returns the popup, or null when that
// screen is not part of this build: then one log line, and `overFunc` runs at once so the opener
// comes back as if the popup had closed.
LayerImplement* openShop(LayerImplement* opener, int page, const OverFunc& overFunc, int z);
LayerImplement* openPresent(LayerImplement* opener, int type, const OverFunc& overFunc, int z);
LayerImplement* openTask(LayerImplement* opener, const OverFunc& overFunc, int z);
LayerImplement* openHelp(LayerImplement* opener, const OverFunc& overFunc, int z);
LayerImplement* openShare(LayerImplement* opener, const OverFunc& overFunc, int z);
LayerImplement* openAbout(LayerImplement* opener, const OverFunc& overFunc, int z);

}  // namespace ScreenOpeners
