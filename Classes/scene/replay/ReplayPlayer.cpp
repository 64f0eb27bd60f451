/*
 * Drives a recorded game through its stages. The constructor swaps in the recorded save values and
 * schedules update, whose first call has the scene built; sceneStarting then fixes tick zero and
 * hands out the seed, and sceneBuilt gives the layer to watch. From there update feeds the inputs
 * due at each tick, and feed compares the game's state at every finger going down. Those hooks
 * must come in that order, since sceneBuilt needs the Playing stage and summaryShown needs the
 * layer. The summary, a difference or an overrun all lead to finish, which completes the result
 * and calls the owner back.
 */
#include "ReplayPlayer.h"

#include <cstring>
#include <utility>

#include "BSKGameScene.h"
#include "CryptoCodec.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "ReplayControls.h"
#include "ReplayRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

namespace {

constexpr char kLog[] = "replay";
// A playback that runs this long past the recorded end without reaching a summary went astray.
constexpr std::uint32_t kGraceTicks = 600;
// In a --replay run the summary stays this long (for screenshots) before the run ends.
constexpr int kProgramEndTicks = 120;

using Kind = engine::InputRecord::Kind;

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay, Mode mode, std::function<void()> finished)
    : replay_(std::move(replay)), mode_(mode), finished_(std::move(finished)) {
  PlayerData* save = PlayerData::getInstance();
  // Copied before setValues replaces them; the destructor puts this copy back after a watch.
  playerValues_ = save->values();
  // The player's values, with the recorded ones over them: keys the game never read stay as they are.
  std::map<int, std::string> values = playerValues_;
  // An empty recorded value removes the key. A player with 1 = "5" and 2 = "7" and a recording
  // with 2 = "" and 3 = "9" give 1 = "5" and 3 = "9".
  for (const auto& recorded : replay_.saveValues) {
    if (recorded.second.empty())
      values.erase(recorded.first);
    else
      values[recorded.first] = recorded.second;
  }
  save->setValues(values);
  // Save writes during playback land here, each replacing the one before; finish passes the last
  // on in the result.
  save->setWriteSink([this](const std::string& bytes) { lastSave_ = bytes; });
  engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false,
                                                                  [this](float) { update(); });
  engine::logInfo(kLog, "playing a game of %u ticks (%zu inputs), recorded with score %d",
                  replay_.outcome.ticks, replay_.inputs.size(), replay_.outcome.score);
}

// The write sink set by the constructor captures `this`, so both branches replace it; left in
// place, a later save would write into a destroyed object. The director and the save store may
// already be gone at shutdown, hence the two checks.
ReplayPlayer::~ReplayPlayer() {
  engine::Director* director = engine::Director::getInstanceIfExists();
  if (director) {
    director->getScheduler()->unscheduleUpdate(this);
    director->setFastForward(false);
  }
  if (controls_) controls_->removeFromParent();
  if (!PlayerData::pydt) return;
  if (mode_ == Mode::Watch) {
    PlayerData::pydt->setValues(playerValues_);
    PlayerData::pydt->setWriteSink(nullptr);
  } else {
    // The run was only the replay: what it did is never saved.
    PlayerData::pydt->setWriteSink([](const std::string&) {});
  }
}

// Always returns false, even for a skip. Skipping only raises the speed: the remaining inputs are
// still fed, so the end is still compared with the recording. A skip counts on release, only while
// playing, and only once.
bool ReplayPlayer::onInput(const engine::InputRecord& input) {
  const bool skipKey =
      input.kind == Kind::KeyReleased && input.code == static_cast<int>(engine::KeyCode::Back);
  const bool skipTap =
      input.kind == Kind::TouchEnded && controls_ && ReplayControls::hitsSkip(controls_.get(), input.point);
  if ((skipKey || skipTap) && stage_ == Stage::Playing && !skipping_) {
    engine::logInfo(kLog, "skipping to the end of the replay");
    skipping_ = true;
    engine::Director::getInstance()->setFastForward(true);
  }
  return false;
}

void ReplayPlayer::onEvent(const char* name, const std::string& payload) {
  if (stage_ != Stage::Playing) return;
  // Noted before the layer test below, so a start event sent while the layer is not yet running
  // still ends the fast run-up.
  if (std::strcmp(name, GameEvent::kGameStart) == 0) gameStarted_ = true;
  if (!layer_ || !layer_->isRunning()) return;
  // Must match the recorder's form, "name payload" and a newline, byte for byte, since
  // summaryShown compares the MD5 of this text.
  events_ += std::string(name) + ' ' + payload + '\n';
  ++eventCount_;
}

void ReplayPlayer::update() {
  engine::Director* director = engine::Director::getInstance();
  switch (stage_) {
    case Stage::Build:
      build();
      // A scene built inside this tick has already called sceneStarting, so this same tick goes on
      // as tick 0. A queued build leaves the stage at Building, and later updates wait.
      if (stage_ != Stage::Playing) return;
      break;
    case Stage::Building:
      return;
    case Stage::Playing:
      break;
    case Stage::Done:
      // Equality, not "at least", so the end of the run is requested once, on the 120th tick after
      // the playback finished.
      if (mode_ == Mode::Program && ++ticksAfterEnd_ == kProgramEndTicks)
        director->performInEngineThread([] { GameTool::gameEnd(); });
      return;
  }
  addControls();
  // What comes before the game (the cover) runs fast; the game itself at normal speed.
  director->setFastForward(skipping_ || !gameStarted_);
  // Ticks count from the scene's build: with a start frame of 500, frame 512 is tick 12.
  const auto tick = static_cast<std::uint32_t>(director->getTotalFrames() - startFrame_);
  feed(tick, true);
  // Inputs are in tick order, so one still waiting with an earlier tick can no longer arrive at
  // its moment, and the game would run differently from here on.
  if (next_ < replay_.inputs.size() && replay_.inputs[next_].tick < tick) {
    engine::logError(kLog, "an input of tick %u was not fed in its tick; the playback went astray",
                     replay_.inputs[next_].tick);
    finish();
    return;
  }
  // For a game recorded with 3000 ticks this stops the playback at tick 3601.
  if (tick > replay_.outcome.ticks + kGraceTicks) {
    engine::logError(kLog, "the game did not reach its summary by tick %u as recorded; stopping",
                     replay_.outcome.ticks);
    finish();
    return;
  }
  // Inputs that came between ticks carry the number of the tick that follows them, so they are fed
  // after this tick as `tick` + 1. The stage is tested again because the playback may have
  // finished by then.
  director->performInEngineThread([this, tick] {
    if (stage_ == Stage::Playing) feed(tick + 1, false);
  });
}

// The recorded scene is built at the same moment of a tick as it was: inside one, or between two.
void ReplayPlayer::build() {
  // Set before the scene is created, because awaitsScene answers from it while the scene is being
  // built.
  stage_ = Stage::Building;
  auto buildScene = [this] {
    engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(replay_.withCover));
  };
  if (replay_.builtInTick)
    buildScene();
  else
    engine::Director::getInstance()->performInEngineThread(buildScene);
}

std::uint32_t ReplayPlayer::sceneStarting() {
  // The zero point for every later tick number. The stage must turn to Playing here, or sceneBuilt
  // would ignore the layer.
  startFrame_ = engine::Director::getInstance()->getTotalFrames();
  stage_ = Stage::Playing;
  return replay_.seed;
}

// Takes inputs from the front while both tick and moment match and stops at the first that does
// not, which keeps the recorded order. The stage is tested on each turn because a delivered input
// can bring up the summary and end the playback.
void ReplayPlayer::feed(std::uint32_t tick, bool inTick) {
  while (next_ < replay_.inputs.size() && stage_ == Stage::Playing) {
    const ReplayInput& input = replay_.inputs[next_];
    if (input.tick != tick || input.inTick != inTick) return;
    ++next_;
    // Compared before the touch is delivered, as the recorded check is the state when the finger
    // went down. The floats must be exactly equal.
    if (input.input.kind == Kind::TouchBegan && layer_ && !(checkOf(*layer_) == input.check)) {
      const ReplayCheck now = checkOf(*layer_);
      engine::logError(
          kLog,
          "the game went differently from its recording by tick %u: score %d (recorded %d), gold %d "
          "(recorded %d), %d s left (recorded %d), piece at (%.3f, %.3f) m (recorded (%.3f, %.3f)); "
          "stopping",
          tick, now.score, input.check.score, now.goldGained, input.check.goldGained, now.secondsLeft,
          input.check.secondsLeft, now.pieceX, now.pieceY, input.check.pieceX, input.check.pieceY);
      finish();
      return;
    }
    deliver(input.input);
  }
}

void ReplayPlayer::deliver(const engine::InputRecord& input) {
  // Stays alive until the function returns, so it spans whichever dispatch runs below.
  engine::FedBackInput fedBack;
  engine::Director* director = engine::Director::getInstance();
  switch (input.kind) {
    case Kind::TouchBegan:
    case Kind::TouchMoved:
    case Kind::TouchEnded:
    case Kind::TouchCancelled:
      if (engine::View* view = director->getView()) {
        static constexpr engine::EventTouch::Phase kPhases[] = {
            engine::EventTouch::Phase::Began, engine::EventTouch::Phase::Moved,
            engine::EventTouch::Phase::Ended, engine::EventTouch::Phase::Cancelled};
        // The kind is the index into the phases, so the four touch kinds must stay first in the
        // enum and in this order.
        view->handleTouchesAt(kPhases[static_cast<int>(input.kind)], {input.code}, {input.point});
      }
      break;
    case Kind::KeyPressed:
    case Kind::KeyReleased: {
      auto* event =
          new engine::EventKeyboard(static_cast<engine::KeyCode>(input.code), input.kind == Kind::KeyPressed);
      director->getEventDispatcher()->dispatchEvent(event);
      // Gives up the reference that came with `new`, once the listeners have run.
      event->release();
      break;
    }
    case Kind::FocusLost:
      if (engine::Application* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
      break;
    case Kind::FocusGained:
      if (engine::Application* app = engine::Application::getInstance())
        app->applicationWillEnterForeground();
      break;
    case Kind::Scroll:
      if (engine::View* view = director->getView()) view->handleMouseScrollAt(input.point, input.notches);
      break;
  }
}

// Called on every playing tick: it waits until the layer has a scene as its parent, then adds the
// controls once.
void ReplayPlayer::addControls() {
  engine::Scene* scene = layer_ ? dynamic_cast<engine::Scene*>(layer_->getParent()) : nullptr;
  if (!scene || controls_) return;
  controls_ = ReplayControls::create();
  scene->addChild(controls_.get(), ReplayControls::kZOrder);
}

// Ignores a summary from any other layer or after the playback ended. All of score, gold, the
// three item counts, the event count and the events' digest must agree for a match.
void ReplayPlayer::summaryShown(BSKGameScene& layer) {
  if (stage_ != Stage::Playing || !plays(&layer)) return;
  const ReplayOutcome& recorded = replay_.outcome;
  const int* used = layer.getItemCount();
  const bool same = layer.getScore() == recorded.score && layer.getGoldCount() == recorded.goldGained &&
                    used[0] == recorded.itemsUsed[0] && used[1] == recorded.itemsUsed[1] &&
                    used[2] == recorded.itemsUsed[2] && eventCount_ == recorded.eventCount &&
                    CryptoCodec::md5Hex(events_) == recorded.eventsDigest;
  if (same) {
    engine::logInfo(kLog, "played back to its summary as recorded: score %d, gold %d, %u events",
                    layer.getScore(), layer.getGoldCount(), eventCount_);
  } else {
    engine::logError(
        kLog,
        "the game went differently from its recording: score %d (recorded %d), gold %d (recorded %d), "
        "%u events (recorded %u)",
        layer.getScore(), recorded.score, layer.getGoldCount(), recorded.goldGained, eventCount_,
        recorded.eventCount);
  }
  result_.reachedSummary = true;
  result_.matched = same;
  result_.score = layer.getScore();
  result_.goldGained = layer.getGoldCount();
  finish();
}

// The result is completed and the controls removed before the callback, which comes last so the
// owner finds everything settled. With the stage at Done, later events and inputs are ignored.
void ReplayPlayer::finish() {
  result_.events = events_;
  result_.save = lastSave_;
  stage_ = Stage::Done;
  engine::Director* director = engine::Director::getInstance();
  director->setFastForward(false);
  if (controls_) {
    controls_->removeFromParent();
    controls_.reset();
  }
  if (finished_) finished_();
}
