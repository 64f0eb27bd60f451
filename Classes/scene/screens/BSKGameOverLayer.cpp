/*
 * Shows the summary of a game and offers the ways on from it. init reads the results from the
 * parent game scene, fills the layout, starts the slides and wires the buttons, then reports the
 * end of the game to the event sink and to Replays, in that order. Home and play replace the whole
 * scene, with and without a cover, while share only hides this layer until its popup is done.
 */
#include "BSKGameOverLayer.h"

#include <cstdio>

#include "BSKGameScene.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "ReplayControls.h"
#include "Replays.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "ScreenOpeners.h"
#include "engine/core/Action.h"
#include "engine/core/ActionEase.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using ScreenKit::find;

namespace {

// Shared by the panel and the side buttons, so that they arrive together.
constexpr float kSlideSeconds = 0.5f;

// The move is relative, so a caller first shifts its node by the opposite of delta to have it end
// at its authored place.
engine::Action* slideBy(const Vec2& delta) {
  return engine::EaseSineOut::create(engine::MoveBy::create(kSlideSeconds, delta));
}

}  // namespace

BSKGameOverLayer* BSKGameOverLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKGameOverLayer>(parent, flag);
}

// Keeps the group centred as the number grows: it counts 31 per digit plus a fixed 112 and steps
// back half of that from 416. Three digits give 93 + 112 = 205, so x is 416 - 102.5 = 313.5.
float BSKGameOverLayer::goldGroupX(int digits) { return 416.0f - (digits * 31.0f + 112.0f) * 0.5f; }

// A score of 120 with 35 gold and items 1, 0 and 2 gives "score_120_goldadd_35_itemuse_1_0_2".
// Five 32-bit numbers of full length still fit the buffer. The text also enters the recording's
// events digest, so a new format changes that digest.
std::string BSKGameOverLayer::gameOverPayload(int score, int goldGained, const int itemsUsed[3]) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "score_%d_goldadd_%d_itemuse_%d_%d_%d", score, goldGained,
                itemsUsed[0], itemsUsed[1], itemsUsed[2]);
  return buffer;
}

bool BSKGameOverLayer::init() {
  if (!Layer::init()) return false;
  const engine::Size design = GameTool::getDesignSize();
  PlayerData* data = PlayerData::getInstance();
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/GameOver.csb");
  root->setName("UINode");
  addChild(root, 1);

  // The panel drops in from above.
  if (engine::Node* panel = find(root, "Sprite_BK")) {
    panel->setPositionY(panel->getPositionY() + 0.8f * design.height);
    panel->runAction(slideBy(Vec2(0, -0.8f * design.height)));
    ScreenKit::addBadgeAndIcon(find(panel, "Sprite_Mask"));
  }

  // Under any other parent game is null, and the summary shows zeros.
  auto* game = dynamic_cast<BSKGameScene*>(parent);
  const int score = game ? game->getScore() : 0;
  const int goldGained = game ? game->getGoldCount() : 0;
  const int noItems[3] = {0, 0, 0};
  const int* itemsUsed = game ? game->getItemCount() : noItems;

  ScreenKit::setText(find(root, "Num_Score"), ScreenKit::format("%d", score));
  ScreenKit::setText(find(root, "Num_MaxScore"), data->getDataString(SaveKey::kBestScore));
  if (engine::Node* goldGroup = find(root, "Sprite_Gold")) {
    std::string gold = ScreenKit::format("%d", goldGained);
    ScreenKit::setText(find(goldGroup, "Num_Gold"), gold);
    // The length of the printed number serves as its digit count.
    goldGroup->setPositionX(goldGroupX(static_cast<int>(gold.size())));
  }

  // Side buttons slide in from the edges as the panel falls. Back goes home as the home button
  // does: the cover asks before the game is left.
  engine::Node* home = find(root, "Button_Home");
  ScreenKit::closeOnBack(this, home, [this] {
    if (!takeDecision()) return;
    GameTool::sendEvent(GameEvent::kGameOverPop, "");
    engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(true));
  });
  if (home) {
    home->setPositionX(home->getPositionX() - 0.5f * design.width);
    home->runAction(slideBy(Vec2(0.5f * design.width, 0)));
  }
  if (engine::Node* share = find(root, "Button_Share")) {
    share->setPositionX(share->getPositionX() + 0.5f * design.width);
    ScreenKit::onButtonEnded(share, [this] {
      if (!takeDecision()) return;
      setVisible(false);
      // The share popup gets the game scene as its parent, not this layer, which is only hidden
      // meanwhile.
      ScreenOpeners::show(
          ScreenOpeners::createShare(parent), [this] { setVisible(true); }, 20);
    });
    share->runAction(slideBy(Vec2(-0.5f * design.width, 0)));
  }
  ScreenKit::onButtonEnded(find(root, "Button_Play"), [this] {
    if (!takeDecision()) return;
    GameTool::sendEvent(GameEvent::kGameOverPop, "");
    engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(false));
  });

  // Has to be sent before summaryShown: that call finishes the recording, and a later event would
  // be missing from its count and digest.
  GameTool::sendEvent(GameEvent::kGameOver, gameOverPayload(score, goldGained, itemsUsed));
  GameTool::sendEvent(GameEvent::kGameOverPush, "");

  // The game is over: its recording is kept (or its playback ends), and it may be watched again.
  Replays::summaryShown(game);
  BSKGameScene::preloadNextScenery();
  // Only meaningful after summaryShown, which notes this game as the one that can be watched. It
  // is false for a null game and throughout a run that plays a replay file.
  if (Replays::canWatch(game))
    ReplayControls::addWatchButton(find(root, "Sprite_BK"), [] { Replays::watchLast(); });
  return true;
}
