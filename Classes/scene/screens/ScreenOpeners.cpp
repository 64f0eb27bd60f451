/*
 * Creates popup screens and puts them on display, in two steps: a create function returns a
 * prepared popup, then show attaches it to the running scene. Callers handle only LayerImplement
 * pointers, so the concrete screen classes stay confined to this code.
 */
#include "ScreenOpeners.h"

#include "BSKAboutLayer.h"
#include "BSKHelpLayer.h"
#include "BSKPresentLayer.h"
#include "BSKShareLayer.h"
#include "BSKShopLayer.h"
#include "BSKTaskLayer.h"
#include "LayerImplement.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace ScreenOpeners {

LayerImplement* createShop(LayerImplement* parent, int page) {
  BSKShopLayer* shop = BSKShopLayer::create(parent, false);
  // A new shop has no page selected, so this call must come before it is shown.
  shop->setTypePage(page);
  return shop;
}

LayerImplement* createPresent(LayerImplement* parent, int type) {
  BSKPresentLayer* present = BSKPresentLayer::create(parent, false);
  present->setup(type);
  return present;
}

LayerImplement* createTask(LayerImplement* parent) { return BSKTaskLayer::create(parent, false); }

LayerImplement* createHelp(LayerImplement* parent) { return BSKHelpLayer::create(parent, false); }

LayerImplement* createShare(LayerImplement* parent) { return BSKShareLayer::create(parent, false); }

LayerImplement* createAbout(LayerImplement* parent) { return BSKAboutLayer::create(parent, false); }

void show(LayerImplement* popup, const std::function<void()>& overFunc, int z) {
  if (!popup) {
    if (overFunc) overFunc();
    return;
  }
  // Set before the popup joins the scene, so the callback is in place by the time it can close.
  if (overFunc) popup->setOverFunc(overFunc);
  engine::Director::getInstance()->getRunningScene()->addChild(popup->self(), z);
}

}  // namespace ScreenOpeners
