/*
 * Shows one gift pack from the catalogue and adds its contents to the save. Creation makes an
 * empty popup, and setup must follow to choose the pack, load the matching layout and connect the
 * buttons. The chosen type is kept, and buying looks the pack up again by it, so the amounts shown
 * and the amounts granted come from the same catalogue entry.
 */
#include "BSKPresentLayer.h"

#include <vector>

#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ShopData.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using ScreenKit::find;

namespace {

// Catalogue ids of the gift packs are 300 + type; each holds item 0, item 1, item 2 and gold.
constexpr int kPackIdBase = 300;
// Save keys the pack's amounts go to, in the pack's order.
constexpr int kGrantKeys[4] = {SaveKey::itemCount(0), SaveKey::itemCount(1), SaveKey::itemCount(2),
                               SaveKey::kGold};

}  // namespace

BSKPresentLayer* BSKPresentLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKPresentLayer>(parent, flag);
}

void BSKPresentLayer::setup(int type) {
  type_ = type;
  createBlackMask(200);
  if (type != 0 && type != 1) {
    engine::logError("screens", "gift pack: no layout for type %d", type);
    ENGINE_ASSERT(false, "gift pack type is 0 or 1");
    removeOnNext();
    // Leaves before any button is connected, so a popup of an unknown type can grant nothing while
    // it waits to be removed.
    return;
  }
  engine::Node* root =
      engine::ui::LayoutLoader::createNode(type == 0 ? "res/Present.csb" : "res/Present1.csb");
  addChild(root);

  if (const std::vector<int>* pack = ShopData::getInstance()->getPresentPack(kPackIdBase + type)) {
    // Only the three item amounts are filled in here; the gold in fourth place is not. A shorter
    // pack leaves the remaining labels as authored.
    for (int i = 0; i < 3 && i < static_cast<int>(pack->size()); ++i) {
      engine::Node* item = find(root, ScreenKit::format("Image_Item%d", i).c_str());
      if (auto* amount = dynamic_cast<engine::ui::TextBMFont*>(item ? find(item, "Num_Item") : nullptr)) {
        amount->setString(ScreenKit::format("%d", (*pack)[i]));
      }
    }
  }

  if (engine::Node* buy = find(root, "Button_Buy")) {
    ScreenKit::onButtonEnded(buy, [this] { buyButtonCallback(); });
    if (engine::Node* cost = find(buy, "Num_Cost")) cost->setVisible(false);
  }
  ScreenKit::closeOnBack(this, find(root, "Button_Back"), [this] { backButtonCallback(); });

  GameTool::sendEvent(GameEvent::kPresentPush, "");
}

void BSKPresentLayer::buyButtonCallback() {
  if (!takeDecision()) return;
  PlayerData* data = PlayerData::getInstance();
  // A pack missing from the catalogue grants nothing, the one-time flag included.
  if (const std::vector<int>* pack = ShopData::getInstance()->getPresentPack(kPackIdBase + type_)) {
    // Amounts are added to what the player already has. A pack of 1, 2, 3 and 100 raises the three
    // item counts by 1, 2 and 3 and the gold by 100, and one write then saves them together with
    // the flag.
    for (int i = 0; i < 4 && i < static_cast<int>(pack->size()); ++i) {
      data->addData(kGrantKeys[i], (*pack)[i]);
    }
    if (type_ == 1) data->setData(SaveKey::kGiftPackTaken, 1);
    data->writePlayerData();
  }
  goldNumUpdate();
  itemNumUpdate();
  removeOnNext();
}

void BSKPresentLayer::backButtonCallback() {
  if (!takeDecision()) return;
  removeOnNext();
  GameTool::sendEvent(GameEvent::kPresentPop, "");
}
