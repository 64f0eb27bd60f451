/*
 * Builds up one Replay while a game runs and hands it over when the game ends. sceneStarting
 * clears the old state and turns recording on, sceneBuilt ties it to one layer, and from then on
 * onInput and onEvent add to it while that layer runs. finish adds the outcome and moves the
 * recording out; sceneGone or an overlong input list drops it instead.
 */
#include "ReplayRecorder.h"

#include <box2d/box2d.h>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "CryptoCodec.h"
#include "GameConfig.h"
#include "PlayerData.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

// A recording that grows past this (a game left open for hours) is dropped, not kept in memory.
constexpr std::size_t kMaxInputs = 1u << 20;

}  // namespace

// Without a throw unit, or with one that has no body, pieceX and pieceY keep the defaults of
// ReplayCheck. The position is in Box2D world units.
ReplayCheck checkOf(const BSKGameScene& layer) {
  ReplayCheck check;
  check.score = layer.getScore();
  check.goldGained = layer.getGoldCount();
  check.secondsLeft = layer.getTimeCount();
  if (const BSKUnit* piece = layer.getThrowUnit()) {
    if (const b2Body* body = piece->getMainPhy()) {
      check.pieceX = body->GetPosition().x;
      check.pieceY = body->GetPosition().y;
    }
  }
  return check;
}

void ReplayRecorder::sceneStarting(bool withCover, std::uint32_t seed, const std::string& contentHash) {
  engine::Director* director = engine::Director::getInstance();
  // Stays null until sceneBuilt, which keeps recordsNow false in between.
  layer_ = nullptr;
  recording_ = true;
  startFrame_ = director->getTotalFrames();
  replay_ = Replay();
  replay_.programVersion = GameConfig::version();
  replay_.contentHash = contentHash;
  replay_.seed = seed;
  replay_.withCover = withCover;
  replay_.builtInTick = director->isInTick();
  // A copy, because the game may overwrite a key after reading it and finish needs the earlier
  // value.
  startValues_ = PlayerData::getInstance()->values();
  readKeys_.clear();
  events_.clear();
}

void ReplayRecorder::sceneGone(const BSKGameScene& layer) {
  // A new scene may start before the old layer is destroyed. layer_ is then null or the new layer,
  // so the late call leaves the new recording alone.
  if (layer_ != &layer) return;
  layer_ = nullptr;
  recording_ = false;
}

// Until the scene runs, input and events still belong to the scene before it.
bool ReplayRecorder::recordsNow() const { return recording_ && layer_ && layer_->isRunning(); }

void ReplayRecorder::onInput(const engine::InputRecord& input) {
  if (!recordsNow()) return;
  if (replay_.inputs.size() >= kMaxInputs) {
    engine::logWarn("replay", "this game's recording is too long; it is not kept");
    // finish returns null for this game from here on; the next sceneStarting records again.
    recording_ = false;
    return;
  }
  engine::Director* director = engine::Director::getInstance();
  ReplayInput stamped;
  // Counted from the scene's start: with startFrame_ 1000, an input at frame 1042 gets tick 42.
  stamped.tick = static_cast<std::uint32_t>(director->getTotalFrames() - startFrame_);
  stamped.inTick = director->isInTick();
  stamped.input = input;
  if (input.kind == engine::InputRecord::Kind::TouchBegan) stamped.check = checkOf(*layer_);
  replay_.inputs.push_back(stamped);
}

void ReplayRecorder::onEvent(const char* name, const std::string& payload) {
  if (!recordsNow()) return;
  // One line per event; finish hashes the whole text, so order and exact wording both count.
  events_ += std::string(name) + ' ' + payload + '\n';
  ++replay_.outcome.eventCount;
}

std::unique_ptr<Replay> ReplayRecorder::finish(const BSKGameScene& layer) {
  // A second call for the same game also ends here, since the first one cleared recording_.
  if (!recording_ || layer_ != &layer) return nullptr;
  recording_ = false;
  replay_.isDay = layer.getIsDay();
  // Only what the game read, as it was when its scene was built ("" for a key it did not hold).
  for (const int key : readKeys_) {
    const auto found = startValues_.find(key);
    replay_.saveValues[key] = found == startValues_.end() ? std::string() : found->second;
  }
  ReplayOutcome& end = replay_.outcome;
  end.score = layer.getScore();
  end.goldGained = layer.getGoldCount();
  const int* used = layer.getItemCount();
  for (int i = 0; i < 3; ++i) end.itemsUsed[i] = used[i];
  end.ticks = static_cast<std::uint32_t>(engine::Director::getInstance()->getTotalFrames() - startFrame_);
  end.eventsDigest = CryptoCodec::md5Hex(events_);
  // replay_ is left moved-from, which is fine because sceneStarting assigns a fresh one before it
  // is filled again.
  return std::make_unique<Replay>(std::move(replay_));
}
