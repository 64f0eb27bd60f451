#include "Replays.h"

#include <climits>
#include <memory>

#include "BSKGameScene.h"
#include "CryptoCodec.h"
#include "GameConfig.h"
#include "GameEventSink.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "ReplayStore.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"

namespace {

constexpr char kLog[] = "replay";

// The files whose content decides how a game plays: data tables and layouts (where buttons are
// touched). They exist once, whatever the content scale; sheets and fonts come in a set per scale
// with the same sizes in design points, so they play alike and are left out.
constexpr const char* kRuleFiles[] = {
    "taskdata.xml",     "paydata.xml",     "shopdata.xml",     "textdata.xml",     "res/labelstring.xml",
    "res/Cover.csb",    "res/GameLow.csb", "res/GameHigh.csb", "res/Shop.csb",     "res/Present.csb",
    "res/Present1.csb", "res/Help.csb",    "res/Revive.csb",   "res/GameOver.csb", "res/Share.csb",
    "res/About.csb",    "Tutorial.csb",
};

struct State {
  ReplayRecorder recorder;
  std::unique_ptr<Replay> last;             // the game finished last, for the watch button
  const BSKGameScene* lastLayer = nullptr;  // the layer it was played on
  std::unique_ptr<ReplayPlayer> player;
  bool programRun = false;  // the run plays a replay file: nothing is sent or saved in it
  Replays::PlaybackResult result;
  bool playbackStarted = false;
  std::string contentHash;
  std::uint32_t sceneSeed = 0;  // the seed of the last game scene built
};

// From the first use of the replays on, they gate every event the game sends and take their part
// in the game's shutdown.
State& state() {
  static State instance;
  static const bool hooked = [] {
    GameEventSink::setGate(&Replays::admitEvent);
    GameTool::setShutdownSteps({&Replays::stop, &ReplayStore::finishWriting, &Replays::runEnded});
    return true;
  }();
  (void)hooked;
  return instance;
}

bool onInput(const engine::InputRecord& input) {
  State& s = state();
  if (s.player) return s.player->onInput(input);
  s.recorder.onInput(input);
  return true;
}

// The recorder (or the player) sees every live input and every save read from each game
// scene's build on.
void watchInputAndReads() {
  engine::setInputWatcher(onInput);
  PlayerData::getInstance()->setReadObserver([](int key) {
    if (!state().player) state().recorder.onRead(key);
  });
}

// A playback is over: it goes at the start of the next tick (not inside its own hook).
void playbackFinished() {
  State& s = state();
  if (!s.player) return;
  s.result = s.player->result();
  if (s.player->mode() != ReplayPlayer::Mode::Watch) return;
  engine::Director::getInstance()->performInEngineThread([] {
    State& current = state();
    const bool astray = current.player && current.player->diverged();
    current.player.reset();
    // Astray, the half-played game is no place to leave the player: back to the cover.
    if (astray) engine::Director::getInstance()->replaceScene(BSKGameScene::createScene(true));
  });
}

void startPlayer(Replay replay, ReplayPlayer::Mode mode) {
  watchInputAndReads();
  state().result = Replays::PlaybackResult();
  state().playbackStarted = true;
  state().player = std::make_unique<ReplayPlayer>(std::move(replay), mode, playbackFinished);
}

}  // namespace

void Replays::sceneStarting(bool withCover) {
  watchInputAndReads();
  State& s = state();
  if (s.player && s.player->awaitsScene()) {
    s.sceneSeed = s.player->sceneStarting();
    GameTool::seedRandom(s.sceneSeed);
    return;
  }
  // Drawn from the game's own engine, so a seeded run records the same games every time.
  s.sceneSeed = static_cast<std::uint32_t>(GameTool::getRandomInt(0, INT_MAX));
  GameTool::seedRandom(s.sceneSeed);
  if (!s.player) s.recorder.sceneStarting(withCover, s.sceneSeed, contentHash());
}

void Replays::sceneStartingAgain() {
  watchInputAndReads();
  State& s = state();
  GameTool::seedRandom(s.sceneSeed);
  if (!s.player) s.recorder.sceneStarting(false, s.sceneSeed, contentHash());
}

void Replays::sceneBuilt(BSKGameScene& layer) {
  State& s = state();
  if (s.player)
    s.player->sceneBuilt(layer);
  else
    s.recorder.sceneBuilt(layer);
}

void Replays::sceneGone(BSKGameScene& layer) {
  State& s = state();
  s.recorder.sceneGone(layer);
  if (s.lastLayer == &layer) s.lastLayer = nullptr;
}

void Replays::summaryShown(BSKGameScene* game) {
  State& s = state();
  if (!game) return;
  if (s.player) {
    s.player->summaryShown(*game);
    // Back at a summary after a watch, the same game can be watched again from there.
    if (s.player->finished() && !s.player->diverged() && s.player->mode() == ReplayPlayer::Mode::Watch)
      s.lastLayer = game;
    return;
  }
  std::unique_ptr<Replay> finished = s.recorder.finish(*game);
  if (!finished) return;
  ReplayStore::keep(*finished);
  s.last = std::move(finished);
  s.lastLayer = game;
}

bool Replays::admitEvent(const char* name, const std::string& payload) {
  State& s = state();
  if (s.player) {
    s.player->onEvent(name, payload);
    return false;
  }
  if (s.programRun) return false;
  s.recorder.onEvent(name, payload);
  return true;
}

bool Replays::sceneIsDay() {
  const State& s = state();
  if (s.player) return s.player->isDay();
  return PlayerData::isDayTime();
}

bool Replays::canWatch(const BSKGameScene* game) {
  const State& s = state();
  return game && s.last && s.lastLayer == game && !s.programRun && (!s.player || s.player->finished());
}

void Replays::watchLast() {
  State& s = state();
  if (!s.last || s.player) return;
  startPlayer(*s.last, ReplayPlayer::Mode::Watch);
}

bool Replays::playFile(const std::string& bytes, const std::string& fileName) {
  const std::string shown = engine::printable(fileName);
  const char* name = shown.c_str();
  Replay replay;
  std::string error;
  if (!decodeReplay(bytes, replay, error)) {
    engine::logError(kLog, "'%s' is refused: %s", name, error.c_str());
    return false;
  }
  if (replay.programVersion != GameConfig::version()) {
    engine::logError(kLog, "'%s' is refused: it was recorded by version %s, this is version %s", name,
                     engine::printable(replay.programVersion).c_str(), GameConfig::version());
    return false;
  }
  if (replay.contentHash != contentHash()) {
    engine::logError(kLog, "'%s' is refused: it was recorded with other content (%s, here %s)", name,
                     engine::printable(replay.contentHash).c_str(), contentHash().c_str());
    return false;
  }
  state().programRun = true;
  startPlayer(std::move(replay), ReplayPlayer::Mode::Program);
  return true;
}

bool Replays::isPlaying() {
  const State& s = state();
  return s.player && !s.player->finished();
}

bool Replays::playbackDiverged() {
  const State& s = state();
  return s.playbackStarted && !(s.result.reachedSummary && s.result.matched);
}

const Replays::PlaybackResult& Replays::lastPlayback() { return state().result; }

void Replays::stop() { state().player.reset(); }

void Replays::runEnded() {
  State& s = state();
  s.player.reset();
  s.last.reset();
  s.lastLayer = nullptr;
  s.programRun = false;
}

std::string Replays::contentHash() {
  State& s = state();
  if (!s.contentHash.empty()) return s.contentHash;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::string all = GameConfig::version();
  for (const char* name : kRuleFiles) {
    const std::string bytes = files->isFileExist(name) ? files->getStringFromFile(name) : "";
    all += '\n' + std::string(name) + ' ' + std::to_string(bytes.size()) + '\n' + bytes;
  }
  s.contentHash = CryptoCodec::md5Hex(all);
  return s.contentHash;
}
