#include "AutoPlayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "ConfirmCard.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/core/Director.h"
#include "engine/core/Distributions.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLog = "autoplay";
constexpr int kTouchId = 0;
constexpr int kReviveCost = 50;
// Back presses on the cover, a second or so apart, that wait for the exit question.
constexpr int kCoverBacksBeforeLeaving = 3;

// The widget named `name` under `root` when a touch at its centre would reach it (shown,
// enabled, in the running scene), or null; `centre` receives that point in design space.
engine::ui::Widget* touchableButton(engine::Node* root, const char* name, engine::Vec2* centre = nullptr) {
  auto* widget = root ? dynamic_cast<engine::ui::Widget*>(GameTool::findUINode(root, name)) : nullptr;
  if (!widget || !widget->isEnabled() || !widget->isRunning()) return nullptr;
  const engine::Size size = widget->getContentSize();
  const engine::Vec2 middle =
      widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  if (!widget->hitTest(middle)) return nullptr;
  if (centre) *centre = middle;
  return widget;
}

// Input reaches the game between ticks, as the platform's does, not from inside this hook.
void betweenTicks(std::function<void()> deliver) {
  engine::Director::getInstance()->performInEngineThread(std::move(deliver));
}

void dispatchKey(engine::KeyCode key, bool pressed) {
  betweenTicks([key, pressed] {
    auto* event = new engine::EventKeyboard(key, pressed);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
  });
}

}  // namespace

AutoPlayer::AutoPlayer(const AutoPlayOptions& options)
    : options_(options), aim_(options.aimErrorPoints), random_(options.seed) {
  GameTool::seedRandom(options.seed);
  engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) {
    const auto start = std::chrono::steady_clock::now();
    update();
    lastUpdateSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  engine::logInfo(kLog, "playing %d game(s) with seed %u", options_.games, options_.seed);
}

AutoPlayer::~AutoPlayer() {
  if (engine::Director* director = engine::Director::getInstanceIfExists())
    director->getScheduler()->unscheduleUpdate(this);
}

int AutoPlayer::frames(int low, int high) { return engine::uniformInt(random_, low, high); }

void AutoPlayer::update() {
  if (gestureAt_ < gesture_.size()) {
    runGestureStep();
    return;
  }
  if (record_.left) return;
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (!running) return;
  BSKGameScene* game = nullptr;
  const Screen screen = look(running, game);
  if (screen != screen_) {
    screen_ = screen;
    screenFrames_ = 0;
    // A person takes a moment to read a screen before answering it.
    switch (screen) {
      case Screen::Cover:
        reactAfter_ = frames(150, 200);
        break;
      case Screen::ExitQuestion:
        reactAfter_ = frames(40, 70);
        break;
      case Screen::Revive:
        ++record_.reviveOffers;
        reactAfter_ = frames(130, 170);
        break;
      case Screen::GameOver:
        ++record_.gamesFinished;
        record_.finalScores.push_back(game ? game->getScore() : 0);
        paidThisGame_ = false;
        engine::logInfo(kLog, "game %d over with %d points at frame %lu", record_.gamesFinished,
                        record_.finalScores.back(), engine::Director::getInstance()->getTotalFrames());
        engine::logInfo(kLog, "live after game %d: %s", record_.gamesFinished,
                        engine::live::summary().c_str());
        gameStartCounted_ = false;
        reactAfter_ = frames(130, 180);
        break;
      case Screen::Reward:
        reactAfter_ = frames(120, 160);
        break;
      case Screen::PieceInHand:
        // The first piece of each game meets the same fresh field: counts there compare game to game.
        if (!gameStartCounted_) {
          gameStartCounted_ = true;
          engine::logInfo(kLog, "live at game %d start: %s", record_.gamesFinished + 1,
                          engine::live::summary().c_str());
        }
        reactAfter_ = frames(12, 36);
        break;
      default:
        reactAfter_ = 0;
        break;
    }
  }
  if (screen == Screen::None || screen == Screen::GameBusy || ++screenFrames_ < reactAfter_) return;
  act(screen, running, game);
  // When the screen stays as it was (the touch was not taken), try again a little later.
  screenFrames_ = 0;
  reactAfter_ = frames(45, 75);
}

AutoPlayer::Screen AutoPlayer::look(engine::Node* running, BSKGameScene*& game) const {
  game = BSKGameScene::findIn(running);
  if (running->getChildByName(ConfirmCard::kNodeName)) return Screen::ExitQuestion;
  if (touchableButton(running, "Button_Play")) return Screen::GameOver;
  if (touchableButton(running, "Button_Gold")) return Screen::Revive;
  if (touchableButton(running, "Button_Start")) return Screen::Cover;
  if (touchableButton(running, "Button_RewardBack")) return Screen::Reward;
  if (!game) return Screen::None;
  if (game->getThrowUnit() && !game->getIsThrowing() && !game->getIsAiming()) return Screen::PieceInHand;
  return Screen::GameBusy;
}

void AutoPlayer::act(Screen screen, engine::Node* running, BSKGameScene* game) {
  switch (screen) {
    case Screen::Cover:
      if (leaving_ && ++coverBacks_ > kCoverBacksBeforeLeaving) {
        // The platform never asked (its side did not answer): leave as the question's yes would.
        engine::logWarn(kLog, "no exit question after %d back presses; leaving", kCoverBacksBeforeLeaving);
        record_.left = true;
        GameTool::gameEnd();
      } else if (leaving_) {
        pressBack();  // asks before leaving
      } else {
        press(running, "Button_Start");
      }
      break;
    case Screen::ExitQuestion:
      // Back again is yes. The player opens nothing else that asks, so it only meets this one.
      if (leaving_) {
        record_.left = true;
        pressBack();
      }
      break;
    case Screen::Revive: {
      engine::Node* revive = touchableButton(running, "Button_Gold")->getParent();
      const int gold = PlayerData::getInstance()->getDataInt(SaveKey::kGold);
      if (!paidThisGame_ && gold >= kReviveCost) {
        engine::logInfo(kLog, "revive: paying %d of %d gold", kReviveCost, gold);
        paidThisGame_ = true;
        ++record_.revivesPaid;
        press(revive, "Button_Gold");
      } else {
        engine::logInfo(kLog, "revive: declining (%d gold)", gold);
        press(revive, "Button_Back");
      }
      break;
    }
    case Screen::GameOver:
      if (record_.gamesFinished >= options_.games) {
        engine::logInfo(kLog, "%d game(s) played; leaving", record_.gamesFinished);
        leaving_ = true;
        pressBack();  // home to the cover
      } else {
        press(running, "Button_Play");
      }
      break;
    case Screen::Reward:
      press(running, "Button_RewardBack");
      break;
    case Screen::PieceInHand:
      if (game) planThrow(*game);
      break;
    default:
      break;
  }
}

void AutoPlayer::planThrow(BSKGameScene& game) {
  const ThrowPlan plan = aim_.plan(game, random_);
  if (!plan.found) return;
  // The finger comes down near the piece in hand and drags out to the lift point; the offset's y
  // is drawn before its x, the order recorded games have always used.
  const float grabY = engine::uniformFloat(random_, -25.0f, 25.0f);
  const float grabX = engine::uniformFloat(random_, -25.0f, 25.0f);
  const engine::Vec2 start =
      GameTool::phy2pix(game.getThrowUnit()->getMainPhy()->GetPosition()) + engine::Vec2(grabX, grabY);
  gesture_.clear();
  gestureAt_ = 0;
  gesture_.push_back({Step::Begin, start});
  const int moves = frames(10, 18);
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    gesture_.push_back({Step::Move, start + (plan.touch - start) * eased});
  }
  // Holding still a moment on the line before letting go.
  const int hold = frames(14, 30);
  for (int i = 0; i < hold; ++i) gesture_.push_back({Step::Wait, plan.touch});
  gesture_.push_back({Step::End, plan.touch});
  gestureIsThrow_ = true;
  checkAimAfterBegin_ = true;
  engine::logInfo(
      kLog,
      "frame %lu, throw %d (score %d, %d s left): %s at panel %d: lift (%.1f, %.1f), aimed (%.1f, %.1f)%s",
      engine::Director::getInstance()->getTotalFrames(), record_.throws + 1, game.getScore(),
      game.getTimeCount(), plan.ball ? "ball" : "basket", plan.targetPanel, plan.touch.x, plan.touch.y,
      plan.aimed.x, plan.aimed.y, plan.expectClean ? ", clean" : "");
}

void AutoPlayer::press(engine::Node* root, const char* button) {
  engine::Vec2 centre;
  if (!touchableButton(root, button, &centre)) return;
  engine::logInfo(kLog, "pressing %s", button);
  gesture_.clear();
  gestureIsThrow_ = false;
  gestureAt_ = 0;
  gesture_.push_back({Step::Begin, centre});
  const int hold = frames(3, 7);
  for (int i = 0; i < hold; ++i) gesture_.push_back({Step::Wait, centre});
  gesture_.push_back({Step::End, centre});
}

void AutoPlayer::pressBack() {
  gesture_ = {{Step::KeyDown, {}}, {Step::Wait, {}}, {Step::Wait, {}}, {Step::KeyUp, {}}};
  gestureAt_ = 0;
  gestureIsThrow_ = false;
}

void AutoPlayer::runGestureStep() {
  const GestureStep step = gesture_[gestureAt_++];
  if (checkAimAfterBegin_ && step.step != Step::Begin) {
    checkAimAfterBegin_ = false;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    BSKGameScene* game = running ? BSKGameScene::findIn(running) : nullptr;
    if (!game || !game->getIsAiming()) {
      // The game did not take the touch (a popup or a pause was in the way): lift and look again.
      engine::logInfo(kLog, "the touch did not start an aim; trying again");
      touch(Step::End, gesture_.front().point);
      gesture_.clear();
      gestureAt_ = 0;
      return;
    }
  }
  switch (step.step) {
    case Step::Begin:
    case Step::Move:
      touch(step.step, step.point);
      break;
    case Step::End:
      if (gestureIsThrow_) {
        ++record_.throws;
        record_.lifts.push_back(step.point);
      }
      touch(step.step, step.point);
      break;
    case Step::KeyDown:
      dispatchKey(engine::KeyCode::Back, true);
      break;
    case Step::KeyUp:
      dispatchKey(engine::KeyCode::Back, false);
      break;
    case Step::Wait:
      break;
  }
  if (gestureAt_ >= gesture_.size()) {
    gesture_.clear();
    gestureAt_ = 0;
  }
}

void AutoPlayer::touch(Step step, const engine::Vec2& point) {
  betweenTicks([step, point] {
    engine::View* view = engine::Director::getInstance()->getView();
    if (!view) return;
    const std::vector<int> ids{kTouchId};
    const std::vector<engine::Vec2> pixels{view->designToFramePixel(point)};
    switch (step) {
      case Step::Begin:
        view->handleTouchesBegin(ids, pixels);
        break;
      case Step::Move:
        view->handleTouchesMove(ids, pixels);
        break;
      case Step::End:
        view->handleTouchesEnd(ids, pixels);
        break;
      default:
        break;
    }
  });
}
