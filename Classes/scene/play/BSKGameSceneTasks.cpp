// The tasks of the current appellation level during a game: a column of icons with live
// counters and sliding tips, a stamp on each task finished, and the reward screen of a level-up.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "BandClip.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "TaskTextBoxes.h"
#include "XMLTextData.h"
#include "engine/core/Action.h"
#include "engine/core/ActionEase.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

// Column of icons at the upper left.
const engine::Vec2 kFirstIcon(42.0f, 1185.0f);
// This is also the distance taskFinish lifts the icons below a finished one, so a closed column
// keeps the same gaps it was built with.
constexpr float kIconSpacing = 116.0f;
// Tips.
constexpr float kTipOpenSeconds = 0.3f;
// With opening and closing at 0.3 s each, a tip lives 0.3 + 3 + 0.3 = 3.6 s.
constexpr float kTipShownSeconds = 3.0f;
// Stamping a finished task.
constexpr float kStampWaitSeconds = 1.5f;
// Keep this longer than kStampWaitSeconds + kColumnCloseSeconds (1.5 + 0.5 = 2 s), so the column
// is at rest before the next stamp falls.
constexpr float kTaskFinishRepeatSeconds = 3.0f;
constexpr float kIconLeaveSeconds = 0.2f;
constexpr float kIconLeaveRise = 46.0f;
constexpr float kColumnCloseSeconds = 0.5f;
// The reward screen.
constexpr int kRewardZOrder = 100;
constexpr std::uint8_t kRewardDim = 150;
constexpr float kRewardLightDegreesPerSecond = 90.0f;
const engine::Vec2 kRewardBadge(97.0f, 110.0f);
const engine::Vec2 kRewardCaption(97.0f, 0.0f);

// A sprite of a frame of the loaded sheets; blank when the frame is missing (the cache logs
// it), so a missing picture never stops the game.
engine::Sprite* frameSprite(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
  // Callers use the result unchecked, so this must not return the null of a failed lookup.
  return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* addFrame(engine::Node* parent, const std::string& name, const engine::Vec2& at, int z) {
  engine::Sprite* sprite = frameSprite(name);
  sprite->setPosition(at);
  parent->addChild(sprite, z);
  return sprite;
}

}  // namespace

// Throws away the column and builds it again from the saved level and done mask. The list
// taskLabels holds only counters; each icon is reached as its counter's parent.
void BSKGameScene::resetTaskIcon() {
  for (engine::ui::TextBMFont* label : taskLabels)
    label->getParent()->runAction(engine::RemoveSelf::create());
  // The old counters go with their icons, so the list must let go of them before taskChange or
  // taskFinish reads it again.
  taskLabels.clear();

  engine::Node* hud = getChildByName("GameHighUI");
  // Without the HUD the list stays empty, and taskChange and taskFinish then find nothing to do.
  if (!hud) return;
  PlayerData* data = PlayerData::getInstance();
  const int level = data->getDataInt(SaveKey::kLevel);
  const int doneMask = data->getDataInt(SaveKey::kDoneTaskMask);
  int position = 0;
  for (const auto& task : AchievementData::getInstance()->getAchieveData(level)->taskNums) {
    const int i = position++;
    // Bit i of the mask stands for the level's task at position i, counted from 0. A mask of 5
    // (binary 101) skips the first and third tasks and shows the second.
    if (doneMask & (1 << i)) continue;
    const int id = task.first;
    engine::ui::Button* icon =
        engine::ui::Button::create(TaskTextBoxes::kCounterFrame, "", "", engine::ui::TextureResType::PLIST);
    // The id is stored as the tag on both icon and counter: pushTaskTip reads it from the icon,
    // taskChange and taskFinish from the counter.
    icon->setTag(id);
    // The row comes from the icons already built, not from i, so skipped tasks leave no gap: the
    // first icon stands at y 1185, the next at 1185 - 116 = 1069.
    icon->setPosition(kFirstIcon - engine::Vec2(0.0f, kIconSpacing * static_cast<float>(taskLabels.size())));
    // The icon takes no taps until its first, automatic tip has closed; the tip's sequence enables
    // it.
    icon->setEnabled(false);
    hud->addChild(icon, -1);
    addFrame(icon, ScreenKit::format("task%d_icon.png", id), engine::Vec2(40.0f, 41.0f), 1);
    // The count sits in the frame's corner, as on the tasks screen, where the content build measures
    // it, and stays readable over the stamp of a finished task.
    engine::ui::TextBMFont* counter = engine::ui::TextBMFont::create("0", TaskTextBoxes::kCounterFont);
    counter->setTag(id);
    counter->setPosition(engine::Vec2(TaskTextBoxes::kCounterX, TaskTextBoxes::kCounterY));
    counter->setScale(TaskTextBoxes::kCounterScale);
    icon->addChild(counter, 3);
    ScreenKit::onButtonEnded(icon, [this, icon] { pushTaskTip(icon); });
    // The first tips open one after another: the task at position 0 after 0.1 s, the one at
    // position 2 after 0.3 s. Skipped tasks still count in i, so their turn passes silently.
    icon->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f * static_cast<float>(i) + 0.1f),
                                  engine::CallFunc::create([this, icon] { pushTaskTip(icon); })}));
    // The list order is the column order from top to bottom, which taskFinish relies on to find
    // the icons below a finished one.
    taskLabels.push_back(counter);
  }
}

// Slides a band with the task's short text out of the icon and back. It serves both the automatic
// first tip and later taps.
void BSKGameScene::pushTaskTip(engine::ui::Button* icon) {
  using namespace TaskTextBoxes;
  AchievementData* tasks = AchievementData::getInstance();
  const int id = icon->getTag();
  const int target = tasks->getGameMaxNum(id);
  std::string text = tasks->getTaskShort(id, target);
  XMLTextData::replaceSign(text, target);
  XMLTextData::replaceSign(text, "", "\\n");

  engine::Sprite* background = engine::Sprite::create("rect.png");
  if (!background) background = engine::Sprite::create();
  // Anchored at its left edge and starting with no width, the band grows to the right out of a
  // fixed point.
  background->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
  background->setPosition(kTipBandX, kTipCentreY);
  background->setScale(0.0f, kTipScaleY);
  icon->addChild(background, 5);

  // The text shows only inside the band, so it never spills past the band while it opens or closes.
  BandClip* clip = BandClip::create(background);
  icon->addChild(clip, 6);
  engine::Label* label = engine::Label::createWithSystemFont(text, kTip.font, kTip.fontSize);
  // When no label could be made, the band still runs its course and the icon is enabled again.
  if (label) {
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(kTipTextX, kTipCentreY);
    label->setColor(engine::Color3B(0, 0, 0));
    label->setOpacity(0);
    clip->addChild(label);
  }

  // A tap during an open tip does nothing, so an icon shows one tip at a time.
  icon->setEnabled(false);
  background->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(kTipOpenSeconds, kTipScaleX, kTipScaleY),
       engine::DelayTime::create(kTipShownSeconds),
       engine::ScaleTo::create(kTipOpenSeconds, 0.0f, kTipScaleY),
       engine::CallFunc::create([icon] { icon->setEnabled(true); }), engine::RemoveSelf::create()}));
  if (label) {
    label->runAction(engine::Sequence::create({engine::FadeIn::create(kTipOpenSeconds),
                                               engine::DelayTime::create(kTipShownSeconds),
                                               engine::FadeOut::create(kTipOpenSeconds)}));
  }
  // The text leaves with its band, so taps do not pile up hidden labels on the icon.
  clip->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kTipShownSeconds + 2.0f * kTipOpenSeconds), engine::RemoveSelf::create()}));
}

// Brings the counters up to date and starts the stamping when a task has reached its target. The
// label's own text serves as the previous count, so nothing else has to remember it.
void BSKGameScene::taskChange() {
  AchievementData* tasks = AchievementData::getInstance();
  for (engine::ui::TextBMFont* label : taskLabels) {
    const int shown = std::atoi(label->getString().c_str());
    const int now = tasks->getGameNum(label->getTag());
    label->setString(std::to_string(now));
    // Only a rise makes the counter pulse: from 2 to 3 it does, while an equal or lower count just
    // replaces the text.
    if (shown >= now) continue;
    // A pulse cut short leaves the label enlarged, so the scale goes back to its resting value
    // before the next one starts.
    if (label->getActionByTag(kTaskPulseTag)) {
      label->stopActionByTag(kTaskPulseTag);
      label->setScale(TaskTextBoxes::kCounterScale);
    }
    engine::Action* pulse = engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.15f, TaskTextBoxes::kCounterScale)});
    pulse->setTag(kTaskPulseTag);
    label->runAction(pulse);
  }
  // While a repeat is waiting, it will reach the newly finished task itself; calling now would put
  // two stamps in motion at once.
  if (!isTaskFinishPending()) taskFinish();
}

bool BSKGameScene::isTaskFinishPending() const {
  // The repeat's own call-back runs while its sequence is ending; that one is no longer pending,
  // so every finished task is reached, one every 3 s.
  const engine::Action* repeat = getActionByTag(kTaskFinishTag);
  return repeat && !repeat->isDone();
}

// Stamps the topmost finished task, sends its icon away and closes the gap, then books another
// call of itself. So several tasks finished by one throw are stamped one by one.
void BSKGameScene::taskFinish() {
  AchievementData* tasks = AchievementData::getInstance();
  size_t finished = 0;
  // The search ends at the first counter that has reached its target, or at the list's size when
  // none has.
  while (finished < taskLabels.size() && tasks->getGameNum(taskLabels[finished]->getTag()) <
                                             tasks->getGameMaxNum(taskLabels[finished]->getTag())) {
    ++finished;
  }
  // Returning without a new repeat ends the chain; the next taskChange can start it again.
  if (finished == taskLabels.size()) return;

  engine::Node* icon = taskLabels[finished]->getParent();
  // Layer 2 puts the stamp over the task picture (1) and under the counter (3).
  engine::Sprite* stamp = addFrame(icon, "tasksign.png", engine::Vec2(40.0f, 41.0f), 2);
  stamp->setScale(0.2f);
  stamp->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.4f), engine::ScaleTo::create(0.2f, 1.0f)}));
  // After 1.5 s for the stamp to be seen, the icon rises 46 points while it fades, and is removed
  // 0.2 s later.
  icon->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kStampWaitSeconds), engine::CallFunc::create([icon] {
         for (engine::Node* child : icon->getChildren())
           child->runAction(engine::FadeOut::create(kIconLeaveSeconds));
       }),
       engine::Spawn::create({engine::EaseSineOut::create(engine::MoveBy::create(
                                  kIconLeaveSeconds, engine::Vec2(0.0f, kIconLeaveRise))),
                              engine::FadeOut::create(kIconLeaveSeconds)}),
       engine::RemoveSelf::create()}));
  // Only icons further down move up, by one place and after the same wait. The third icon, at y
  // 953, rises to 1069, where the second stood.
  for (size_t below = finished + 1; below < taskLabels.size(); ++below) {
    taskLabels[below]->getParent()->runAction(
        engine::Sequence::create({engine::DelayTime::create(kStampWaitSeconds),
                                  engine::EaseSineOut::create(engine::MoveBy::create(
                                      kColumnCloseSeconds, engine::Vec2(0.0f, kIconSpacing)))}));
  }
  // Erased last, because the steps above still use the index. From here the counter is no longer
  // updated and its task cannot be stamped twice.
  taskLabels.erase(taskLabels.begin() + static_cast<std::ptrdiff_t>(finished));

  if (isTaskFinishPending()) return;
  engine::Action* repeat = engine::Sequence::create({engine::DelayTime::create(kTaskFinishRepeatSeconds),
                                                     engine::CallFunc::create([this] { taskFinish(); })});
  repeat->setTag(kTaskFinishTag);
  runAction(repeat);
}

// Shows the reward screen over a paused game; its back button rebuilds the task column and lets
// the game go on.
void BSKGameScene::taskOver() {
  // Dropping the aim first means that lifting a finger still on the screen throws nothing, since
  // touchesEnded ignores a touch without an aim.
  cancelAim();
  pause();
  const engine::Size screen = GameTool::getDesignSize();
  engine::ui::Layout* panel = engine::ui::Layout::create();
  panel->setName("RewardPanel");
  panel->setContentSize(screen);
  panel->setTouchEnabled(true);
  panel->setBackGroundColor(engine::Color3B(0, 0, 0));
  panel->setBackGroundColorOpacity(kRewardDim);
  addChild(panel, kRewardZOrder);

  const int level = PlayerData::getInstance()->getDataInt(SaveKey::kLevel);
  engine::Sprite* background =
      addFrame(panel, "rewardbk.png", engine::Vec2(screen.width * 0.5f, screen.height * 0.6f), 2);
  engine::Sprite* light = addFrame(background, "rewardlight.png", kRewardBadge, 1);
  // A quarter turn each second, without end: one full turn takes 4 s.
  light->runAction(
      engine::RepeatForever::create(engine::RotateBy::create(1.0f, kRewardLightDegreesPerSecond)));
  addFrame(background, AchievementData::getInstance()->getPlayerIconRes(level), kRewardBadge, 2);
  addFrame(background, ScreenKit::format("appellation%d_circle.png", AchievementData::getPictureLevel(level)),
           kRewardBadge, 3);
  addFrame(background, "rewardmask.png", kRewardCaption, 4);
  addFrame(background, "rewardtext.png", kRewardCaption, 5);
  // The card pops up from a fifth of its size, overshoots to 1.4 and settles at 1.0, all within
  // 0.25 s.
  background->setScale(0.2f);
  background->runAction(
      engine::Sequence::create({engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.4f)),
                                engine::EaseSineOut::create(engine::ScaleTo::create(0.05f, 1.0f))}));

  engine::ui::Button* back = engine::ui::Button::create("res/common/backbt.png");
  back->setName("Button_RewardBack");
  back->setPosition(engine::Vec2(375.0f, 100.0f));
  panel->addChild(back, 1);
  ScreenKit::closeOnBack(panel, back, [this, panel, back] {
    // The panel goes on the next frame, not under the button's own touch handler.
    back->setEnabled(false);
    panel->runAction(engine::RemoveSelf::create());
    // The task data is set before resetTaskIcon reads the tasks from the same object, and the game
    // resumes only once the new column stands.
    AchievementData::getInstance()->setGameData();
    resetTaskIcon();
    resume();
  });
}
