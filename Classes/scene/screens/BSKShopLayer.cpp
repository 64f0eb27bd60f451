/*
 * Runs the shop: four pages of items, players, gold and backgrounds behind a row of tabs. init
 * finds the tabs and pages by index, fills each page from the catalogue and the save, and connects
 * its buttons through attach, which stores the item's index as the button's tag. A press comes
 * back to a handler that reads the tag to know what was chosen, changes the save, writes it and
 * then brings the screen up to date. Choosing a player or a background goes further and starts a
 * new game scene.
 */
#include "BSKShopLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BSKGameScene.h"
#include "ConfirmCard.h"
#include "GameTool.h"
#include "Notices.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ShopData.h"
#include "XMLTextData.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using engine::ui::Widget;
using ScreenKit::find;
using ScreenKit::setText;

namespace {

// Row spacing and the centre of the lowest row on the scrolled pages, and the gold page's rows.
constexpr float kPlayerRowStep = 330, kPlayerRowBase = 180;
// Steps and bases are distances between row centres in the list's own coordinates, which count
// upwards from its bottom edge.
constexpr float kBackgroundRowStep = 250, kBackgroundRowBase = 140;
constexpr float kGoldRowTop = 864, kGoldRowStep = 146;
// Room left above the top row of a scrolled list.
constexpr float kListMargin = 30;

// Touch-ended plays the button sound and lets the handler act; other phases do nothing.
bool pressedAndSounded(BSKShopLayer::TouchType type) {
  if (type != BSKShopLayer::TouchType::ENDED) return false;
  GameTool::checkToPlaySound("button", false);
  return true;
}

// A press that ends on a button and is this frame's first decision on the shop (then sounded).
bool decides(LayerImplement& shop, BSKShopLayer::TouchType type) {
  // The order of the tests matters: began and moved phases stop at the first one and do not use up
  // the frame's decision, and a press that is refused makes no sound.
  return type == BSKShopLayer::TouchType::ENDED && shop.takeDecision() && pressedAndSounded(type);
}

// Gives back the index that attach stored, or -1 when the sender is not a node.
int tagOf(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  return node ? node->getTag() : -1;
}

void showNode(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// The rows of a list: the template for row 0 and clones of it added to `holder` for the others,
// named "Image_Bar%d". Empty (the template left as authored) when the list is empty or has no template.
std::vector<Widget*> makeRows(engine::Node* holder, int count) {
  std::vector<Widget*> rows;
  auto* model = dynamic_cast<Widget*>(find(holder, "Image_Bar"));
  if (!model || count <= 0) return rows;
  rows.push_back(model);
  for (int i = 1; i < count; ++i) {
    Widget* row = model->clone();
    holder->addChild(row);
    rows.push_back(row);
  }
  // Names are given after the cloning, so the template is looked up under its authored name and
  // each row ends up with its own.
  for (int i = 0; i < count; ++i) rows[i]->setName(ScreenKit::format("Image_Bar%d", i));
  return rows;
}

// A scrolled list of `count` rows `step` apart, the first at the top and the last at `base`.
std::vector<Widget*> makeScrolledRows(engine::ui::Widget* panel, int count, float step, float base) {
  auto* scroll = dynamic_cast<engine::ui::ScrollView*>(find(panel, "Scroll_Root"));
  if (!scroll) return {};
  // The content is tall enough for every row plus the margin: 4 rows at step 330 give a height of
  // 1350.
  scroll->setInnerContainerSize(engine::Size(scroll->getContentSize().width, count * step + kListMargin));
  std::vector<Widget*> rows = makeRows(scroll, count);
  // Heights count from the bottom, so row 0 gets the largest one. Three rows at step 250 with base
  // 140 have their centres at 640, 390 and 140.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    rows[i]->setPositionY((count - i - 1) * step + base);
  return rows;
}

}  // namespace

BSKShopLayer* BSKShopLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKShopLayer>(parent, flag);
}

bool BSKShopLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Shop.csb");
  addChild(root);

  // Every page starts hidden and init selects none, so whoever opens the shop has to call
  // setTypePage to show one. A tab or page missing from the layout stays null and is skipped
  // wherever it is used.
  for (int i = 0; i < kPageCount; ++i) {
    tabs_[i] = dynamic_cast<engine::ui::CheckBox*>(find(root, ScreenKit::format("Box_%d", i).c_str()));
    if (tabs_[i]) {
      tabs_[i]->setZoomScale(0);
      attach(tabs_[i], &BSKShopLayer::typeButtonCallback, i);
    }
    pages_[i] = dynamic_cast<Widget*>(find(root, ScreenKit::format("Panel_%d", i).c_str()));
    if (pages_[i]) pages_[i]->setVisible(false);
  }
  if (pages_[kItems]) setupItemPanel(pages_[kItems]);
  if (pages_[kPlayers]) setupPlayerPanel(pages_[kPlayers]);
  if (pages_[kGold]) setupGoldPanel(pages_[kGold]);
  if (pages_[kBackgrounds]) setupBackgroundPanel(pages_[kBackgrounds]);

  showNode(find(root, "Button_Reset"), false);
  attach(find(root, "Button_Back"), &BSKShopLayer::backButtonCallback, 0);
  // The back key takes the same path as the button, posing as an ended touch, so it too counts as
  // the frame's decision. The handler ignores its sender, which is why null will do.
  ScreenKit::onBackKey(this, [this] { backButtonCallback(nullptr, TouchType::ENDED); });
  // The label is stored before the update calls that follow, so the amounts are in place when the
  // shop first appears.
  goldLabel = dynamic_cast<engine::ui::TextBMFont*>(find(root, "Num_Gold"));
  goldNumUpdate();
  itemNumUpdate();

  GameTool::sendEvent(GameEvent::kShopPush, "");
  return true;
}

// Connects one button to a member function, with `tag` telling the handler which page, item or row
// was pressed. A node that is missing or not a widget is logged and left alone, so a faulty layout
// costs one button and not the whole shop.
void BSKShopLayer::attach(engine::Node* node, Handler handler, int tag) {
  auto* widget = dynamic_cast<Widget*>(node);
  if (!widget) {
    engine::logError("screens", "shop: '%s' is not a button", node ? node->getName().c_str() : "(missing)");
    return;
  }
  widget->setTag(tag);
  widget->addTouchEventListener(
      [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
}

// An index out of range changes nothing, which also covers the -1 from tagOf. Each tab is set
// again, not just the old and the new one, so exactly one is selected whatever state a touch left
// the boxes in.
void BSKShopLayer::setTypePage(int page) {
  if (page < 0 || page >= kPageCount) return;
  page_ = page;
  for (int i = 0; i < kPageCount; ++i) {
    if (tabs_[i]) tabs_[i]->setSelected(i == page);
    if (pages_[i]) pages_[i]->setVisible(i == page);
  }
}

void BSKShopLayer::setupItemPanel(Widget* panel) {
  ShopData* shop = ShopData::getInstance();
  for (int i = 0; i < 3; ++i) {
    if (engine::Node* item = find(panel, ScreenKit::format("Sprite_Item%d", i).c_str())) {
      itemLabels[i] = dynamic_cast<engine::ui::TextBMFont*>(find(item, "Num_Item"));
    }
    // The bar with the price is a separate node from the item's own sprite, so an item without a
    // buy button still gets its amount label.
    engine::Node* bar = find(panel, ScreenKit::format("Sprite_Bar%d", i).c_str());
    engine::Node* buy = bar ? find(bar, "Button_Buy") : nullptr;
    if (!buy) continue;
    attach(buy, &BSKShopLayer::itemBuyButtonCallback, i);
    setText(find(buy, "Num_Cost"), ScreenKit::format("%d", shop->getItemCost(i)));
  }
}

void BSKShopLayer::setupPlayerPanel(Widget* panel) {
  ShopData* shop = ShopData::getInstance();
  PlayerData* data = PlayerData::getInstance();
  const int count = shop->getPlayerCount();
  std::vector<Widget*> rows = makeScrolledRows(panel, count, kPlayerRowStep, kPlayerRowBase);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    Widget* row = rows[i];
    auto* icon = engine::ui::ImageView::create(ScreenKit::format("player/player%d_icon.png", i));
    if (engine::Node* frame = find(row, "Image_BK")) icon->setPosition(frame->getPosition());
    row->addChild(icon, 2);
    setText(find(row, "Text_Name"), shop->getPlayerName(i));
    std::string info = shop->getPlayerInfo(i);
    // The catalogue writes a line break as a backslash followed by n; the two characters become a
    // real break here.
    XMLTextData::replaceSign(info, "\n", "\\n");
    setText(find(row, "Text_Info"), info);
    engine::Node* buy = find(row, "Button_Buy");
    engine::Node* use = find(row, "Button_Use");
    attach(buy, &BSKShopLayer::playerBuyButtonCallback, i);
    attach(use, &BSKShopLayer::playerUseButtonCallback, i);
    // A row is in one of three states: locked with Buy showing, owned with Use showing, or in use
    // with words in place of Use. The buttons are both connected beforehand, so buying later only
    // has to change what is visible.
    if (data->getDataBool(SaveKey::playerOwned(i))) {
      showNode(find(row, "Image_Lock"), false);
      showNode(buy, false);
      if (i == data->getDataInt(SaveKey::kPlayer)) markInUse(use);
    } else {
      showNode(use, false);
    }
  }
}

void BSKShopLayer::setupGoldPanel(Widget* panel) {
  ShopData* shop = ShopData::getInstance();
  std::vector<Widget*> rows = makeRows(panel, shop->getGoldPackCount());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    // This page does not scroll, so its rows are placed downwards from a fixed top: 864, 718, 572
    // and so on.
    rows[i]->setPositionY(kGoldRowTop - i * kGoldRowStep);
    setText(find(rows[i], "Num_Earn"), ScreenKit::format("%d", shop->getGoldPackNum(i)));
    attach(find(rows[i], "Button_Buy"), &BSKShopLayer::goldBuyButtonCallback, i);
  }
}

void BSKShopLayer::setupBackgroundPanel(Widget* panel) {
  ShopData* shop = ShopData::getInstance();
  PlayerData* data = PlayerData::getInstance();
  const int count = shop->getBackgroundCount();
  std::vector<Widget*> rows = makeScrolledRows(panel, count, kBackgroundRowStep, kBackgroundRowBase);
  // Day or night is decided once while the page is built, so all icons match each other and do not
  // change while the shop is open.
  const char* suffix = PlayerData::getDayChar(PlayerData::isDayTime());
  for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
    Widget* row = rows[j];
    // Row 0 is the random pick and keeps the layout's icon.
    if (j > 0) {
      if (auto* icon = dynamic_cast<engine::ui::ImageView*>(find(row, "Image_Icon"))) {
        char name[64];
        std::snprintf(name, sizeof name, "bk/bkfold%d/icon_%s.png", j, suffix);
        icon->loadTexture(name);
      }
    }
    setText(find(row, "Text_Name"), shop->getBackgroundName(j));
    engine::Node* buy = find(row, "Button_Buy");
    engine::Node* use = find(row, "Button_Use");
    attach(buy, &BSKShopLayer::backgroundBuyButtonCallback, j);
    attach(use, &BSKShopLayer::backgroundUseButtonCallback, j);
    if (data->getDataBool(SaveKey::backgroundOwned(j))) {
      showNode(buy, false);
      if (j == data->getDataInt(SaveKey::kBackground)) markInUse(use);
    } else {
      showNode(use, false);
    }
  }
  // Uses the same formula as the rows, so the marker lands level with the background in use: with
  // 5 rows and choice 1 both are at 890. The high order keeps it above the rows beside it.
  if (engine::Node* marker = find(panel, "Image_Select")) {
    marker->setLocalZOrder(100);
    marker->setPositionY((count - data->getDataInt(SaveKey::kBackground) - 1) * kBackgroundRowStep +
                         kBackgroundRowBase);
  }
}

// A canceled touch switches the page just as an ended one does, sound included; the other phases
// return early. Tabs do not ask for the frame's decision, since changing the page spends nothing.
void BSKShopLayer::typeButtonCallback(engine::Ref* sender, TouchType type) {
  if (type == TouchType::CANCELED) {
    GameTool::checkToPlaySound("button", false);
  } else if (!pressedAndSounded(type)) {
    return;
  }
  setTypePage(tagOf(sender));
}

void BSKShopLayer::itemBuyButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  const int item = tagOf(sender);
  const int cost = ShopData::getInstance()->getItemCost(item);
  // A negative cost means there is nothing to sell. Going on would raise the gold, because the
  // cost is subtracted.
  if (cost < 0) return;
  PlayerData* data = PlayerData::getInstance();
  const int gold = data->getDataInt(SaveKey::kGold);
  // Gold equal to the cost is enough. When it falls short nothing is saved; the shop turns to the
  // gold page, and the event reports the item with the unchanged balance.
  if (gold < cost) {
    setTypePage(kGold);
    GameTool::sendEvent(GameEvent::kBuyItemMoveToGold, GameEvent::buyItemPayload(item, gold));
    return;
  }
  data->setData(SaveKey::kGold, gold - cost);
  data->addData(SaveKey::itemCount(item), 1);
  data->writePlayerData();
  goldNumUpdate();
  itemNumUpdate();
  // The event carries the gold left after buying: 120 gold and a cost of 30 report 90.
  GameTool::sendEvent(GameEvent::kBuyItem, GameEvent::buyItemPayload(item, gold - cost));
}

// Ownership is written before the row is looked up, so a missing row loses only the change on
// screen. The row is then switched from Buy to Use in place, without rebuilding the list.
void BSKShopLayer::playerBuyButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  PlayerData* data = PlayerData::getInstance();
  data->setData(SaveKey::playerOwned(tagOf(sender)), 1);
  data->writePlayerData();
  auto* buy = dynamic_cast<engine::Node*>(sender);
  engine::Node* row = buy ? buy->getParent() : nullptr;
  if (!row) return;
  showNode(find(row, "Image_Lock"), false);
  buy->setVisible(false);
  showNode(find(row, "Button_Use"), true);
}

void BSKShopLayer::goldBuyButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  PlayerData* data = PlayerData::getInstance();
  // The tag is the pack's row, and its amount is added to the balance rather than replacing it.
  data->addData(SaveKey::kGold, ShopData::getInstance()->getGoldPackNum(tagOf(sender)));
  data->writePlayerData();
  goldNumUpdate();
}

void BSKShopLayer::backgroundBuyButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  PlayerData* data = PlayerData::getInstance();
  data->setData(SaveKey::backgroundOwned(tagOf(sender)), 1);
  data->writePlayerData();
  auto* buy = dynamic_cast<engine::Node*>(sender);
  engine::Node* row = buy ? buy->getParent() : nullptr;
  if (!row) return;
  buy->setVisible(false);
  showNode(find(row, "Button_Use"), true);
}

void BSKShopLayer::playerUseButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  useAndRestart(SaveKey::kPlayer, tagOf(sender));
}

void BSKShopLayer::backgroundUseButtonCallback(engine::Ref* sender, TouchType type) {
  if (!decides(*this, type)) return;
  useAndRestart(SaveKey::kBackground, tagOf(sender));
}

// Saves `choice` under `key` and starts a new game scene. The save comes first, so the new scene
// can already read the choice while it is being created.
void BSKShopLayer::useAndRestart(int key, int choice) {
  // Holds copies of the key and the choice and nothing of the shop, because the confirm card may
  // run it after this call has returned. Until it runs, the save keeps the old choice.
  auto restart = [key, choice] {
    PlayerData* data = PlayerData::getInstance();
    data->setData(key, choice);
    data->writePlayerData();
    engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(true));
  };
  if (!dynamic_cast<BSKGameScene*>(parent)) {
    restart();
    return;
  }
  // Opened over a game in play: the new scene would throw that game away, so ask first.
  ConfirmCard::show({Notices::text(Notices::kNewGameQuestion), Notices::text(Notices::kNewGame),
                     Notices::text(Notices::kStay)},
                    false, restart);
}

// Puts the words exactly where the Use button was and hides the button. It is called only while
// the rows are built: a different choice replaces the scene, so the words never have to move to
// another row.
void BSKShopLayer::markInUse(engine::Node* use) {
  if (!use || !use->getParent()) return;
  use->setVisible(false);
  auto* words = engine::ui::Text::create(Notices::text(Notices::kInUse), "Arial", 34);
  words->setName("Text_InUse");
  words->setTextColor(engine::Color4B(46, 139, 87, 255));
  words->setPosition(use->getPosition());
  use->getParent()->addChild(words, use->getLocalZOrder());
}

void BSKShopLayer::backButtonCallback(engine::Ref*, TouchType type) {
  if (!decides(*this, type)) return;
  removeOnNext();
  GameTool::sendEvent(GameEvent::kShopPop, "");
}
