// The shop: items bought with gold, and players, gold packs and backgrounds granted by their Buy
// buttons; an owned player or background chosen with Use restarts the game scene with it.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class CheckBox;
}

class BSKShopLayer : public engine::Layer, public LayerImplement {
 public:
  // Pages by index, in tab order.
  enum Page { kItems = 0, kPlayers = 1, kGold = 2, kBackgrounds = 3, kPageCount = 4 };
  using TouchType = engine::ui::Widget::TouchEventType;

  // A new autoreleased shop locking `parent`, with every page built; not added anywhere.
  static BSKShopLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // Selects the tab of `page` alone and shows that page alone; other values are ignored.
  void setTypePage(int page);
  // The page shown (-1 before the first setTypePage).
  int getTypePage() const { return page_; }

  // Fill the pages from the catalogue and the save data; run once, by init.
  void setupItemPanel(engine::ui::Widget* panel);
  void setupPlayerPanel(engine::ui::Widget* panel);
  void setupGoldPanel(engine::ui::Widget* panel);
  void setupBackgroundPanel(engine::ui::Widget* panel);

  // Touch handlers; `sender` is the touched widget, whose tag is the page, item, player, pack
  // or background index. All act on touch-ended only, the tabs on cancelled as well.
  void typeButtonCallback(engine::Ref* sender, TouchType type);
  void itemBuyButtonCallback(engine::Ref* sender, TouchType type);
  void playerBuyButtonCallback(engine::Ref* sender, TouchType type);
  void goldBuyButtonCallback(engine::Ref* sender, TouchType type);
  void backgroundBuyButtonCallback(engine::Ref* sender, TouchType type);
  void playerUseButtonCallback(engine::Ref* sender, TouchType type);
  void backgroundUseButtonCallback(engine::Ref* sender, TouchType type);
  void backButtonCallback(engine::Ref* sender, TouchType type);

 private:
  using Handler = void (BSKShopLayer::*)(engine::Ref*, TouchType);
  // Attaches `handler` to `node` (a widget) with `tag`; anything else is logged and left alone.
  void attach(engine::Node* node, Handler handler, int tag);
  // Saves `choice` under save key `key` (200 player, 300 background) and restarts the game scene
  // with it; over a game in play, only once the player confirms on a card.
  void useAndRestart(int key, int choice);
  // Shows "IN USE" in place of the Use button of the player in use.
  void markInUse(engine::Node* use);

  engine::ui::CheckBox* tabs_[kPageCount] = {};
  engine::ui::Widget* pages_[kPageCount] = {};
  int page_ = -1;
};
