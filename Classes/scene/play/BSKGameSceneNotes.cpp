// Short reactions of the game layer: rising labels for points, gold and items, coins that carry
// gold to the counter, the banner in the middle of the screen, and the screen shake.
#include <cstdio>

#include "BSKGameScene.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/core/Action.h"
#include "engine/core/ActionEase.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr int kNoteZOrder = 80;
constexpr int kCoinZOrder = 100;
constexpr float kRiseSeconds = 1.0f;
constexpr float kRiseHeight = 100.0f;
constexpr float kCenterNoteSeconds = 1.5f;
constexpr const char* kCenterNoteName = "CenterNote";
constexpr float kCoinInterval = 0.1f;
constexpr float kCoinFlightSeconds = 0.5f;
constexpr float kCoinScale = 0.8f;
const engine::Vec2 kGoldCounter(40.0f, 1294.0f);
constexpr float kShakeStepSeconds = 0.05f;
constexpr float kShakeOffset = 2.0f;

// A sprite from a frame of the game's sheet named by `format` with `n`; blank when the frame is
// missing (the frame cache logs it), so a note never breaks the game.
engine::Sprite* noteSprite(const char* format, int n = 0) {
  char name[48];
  std::snprintf(name, sizeof name, format, n);
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
  return sprite ? sprite : engine::Sprite::create();
}

// A coin on its way to the gold counter. One still flying when the game scene goes away (the
// player left at once) adds its gold to the save data all the same; none does after shutdown
// has purged the save data.
class FlyingCoin : public engine::Sprite {
 public:
  static FlyingCoin* create() {
    auto* coin = new FlyingCoin();
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("res/common/gold.png");
    const bool ready = texture ? coin->initWithTexture(
                                     texture, engine::Rect(engine::Vec2(), texture->getContentSize()), false)
                               : coin->init();
    if (!ready) {
      delete coin;
      return nullptr;
    }
    coin->autorelease();
    return coin;
  }
  void land() { landed = true; }
  void onExit() override {
    engine::Sprite::onExit();
    if (landed || !PlayerData::pydt) return;
    landed = true;
    PlayerData::pydt->addData(SaveKey::kGold, 1);
  }

 private:
  bool landed = false;
};

// Rises by 100 points in a second, then leaves its parent.
void riseAndLeave(engine::Node* node) {
  node->runAction(engine::Sequence::create(
      {engine::MoveBy::create(kRiseSeconds, engine::Vec2(0.0f, kRiseHeight)), engine::RemoveSelf::create()}));
}

// Adds `picture` to the center note at `at` (note coordinates).
void addToNote(engine::Node* note, engine::Sprite* picture, const engine::Vec2& at) {
  picture->setPosition(at);
  note->addChild(picture);
}

}  // namespace

engine::Node* BSKGameScene::createCenterNote() {
  if (engine::Node* old = getChildByName(kCenterNoteName)) old->removeFromParent();
  engine::Sprite* note = noteSprite("notebk.png");
  note->setName(kCenterNoteName);
  const engine::Size screen = GameTool::getDesignSize();
  note->setPosition(screen.width * 0.5f, screen.height * 0.6f);
  addChild(note, kNoteZOrder);
  note->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kCenterNoteSeconds), engine::RemoveSelf::create()}));
  return note;
}

void BSKGameScene::shockScreen() {
  if (getActionByTag(kShakeTag)) return;
  std::vector<engine::FiniteTimeAction*> steps;
  for (const engine::Vec2 corner :
       {engine::Vec2(-kShakeOffset, kShakeOffset), engine::Vec2(-kShakeOffset, -kShakeOffset),
        engine::Vec2(kShakeOffset, -kShakeOffset), engine::Vec2(kShakeOffset, kShakeOffset)}) {
    steps.push_back(engine::CallFunc::create([this, corner] { setPosition(corner); }));
    steps.push_back(engine::DelayTime::create(kShakeStepSeconds));
  }
  engine::Action* shake = engine::RepeatForever::create(engine::Sequence::create(steps));
  shake->setTag(kShakeTag);
  runAction(shake);
}

void BSKGameScene::goldAnim(const engine::Vec2& from, int n) {
  for (int i = 0; i < n; ++i) {
    FlyingCoin* coin = FlyingCoin::create();
    if (!coin) return;
    coin->setPosition(from);
    coin->setScale(kCoinScale);
    addChild(coin, kCoinZOrder);
    coin->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kCoinInterval * static_cast<float>(i)),
         engine::EaseSineInOut::create(engine::MoveTo::create(kCoinFlightSeconds, kGoldCounter)),
         engine::CallFunc::create([this, coin] {
           coin->land();
           goldChange(1);
         }),
         engine::RemoveSelf::create()}));
  }
}

void BSKGameScene::noteItem(const engine::Vec2& at) {
  engine::Label* label =
      engine::Label::createWithBMFont("res/font/itemtext.fnt", "1", engine::TextHAlignment::LEFT);
  if (!label) return;
  label->setPosition(at);
  addChild(label, kNoteZOrder);
  riseAndLeave(label);
}

void BSKGameScene::noteScore(const engine::Vec2& position, int points, int gold) {
  engine::Sprite* pointsPicture = noteSprite("plusscore_%d.png", points);
  pointsPicture->setPosition(position + engine::Vec2(0.0f, 30.0f));
  addChild(pointsPicture, kNoteZOrder);
  riseAndLeave(pointsPicture);
  if (gold < 1) return;
  engine::Sprite* goldPicture = noteSprite("plusgold_%d.png", gold);
  goldPicture->setPosition(position + engine::Vec2(0.0f, -20.0f));
  addChild(goldPicture, kNoteZOrder);
  riseAndLeave(goldPicture);
  goldAnim(position, gold);
}

void BSKGameScene::noteTime(int seconds) {
  engine::Node* note = createCenterNote();
  addToNote(note, noteSprite("plustimebk.png"), engine::Vec2(375.0f, 40.0f));
  addToNote(note, noteSprite("plustime_%d.png", seconds), engine::Vec2(400.0f, 42.0f));
}

void BSKGameScene::noteOverShoot() {
  addToNote(createCenterNote(), noteSprite("noteover.png"), engine::Vec2(375.0f, 40.0f));
}

void BSKGameScene::noteFinalShoot() {
  addToNote(createCenterNote(), noteSprite("notefinalshoot.png"), engine::Vec2(375.0f, 40.0f));
}

void BSKGameScene::noteCombo(int combo, int gold) {
  // A single basket without bonus gold has had its own notes already.
  if (combo == 1 && gold < 1) return;
  engine::Node* note = createCenterNote();
  const engine::Vec2 middle(375.0f, 40.0f);
  if (combo <= 0) {
    addToNote(note, noteSprite("notemiss.png"), middle);
  } else if (combo == 1) {
    addToNote(note, noteSprite("noteover.png"), middle);
    goldAnim(convertToNodeSpace(note->convertToWorldSpace(middle)), gold);
  } else if (gold < 1) {
    addToNote(note, noteSprite("notecombo%d.png", combo), middle);
  } else {
    addToNote(note, noteSprite("notecombo%d.png", combo), engine::Vec2(275.0f, 40.0f));
    addToNote(note, noteSprite("notegold%d.png", combo), engine::Vec2(475.0f, 40.0f));
    goldAnim(convertToNodeSpace(note->convertToWorldSpace(engine::Vec2(425.0f, 40.0f))), gold);
  }
}
