/*
 * Shows the unfinished tasks of the player's current level, at most four, in a popup with a back
 * button. init loads the layout and places the panel that createHelpNode builds; createHelpNode
 * makes the bars, picks the tasks and lets fillBar draw one into each. The level comes from save
 * key 2 and the finished tasks from the bit mask in save key 3, both read once, so an open popup
 * does not follow later changes.
 */
#include "BSKHelpLayer.h"

#include "AchievementData.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "ScreenKit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using ScreenKit::find;

namespace {

constexpr int kBarCount = 4;

// Fills one bar with a task: icon in its frame with this game's count, and the long text.
void fillBar(engine::Sprite* bar, int id) {
  // The icon and the count are children of the frame picture, so without that picture both are
  // left out and the bar shows only its text.
  AchievementData* achievements = AchievementData::getInstance();
  if (auto* bound = engine::Sprite::createWithSpriteFrameName("taskbound.png")) {
    bound->setPosition(60, 55);
    bar->addChild(bound);
    if (auto* kind = engine::Sprite::createWithSpriteFrameName(ScreenKit::format("task%d_icon.png", id))) {
      kind->setPosition(40, 41);
      bound->addChild(kind);
    }
    auto* count = engine::ui::TextBMFont::create(ScreenKit::format("%d", achievements->getGameNum(id)),
                                                 "res/font/cheertext.fnt");
    count->setPosition(Vec2(40, 86));
    count->setScale(0.5f);
    bound->addChild(count, 1);
  }
  auto* words = engine::ui::Text::create(achievements->getTaskLong(id), "Arial", 26);
  words->setAnchorPoint(Vec2(0, 0.5f));
  words->setPosition(Vec2(170, 54));
  words->setTextColor(engine::Color4B::BLACK);
  words->setTextAreaWidth(400);
  bar->addChild(words, 2);
}

}  // namespace

BSKHelpLayer* BSKHelpLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKHelpLayer>(parent, flag);
}

bool BSKHelpLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Help.csb");
  addChild(root);
  // Raised above the task panel, which is added to the same root at z-order 2.
  if (engine::Node* title = find(root, "Image_Title")) title->setLocalZOrder(5);
  ScreenKit::onButtonEnded(find(root, "Button_Back"), [this] {
    removeOnNext();
    GameTool::sendEvent(GameEvent::kHelpPop, "");
  });

  engine::ui::ImageView* tasks = createHelpNode();
  tasks->setPosition(Vec2(GameTool::getDesignSize().width * 0.5f, 704));
  root->addChild(tasks, 2);

  GameTool::sendEvent(GameEvent::kHelpPush, "");
  return true;
}

engine::ui::ImageView* BSKHelpLayer::createHelpNode() {
  auto* panel = engine::ui::ImageView::create("task/taskpanelpart.png");
  panel->setScale9Enabled(true);
  panel->setCapInsets(engine::Rect(50, 50, 0, 0));
  panel->setContentSize(engine::Size(680, 580));

  engine::Sprite* bars[kBarCount] = {};
  for (int i = 0; i < kBarCount; ++i) {
    bars[i] = engine::Sprite::createWithSpriteFrameName("taskpanelbar.png");
    if (!bars[i]) continue;
    bars[i]->setName(ScreenKit::format("InfoBar%d", i));
    // The bars run downwards 128 apart, at y 482, 354, 226 and 98 in the panel's 580 height.
    bars[i]->setPosition(340, 482.0f - 128.0f * i);
    panel->addChild(bars[i], 1);
  }

  PlayerData* data = PlayerData::getInstance();
  const int mask = data->getDataInt(3);
  const auto& tasks = AchievementData::getInstance()->getAchieveData(data->getDataInt(2))->taskNums;
  // bit advances with each task passed, while nextBar advances only for unfinished ones, so the
  // bars fill from the top without gaps. With mask 5 (binary 101) and four tasks, the first and
  // third are skipped, and the second and fourth go into bars 0 and 1. Bars left over stay empty.
  // The bit positions follow the iteration order of taskNums, so changing that order would change
  // which tasks count as finished.
  int bit = 0, nextBar = 0;
  for (auto task = tasks.begin(); task != tasks.end() && nextBar < kBarCount; ++task, ++bit) {
    if (mask & (1 << bit)) continue;
    engine::Sprite* bar = bars[nextBar++];
    // A bar whose picture failed to load still uses up its place, and the task meant for it is not
    // shown.
    if (bar) fillBar(bar, task->first);
  }
  return panel;
}
