/*
 * Draws the ladder popup: fifteen level icons in a 5 x 3 grid, shaded above the player's level,
 * over a panel listing that level's tasks. The saved level drives both halves and is read while
 * building, so a later change shows only in a newly created popup. init assembles the screen from
 * static builders, which read the shared data singletons rather than a layer and hand back
 * unparented nodes for the caller to place. A missing icon, ring, bar or tick picture is skipped
 * and the rest is still built.
 */
#include "BSKTaskLayer.h"

#include <algorithm>

#include "AchievementData.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "TaskTextBoxes.h"
#include "XMLTextData.h"
#include "engine/core/Action.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using engine::Vec2;

BSKTaskLayer* BSKTaskLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKTaskLayer>(parent, flag);
}

bool BSKTaskLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);
  const float width = GameTool::getDesignSize().width;
  const int level = PlayerData::getInstance()->getDataInt(SaveKey::kLevel);
  AchievementData* achievements = AchievementData::getInstance();

  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      // Row-major index: row 1, column 2 gives 7. It picks the icon and ring pictures and is what
      // the level is compared with.
      const int n = 5 * row + column;
      auto* icon = engine::Sprite::createWithSpriteFrameName(achievements->getPlayerIconRes(n));
      if (!icon) continue;
      // Column 2 is the centre line: at a design width of 750 the columns stand at x 99, 237, 375,
      // 513 and 651.
      Vec2 at(width * 0.5f + 138.0f * (column - 2), 1170.0f - 150.0f * row);
      icon->setTag(n);
      icon->setPosition(at);
      addChild(icon);
      if (auto* ring =
              engine::Sprite::createWithSpriteFrameName(ScreenKit::format("appellation%d_circle.png", n))) {
        ring->setPosition(at);
        addChild(ring, 1);
      }
      // At level 3, icons 4 to 14 are shaded and the arrow stands beside icon 4, about half a
      // column gap to its left. At level 14 no index matches, so there is no arrow.
      if (n > level) addChild(createMaskNode(icon), 1);
      if (n == level + 1) {
        engine::Node* arrow = createArrowNode();
        arrow->setPosition(at + Vec2(-71, 0));
        addChild(arrow, 5);
      }
    }
  }

  engine::ui::ImageView* panel = createTaskInfoNode();
  panel->setPosition(width * 0.5f, 472);
  addChild(panel);

  auto* back = engine::ui::Button::create("res/common/backbt.png");
  back->setPosition(Vec2(width * 0.5f, 100));
  addChild(back);
  // Closing sends the pop event that pairs with the push event sent at the end of init.
  ScreenKit::closeOnBack(this, back, [this] {
    removeOnNext();
    GameTool::sendEvent(GameEvent::kTaskPop, "");
  });

  GameTool::sendEvent(GameEvent::kTaskPush, "");
  return true;
}

// Uses a second sprite of the icon's frame as the stencil, so the icon itself stays untouched. The
// result takes the icon's position and must share its parent to cover it.
engine::ClippingNode* BSKTaskLayer::createMaskNode(engine::Sprite* icon) {
  auto* shade = engine::Sprite::create("rect.png");
  auto* clip = engine::ClippingNode::create(engine::Sprite::createWithSpriteFrame(icon->getSpriteFrame()));
  clip->setAlphaThreshold(0.05f);
  clip->setPosition(icon->getPosition());
  if (shade) {
    const engine::Size picture = shade->getContentSize();
    const engine::Size cover = icon->getContentSize();
    // The scale is a ratio to the picture's own size, so an empty picture must not reach the
    // division.
    if (picture.width > 0 && picture.height > 0)
      shade->setScale(cover.width / picture.width, cover.height / picture.height);
    shade->setColor(engine::Color3B::BLACK);
    shade->setOpacity(150);
    clip->addChild(shade);
  }
  return clip;
}

engine::Node* BSKTaskLayer::createArrowNode() {
  engine::Node* arrow = engine::Node::create();
  for (int k = 0; k < 3; ++k) {
    std::vector<std::string> frames;
    // Each chevron runs the same three pictures one step behind its left neighbour: 0,2,1 then
    // 1,0,2 then 2,1,0. Picture 0 therefore moves one place right every 0.15 seconds.
    for (int m = 0; m < 3; ++m) frames.push_back(ScreenKit::format("taskarrow%d.png", (k - m + 3) % 3));
    auto* chevron = engine::Sprite::createWithSpriteFrameName(frames.front());
    if (!chevron) continue;
    chevron->setPosition(-22.0f + 22.0f * k, 0);
    chevron->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrameNames(frames, 0.15f))));
    arrow->addChild(chevron);
  }
  return arrow;
}

engine::ui::ImageView* BSKTaskLayer::createTaskPanel() {
  auto* panel = engine::ui::ImageView::create("task/taskpanelpart.png");
  // Nine-slice mode lets the art stretch to the panel size while its corners keep their shape.
  panel->setScale9Enabled(true);
  panel->setCapInsets(engine::Rect(50, 50, 0, 0));
  panel->setContentSize(engine::Size(680, 580));
  return panel;
}

void BSKTaskLayer::addTaskBadge(engine::Node* bar, int taskId) {
  auto* bound =
      engine::ui::ImageView::create(TaskTextBoxes::kCounterFrame, engine::ui::TextureResType::PLIST);
  bound->setPosition(Vec2(60, 55));
  bar->addChild(bound);
  if (auto* kind = engine::Sprite::createWithSpriteFrameName(ScreenKit::format("task%d_icon.png", taskId))) {
    kind->setPosition(40, 41);
    bound->addChild(kind);
  }
  // The counter is drawn even when the task has no icon; z 1 keeps it above the icon.
  auto* count = engine::ui::TextBMFont::create(
      ScreenKit::format("%d", AchievementData::getInstance()->getGameNum(taskId)),
      TaskTextBoxes::kCounterFont);
  count->setPosition(Vec2(TaskTextBoxes::kCounterX, TaskTextBoxes::kCounterY));
  count->setScale(TaskTextBoxes::kCounterScale);
  bound->addChild(count, 1);
}

engine::ui::ImageView* BSKTaskLayer::createTaskInfoNode() {
  engine::ui::ImageView* panel = createTaskPanel();

  AchievementData* achievements = AchievementData::getInstance();
  PlayerData* data = PlayerData::getInstance();
  const auto& tasks = achievements->getAchieveData(data->getDataInt(SaveKey::kLevel))->taskNums;
  const int mask = data->getDataInt(SaveKey::kDoneTaskMask);
  auto task = tasks.begin();
  // Rows run downwards at y 482, 354, 226 and 98. With only two tasks the last two bars stay
  // blank, and tasks beyond the fourth are not shown.
  for (int i = 0; i < 4; ++i) {
    auto* bar = engine::Sprite::createWithSpriteFrameName("taskpanelbar.png");
    if (!bar) continue;
    bar->setName(ScreenKit::format("InfoBar%d", i));
    bar->setPosition(340, 482.0f - 128.0f * i);
    panel->addChild(bar, 1);
    if (task == tasks.end()) continue;
    const int id = task->first;
    const int target = task->second;
    ++task;

    addTaskBadge(bar, id);

    std::string text = achievements->getTaskShort(id, target);
    XMLTextData::replaceSign(text, target);
    // The last argument is two characters, a backslash and an n; the middle one is a real line
    // break.
    XMLTextData::replaceSign(text, "\n", "\\n");
    const TaskTextBoxes::Box& row = TaskTextBoxes::kLadderRow;
    auto* words = engine::ui::Text::create(text, row.font, row.fontSize);
    words->setAnchorPoint(Vec2(0, 0.5f));
    words->setPosition(Vec2(170, 54));
    words->setTextColor(engine::Color4B::BLACK);
    words->setTextAreaWidth(row.wrapWidth);
    bar->addChild(words, 2);

    if (auto* box = engine::Sprite::createWithSpriteFrameName("taskbox.png")) {
      box->setPosition(562, 54);
      bar->addChild(box, 2);
      // Bit i belongs to the row, not to the task id: a mask of 5 ticks rows 0 and 2.
      if (mask & (1 << (i))) {
        if (auto* tick = engine::Sprite::createWithSpriteFrameName("tasksign.png")) {
          tick->setPosition(box->getPosition());
          bar->addChild(tick, 5);
        }
      }
    }
  }
  return panel;
}
