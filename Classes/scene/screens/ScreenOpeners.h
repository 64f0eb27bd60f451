// One small creator per popup screen that the cover, the game and the end-of-game screens open,
// so that screens built later plug in here without touching their callers.
#pragma once

#include <functional>

class LayerImplement;

namespace ScreenOpeners {

// Each creates its screen as a popup of `parent` (locked at once), prepared (page, pack type) but
// not added anywhere. Never null.
LayerImplement* createShop(LayerImplement* parent, int page);
LayerImplement* createPresent(LayerImplement* parent, int type);
LayerImplement* createTask(LayerImplement* parent);
LayerImplement* createHelp(LayerImplement* parent);
LayerImplement* createShare(LayerImplement* parent);
LayerImplement* createAbout(LayerImplement* parent);

// Adds a created popup to the running scene at z-order `z` with `overFunc` (may be empty) run when
// it closes. For a null popup `overFunc` runs at once, so the opener comes back as if it had closed.
void show(LayerImplement* popup, const std::function<void()>& overFunc, int z);

}  // namespace ScreenOpeners
