// The flow of a game: start, next throw, pause, the countdown, score and gold.

#include <box2d/box2d.h>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "Replays.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "TaskTextBoxes.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/BMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kGameSeconds = 60;
constexpr int kContinueSeconds = 10;
constexpr int kWarningSeconds = 10;
constexpr const char* kTimeUpdateKey = "TimeUpdate";
constexpr int kAnimBallHandOut = 0;
constexpr int kAnimBasketHandOut = 3;
constexpr float kWindPoints = 70.0f;

void setLabel(engine::ui::TextBMFont* label, const char* format, int value) {
  if (label) label->setString(ScreenKit::format(format, value));
}

// The child "SoundNode" that ties a looping sound to its parent: the sound stops when the sign
// is cleared or leaves the running scene with its parent, so no loop outlives its node.
class SoundSign : public engine::Node {
 public:
  bool init(unsigned soundId) {
    if (!engine::Node::init()) return false;
    id = soundId;
    setName("SoundNode");
    setTag(static_cast<int>(soundId));
    return true;
  }
  // Stops the sound the first time; later calls do nothing.
  void stop() {
    if (id == GameTool::kNoSound) return;
    GameTool::stopSound(id);
    id = GameTool::kNoSound;
  }
  void onExit() override {
    stop();
    engine::Node::onExit();
  }

 private:
  unsigned id = GameTool::kNoSound;
};

}  // namespace

void BSKGameScene::startGame() {
  AchievementData::getInstance()->setGameData();
  resetTaskIcon();
  resetBasket(true);
  clearPanelLevel();
  clearAnimalAndPeople();
  for (BSKPanel* panel : panels) {
    BSKBasket* basket = BSKBasket::create();
    addChild(basket, 25);
    const float x = panel->getMainPhy()->GetPosition().x;
    basket->createPhyLink(phyWorld, panel->getHangPoint(x));
    panel->setLinkBasket(basket, x);
  }
  // A new game waits for its first release with the countdown stopped.
  unschedule(kTimeUpdateKey);
  timeState = -1;
  score = 0;
  setLabel(scoreLabel, "%d", 0);
  timeCount = kGameSeconds;
  timeCheck();
  goldCount = 0;
  itemCount[0] = itemCount[1] = itemCount[2] = 0;
  gamePause(false);
  nextThrow(0.0f);

  PlayerData* data = PlayerData::getInstance();
  GameTool::sendEvent(GameEvent::kGameStart,
                      GameEvent::playerStatePayload(
                          data->getDataInt(SaveKey::kPlayer), data->getDataInt(SaveKey::kBackground),
                          data->getDataInt(SaveKey::kGold), data->getDataInt(SaveKey::itemCount(0)),
                          data->getDataInt(SaveKey::itemCount(1)), data->getDataInt(SaveKey::itemCount(2))));
}

void BSKGameScene::startFromCover() {
  const int wanted = engine::FileUtils::getInstance()->getContentScale();
  // A replay plays the scene it recorded, whatever set it draws.
  if (wanted == contentScale || Replays::isPlaying()) {
    startGame();
    return;
  }
  // Pictures already on screen keep the texels they were loaded with: only a scene built now draws
  // the window's set everywhere. Built from the same seed, it is the game the cover showed.
  engine::logInfo("game", "the game is built again with the %dx set's pictures (the cover's were %dx)",
                  wanted, contentScale);
  Replays::sceneStartingAgain();
  engine::Director::getInstance()->replaceScene(buildScene(false));
}

void BSKGameScene::preloadLaterPictures() {
  // Decoded on a worker while the cover shows and the game plays, so that the first tutorial, the first
  // note and spectator cheer, the task counters, the clock's last seconds, and the revive, summary and
  // share cards appear without a stall.
  std::vector<std::string> pictures = {"res/common/gold.png", "animal/cheer.png", "rect.png",
                                       ScreenKit::playerIconFile()};
  for (const char* layout : {"Tutorial.csb", "res/Revive.csb", "res/GameOver.csb", "res/Share.csb"}) {
    for (std::string& picture : engine::ui::LayoutLoader::filePicturesIn(layout))
      pictures.push_back(std::move(picture));
  }
  for (const char* font : {TaskTextBoxes::kCounterFont, kLastSecondsFont}) {
    if (auto pages = engine::BMFont::load(font))
      pictures.insert(pictures.end(), pages->getPages().begin(), pages->getPages().end());
  }
  engine::TextureCache::getInstance()->preloadImages(pictures);
}

void BSKGameScene::continueGame() {
  timeState = -1;
  timeCount = kContinueSeconds;
  timeCheck();
  gamePause(false);
  nextThrow(0.0f);
  PlayerData* data = PlayerData::getInstance();
  GameTool::sendEvent(GameEvent::kGameContinue,
                      GameEvent::gameContinuePayload(
                          data->getDataInt(SaveKey::kGold), data->getDataInt(SaveKey::itemCount(0)),
                          data->getDataInt(SaveKey::itemCount(1)), data->getDataInt(SaveKey::itemCount(2))));
}

void BSKGameScene::nextThrow(float delay) {
  if (getActionByTag(kNextThrowTag)) return;
  engine::Action* step = engine::Sequence::create(
      {engine::DelayTime::create(delay), engine::CallFunc::create([this] { nextThrowStep(); })});
  step->setTag(kNextThrowTag);
  runAction(step);
}

void BSKGameScene::nextThrowStep() {
  for (BSKUnit** unit : {&throwUnit, &previewUnit}) {
    if (!*unit) continue;
    (*unit)->clearPhy();
    (*unit)->runAction(engine::RemoveSelf::create());
    *unit = nullptr;
  }
  if (tutorialNode) {
    tutorialNode->removeFromParent();
    tutorialNode = nullptr;
  }
  lineNode->setVisible(false);
  resetBasket(false);

  int handedOut = -1;  // tutorial kind of the piece put in hand: 0 a ball, 1 a basket
  if (timeState > 1) {
    gameoverCallback();
  } else {
    const int baskets = getBasketNum();
    const bool ball = baskets == 3 || (baskets != 0 && GameTool::getRandomBool(0.9));
    const engine::Vec2 at(GameTool::getRandomFloat(100.0f, 350.0f), 70.0f);
    if (player) player->setPosition(at);
    makeRoomForPlayer();
    handedOut = ball ? 0 : 1;
    if (ball) {
      putThrowBall(GameTool::pix2phy(at + engine::Vec2(5.0f, 235.0f)));
      playPlayerAnimation(kAnimBallHandOut);
      throwUnit->setVisible(false);
      if (player) putSoundSign(player, "wait");
      if (timeState == 1) {
        timeState = 2;
        noteFinalShoot();
        AchievementData::getInstance()->plusAchieve(4, 1);
      }
    } else {
      setBasketLine();
      putThrowBasket(GameTool::pix2phy(at + engine::Vec2(50.0f, 80.0f)));
      playPlayerAnimation(kAnimBasketHandOut);
    }
  }
  isThrowing = false;
  lineEndSpeed = 0.0f;
  float wind = 0.0f;
  if (GameTool::getRandomBool(0.4)) wind = GameTool::getRandomBool(0.5) ? kWindPoints : -kWindPoints;
  setWindArrow(wind);
  // After the wind: the tutorial's ghost lines are drawn with this throw's.
  if (handedOut >= 0) tutorialCheck(handedOut);
}

void BSKGameScene::gamePause(bool pause) {
  engine::Node* low = getChildByName("GameLowUI");
  engine::Node* high = getChildByName("GameHighUI");
  if (pause) {
    cancelAim();
    this->pause();
  } else {
    resume();
  }
  if (low) low->setVisible(!pause);
  if (high) high->setVisible(!pause);
}

void BSKGameScene::gameoverCallback() {
  PlayerData* data = PlayerData::getInstance();
  if (score > data->getDataInt(SaveKey::kBestScore)) data->setData(SaveKey::kBestScore, score);
  // Saved at the next tick: building the revive offer takes this one (leaving the game saves too).
  engine::Director::getInstance()->performInEngineThread(
      [] { PlayerData::getInstance()->writePlayerData(); });
  gamePause(true);
  showReviveOffer();
}

void BSKGameScene::timeChange(int seconds) {
  timeCount += seconds;
  timeCheck();
  if (!isScheduled(kTimeUpdateKey)) {
    timeState = 0;
    schedule([this](float dt) { timeUpdate(dt); }, 1.0f, kTimeUpdateKey);
  }
}

void BSKGameScene::timeUpdate(float) {
  if (timeCount > 0) {
    timeCount -= 1;
  } else {
    timeCount = 0;
    timeState = 1;
    unschedule(kTimeUpdateKey);
    if (throwUnit && !isThrowing) {
      const engine::Sprite* sprite = BSKUnit::getBodySprite(throwUnit->getMainPhy());
      if (sprite && sprite->getName() == "Ball") {
        timeState = 2;
        noteFinalShoot();
        AchievementData::getInstance()->plusAchieve(4, 1);
      }
    }
  }
  timeCheck();
}

void BSKGameScene::timeCheck() {
  if (minuteLabel && secondLabel) {
    if (timeCount <= kWarningSeconds && minuteLabel->getTag() != 1) {
      minuteLabel->setTag(1);
      minuteLabel->setFntFile(kLastSecondsFont);
      secondLabel->setFntFile(kLastSecondsFont);
    } else if (timeCount > kWarningSeconds && minuteLabel->getTag() != 0) {
      minuteLabel->setTag(0);
      minuteLabel->setFntFile("res/font/timetext.fnt");
      secondLabel->setFntFile("res/font/timetext.fnt");
    }
  }
  setLabel(minuteLabel, "%02d", timeCount / 60);
  setLabel(secondLabel, "%02d", timeCount % 60);
}

void BSKGameScene::scoreChange(int delta) {
  score += delta;
  setLabel(scoreLabel, "%d", score);
  PlayerData* data = PlayerData::getInstance();
  const int best = data->getDataInt(SaveKey::kBestScore);
  if (score > best) {
    data->setData(SaveKey::kBestScore, score);
    AchievementData::getInstance()->plusMaxScore(score);
  } else {
    AchievementData::getInstance()->plusMaxScore(best);
  }
}

void BSKGameScene::goldChange(int delta) {
  PlayerData* data = PlayerData::getInstance();
  const int gold = data->addData(SaveKey::kGold, delta);
  setLabel(goldLabel, "%d", gold);
  goldCount += delta;
}

void BSKGameScene::resetBasket(bool all) {
  for (BSKPanel* panel : panels) {
    if (engine::Sprite* sprite = BSKUnit::getBodySprite(panel->getMainPhy())) {
      if (engine::Node* line = sprite->getChildByName("BasketLine")) sprite->removeChild(line);
    }
    BSKBasket* basket = panel->getLinkBasket();
    if (!basket) continue;
    if (!all && basket->getHP() > 0) {
      basket->setIsTouchedBall(false);
    } else {
      panel->clearLinkBasket();
    }
  }
}

int BSKGameScene::getBasketNum() const {
  int count = 0;
  for (const BSKPanel* panel : panels) count += panel->getLinkBasket() ? 1 : 0;
  return count;
}

void BSKGameScene::setBasketLine() {
  for (BSKPanel* panel : panels) {
    if (panel->getLinkBasket()) continue;
    engine::Sprite* sprite = BSKUnit::getBodySprite(panel->getMainPhy());
    if (!sprite) continue;
    engine::Sprite* line = BSKUnit::createPieceSprite("basketline.png");
    line->setName("BasketLine");
    line->setPosition(88.0f, 28.0f);
    sprite->addChild(line, 1);
    line->runAction(engine::RepeatForever::create(engine::Blink::create(0.4f, 1)));
  }
}

void BSKGameScene::clearPanelLevel() {
  for (BSKPanel* panel : panels) panel->clearLevel();
}

void BSKGameScene::putSoundSign(engine::Node* node, const char* name) {
  // One loop per node: a sign left from before would otherwise sound on with nothing to clear it.
  clearSoundSign(node);
  node->addChild(engine::createAutoreleased<SoundSign>(GameTool::checkToPlaySound(name, true)));
}

void BSKGameScene::clearSoundSign(engine::Node* node) {
  auto* sign = dynamic_cast<SoundSign*>(node->getChildByName("SoundNode"));
  if (!sign) return;
  sign->stop();
  node->removeChild(sign);
}
