#include "ScreenOpeners.h"

#include "BSKTaskLayer.h"
#include "LayerImplement.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ScreenOpeners {
namespace {

// Adds a created popup to the running scene with its close call-back.
template <class Screen>
LayerImplement* show(Screen* popup, const OverFunc& overFunc, int z) {
  if (overFunc) popup->setOverFunc(overFunc);
  engine::Director::getInstance()->getRunningScene()->addChild(popup, z);
  return popup;
}

LayerImplement* notInThisBuild(const char* screen, const OverFunc& overFunc) {
  engine::logWarn("screens", "the %s screen is not part of this build", screen);
  if (overFunc) overFunc();
  return nullptr;
}

}  // namespace

LayerImplement* openShop(LayerImplement*, int, const OverFunc& overFunc, int) {
  return notInThisBuild("shop", overFunc);
}

LayerImplement* openPresent(LayerImplement*, int, const OverFunc& overFunc, int) {
  return notInThisBuild("gift pack", overFunc);
}

LayerImplement* openTask(LayerImplement* opener, const OverFunc& overFunc, int z) {
  return show(BSKTaskLayer::create(opener, false), overFunc, z);
}

LayerImplement* openHelp(LayerImplement*, const OverFunc& overFunc, int) {
  return notInThisBuild("help", overFunc);
}

LayerImplement* openShare(LayerImplement*, const OverFunc& overFunc, int) {
  return notInThisBuild("share", overFunc);
}

LayerImplement* openAbout(LayerImplement*, const OverFunc& overFunc, int) {
  return notInThisBuild("about", overFunc);
}

}  // namespace ScreenOpeners
