/*
 * Builds the title cover and leads from its buttons to other screens, the game or the platform.
 * buildContent loads the layout as a child named UINode and attachHandlers wires it;
 * languageChanged replaces that child, so any change to the layout must be made on this path to
 * survive a language switch. Handlers that open a popup or start the game first ask takeDecision
 * and give up when it refuses. The gift and store buttons may be missing from the finished cover,
 * and their rows then close up.
 */
#include "BSKCoverLayer.h"

#include <algorithm>
#include <vector>

#include "BSKGameScene.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"

using ScreenKit::find;
using ScreenKit::onButtonEnded;

BSKCoverLayer* BSKCoverLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKCoverLayer>(parent, flag);
}

bool BSKCoverLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);
  buildContent();

  // Registered here and not in buildContent, so a language switch does not add a second listener.
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  GameTool::sendEvent(GameEvent::kCoverPush, "");
  return true;
}

void BSKCoverLayer::buildContent() {
  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Cover.csb");
  root->setName("UINode");
  addChild(root, 1);
  ScreenKit::addBadgeAndIcon(find(root, "Sprite_Mask"));
  attachHandlers(root);
}

// The old layout goes first, because the new one takes the same name and the next switch looks it
// up by that name. The mask and the key listener from init stay.
void BSKCoverLayer::languageChanged() {
  removeChildByName("UINode");
  buildContent();
  LayerImplement::languageChanged();
}

namespace {

// Closes a row up around the centre of its authored slots once `gone` leaves it.
void closeUpRow(const std::vector<engine::Node*>& slots, engine::Node* gone) {
  // If the layout lacks one of the nodes the row is left as it is, and with fewer than two slots
  // there is no spacing to measure.
  if (slots.size() < 2 || std::find(slots.begin(), slots.end(), nullptr) != slots.end()) return;
  // Measured before anything moves, and from the first pair only, so the row must be evenly
  // spaced. Slots at x 100, 200 and 300 give spacing 100 and centre 200, which centreRow receives
  // with the nodes that remain.
  const float spacing = slots[1]->getPositionX() - slots[0]->getPositionX();
  const float centre = (slots.front()->getPositionX() + slots.back()->getPositionX()) * 0.5f;
  std::vector<engine::Node*> kept;
  for (engine::Node* slot : slots) {
    if (slot != gone) kept.push_back(slot);
  }
  ScreenKit::centreRow(kept, centre, spacing);
}

}  // namespace

void BSKCoverLayer::attachHandlers(engine::Node* root) {
  PlayerData* data = PlayerData::getInstance();

  if (engine::Node* present = find(root, "Button_Present")) {
    // Left to right, as closeUpRow takes its spacing from the first two and its centre from both
    // ends.
    const std::vector<engine::Node*> row = {present, find(root, "Button_Achieve"), find(root, "Button_Shop")};
    if (data->getDataBool(SaveKey::kGiftPackTaken)) {
      // Must come before the removal: the row holds plain pointers and the position of present is
      // still read.
      closeUpRow(row, present);
      present->removeFromParentAndCleanup(true);
    } else {
      // The row is captured by value, since the handler runs long after this function has
      // returned. Unlike the other popups, this one opens with the cover left visible.
      onButtonEnded(present, [this, present, row] {
        if (!takeDecision()) return;
        ScreenOpeners::show(
            ScreenOpeners::createPresent(this, 1),
            [present, row] {
              // The popup can be left without taking the gift; the button then stays for another
              // try.
              if (!PlayerData::getInstance()->getDataBool(SaveKey::kGiftPackTaken)) return;
              closeUpRow(row, present);
              present->runAction(engine::RemoveSelf::create());
            },
            20);
      });
      // Wobble now and then to draw the eye.
      present->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::RotateTo::create(0.1f, 15), engine::RotateTo::create(0.1f, -10),
                                    engine::RotateTo::create(0.1f, 5), engine::RotateTo::create(0.02f, 0),
                                    engine::DelayTime::create(2.0f)})));
    }
  }

  // Shared by the tasks, shop and about popups: each hides the cover before opening, and this
  // undoes it.
  auto showAgain = [this] { setVisible(true); };
  onButtonEnded(find(root, "Button_Achieve"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createTask(this), showAgain, 20);
  });
  onButtonEnded(find(root, "Button_Shop"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createShop(this, 0), showAgain, 20);
  });
  onButtonEnded(find(root, "Button_Start"), [this] {
    if (!takeDecision()) return;
    removeOnNext();
    // Under a parent that is not a game scene the cover just goes away and no game starts.
    if (auto* game = dynamic_cast<BSKGameScene*>(parent)) game->startFromCover();
    GameTool::sendEvent(GameEvent::kCoverPop, "");
  });

  engine::Node* bottom = find(root, "Sprite_Bottom");
  // Everything below lives under this node, so a handler for a button elsewhere in the layout
  // belongs above this return.
  if (!bottom) return;
  if (auto* box = dynamic_cast<engine::ui::CheckBox*>(find(bottom, "Box_Sound"))) {
    // Set before the listener is attached, so showing the saved setting does not count as a press.
    box->setSelected(data->getDataBool(SaveKey::kSoundOn));
    box->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
      onSoundBox(type == engine::ui::CheckBox::EventType::SELECTED);
    });
  }
  engine::Node* store = find(bottom, "Button_Share");
  if (store && !*GameConfig::storePageUrl()) {
    // No store page to open: the button goes and its row closes up.
    closeUpRow({find(bottom, "Box_Sound"), store, find(bottom, "Button_About")}, store);
    store->removeFromParentAndCleanup(true);
  } else {
    // No takeDecision here: the cover stays as it is, so the page may be opened again.
    onButtonEnded(store, [] {
      GameTool::sendEvent(GameEvent::kOpenUrl, "");
      PlatformFunc::openUrl(GameConfig::storePageUrl());
    });
  }
  onButtonEnded(find(bottom, "Button_About"), [this, showAgain] {
    if (!takeDecision()) return;
    setVisible(false);
    ScreenOpeners::show(ScreenOpeners::createAbout(this), showAgain, 20);
  });
}

// The choice is stored first. Switching on answers with the button sound, and switching off cuts
// the effects still playing.
void BSKCoverLayer::onSoundBox(bool on) {
  PlayerData::getInstance()->setData(SaveKey::kSoundOn, on ? 1 : 0);
  if (on) {
    GameTool::checkToPlaySound("button", false);
  } else {
    engine::AudioEngine::getInstance()->stopAllEffects();
  }
}

void BSKCoverLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
  if (key != engine::KeyCode::Back) return;
  // Whatever the answer to the exit question, nothing the player owns waits on it.
  PlayerData::getInstance()->writePlayerData();
  PlatformFunc::exitGame();
}
