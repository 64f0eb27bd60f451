/*
 * Shows the player which tasks of the current level are still open, on a popup over the game. init
 * loads the layout and hangs the panel from createHelpNode in it; that panel is made without any
 * popup state, so it can be built on its own. The open tasks come from the level's task list
 * filtered by the saved bit mask of finished ones, and each is drawn into the next free bar.
 */
#include "BSKHelpLayer.h"

#include "AchievementData.h"
#include "BSKTaskLayer.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "TaskTextBoxes.h"
#include "XMLTextData.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using ScreenKit::find;

namespace {

constexpr int kBarCount = 4;

// Fills one bar with a task: icon in its frame with this game's count, and the long text with
// the task's target in it.
void fillBar(engine::Sprite* bar, int id, int target) {
  BSKTaskLayer::addTaskBadge(bar, id);
  std::string text = AchievementData::getInstance()->getTaskLong(id, target);
  // The target goes into the text's placeholder before the label is made, so the wrapping below
  // works on the final words.
  XMLTextData::replaceSign(text, target);
  const TaskTextBoxes::Box& row = TaskTextBoxes::kHelpRow;
  auto* words = engine::ui::Text::create(text, row.font, row.fontSize);
  words->setAnchorPoint(Vec2(0, 0.5f));
  words->setPosition(Vec2(170, 54));
  words->setTextColor(engine::Color4B::BLACK);
  words->setTextAreaWidth(row.wrapWidth);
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
  if (engine::Node* title = find(root, "Image_Title")) title->setLocalZOrder(5);
  ScreenKit::closeOnBack(this, find(root, "Button_Back"), [this] {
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
  engine::ui::ImageView* panel = BSKTaskLayer::createTaskPanel();

  engine::Sprite* bars[kBarCount] = {};
  for (int i = 0; i < kBarCount; ++i) {
    bars[i] = engine::Sprite::createWithSpriteFrameName("taskpanelbar.png");
    if (!bars[i]) continue;
    bars[i]->setName(ScreenKit::format("InfoBar%d", i));
    // Bars run downwards from the panel's top: their centres are at y 482, 354, 226 and 98.
    bars[i]->setPosition(340, 482.0f - 128.0f * i);
    panel->addChild(bars[i], 1);
  }

  PlayerData* data = PlayerData::getInstance();
  const int mask = data->getDataInt(SaveKey::kDoneTaskMask);
  const auto& tasks =
      AchievementData::getInstance()->getAchieveData(data->getDataInt(SaveKey::kLevel))->taskNums;
  int bit = 0, nextBar = 0;
  // The bit advances with each task, the bar only for an open one. With three tasks and a mask of
  // 2, task 0 fills bar 0, task 1 is skipped and task 2 fills bar 1. Open tasks beyond the fourth
  // are not shown, and bars left over stay empty.
  for (auto task = tasks.begin(); task != tasks.end() && nextBar < kBarCount; ++task, ++bit) {
    if (mask & (1 << bit)) continue;
    engine::Sprite* bar = bars[nextBar++];
    if (bar) fillBar(bar, task->first, task->second);
  }
  return panel;
}
