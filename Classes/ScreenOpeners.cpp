/*
 * Creates the popups that other screens open and puts them on the running scene. Only the task
 * screen is really made; the other creators log a warning and return null. Callers pass the result
 * straight to show, which accepts that null.
 */
#include "ScreenOpeners.h"

#include "BSKTaskLayer.h"
#include "LayerImplement.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ScreenOpeners {
namespace {

LayerImplement* notInThisBuild(const char* screen) {
  engine::logWarn("screens", "the %s screen is not part of this build", screen);
  return nullptr;
}

}  // namespace

LayerImplement* createShop(LayerImplement*, int) { return notInThisBuild("shop"); }

LayerImplement* createPresent(LayerImplement*, int) { return notInThisBuild("gift pack"); }

LayerImplement* createTask(LayerImplement* parent) { return BSKTaskLayer::create(parent, false); }

LayerImplement* createHelp(LayerImplement*) { return notInThisBuild("help"); }

LayerImplement* createShare(LayerImplement*) { return notInThisBuild("share"); }

LayerImplement* createAbout(LayerImplement*) { return notInThisBuild("about"); }

void show(LayerImplement* popup, const std::function<void()>& overFunc, int z) {
  if (!popup) {
    // Acts as if the popup had closed at once; a cover that hid itself before the call would
    // otherwise stay hidden.
    if (overFunc) overFunc();
    return;
  }
  // Set before the popup joins the scene, so the callback is in place before the popup can close.
  if (overFunc) popup->setOverFunc(overFunc);
  engine::Director::getInstance()->getRunningScene()->addChild(popup->self(), z);
}

}  // namespace ScreenOpeners
