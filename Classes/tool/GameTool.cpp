/*
 * Gathers static helpers that share one lazily built instance, which holds the design size and the
 * random engine. Sound calls consult the saved settings before reaching the audio engine, and
 * events pass the sink's gate before they are logged and delivered. The remaining helpers are
 * plain conversions and a tree search.
 */
#include "GameTool.h"

#include <cstdio>

#include "GameEventSink.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Distributions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace {

// A null name gives "audio/.mp3"; a path longer than 255 characters is cut to fit.
std::string audioFile(const char* name) {
  char file[256];
  std::snprintf(file, sizeof file, "audio/%s.mp3", name ? name : "");
  return file;
}

}  // namespace

GameTool* GameTool::gmtool = nullptr;

GameTool::GameTool() : designWidth_(kDesignWidth), designHeight_(kDesignHeight), random_(5489u) {
  std::random_device device;
  // Replaces the fixed seed, so runs differ unless seedRandom is called.
  random_.seed(device());
}

GameTool* GameTool::getInstance() {
  if (!gmtool) gmtool = new GameTool();
  return gmtool;
}

engine::Size GameTool::getDesignSize() {
  GameTool* tool = getInstance();
  return engine::Size(tool->designWidth_, tool->designHeight_);
}

engine::Vec2 GameTool::phy2pix(const b2Vec2& metres) { return phy2pix(metres.x, metres.y); }

// A body at (2, 3) metres is drawn at (64, 96) points.
engine::Vec2 GameTool::phy2pix(float x, float y) {
  return engine::Vec2(x * kPointsPerMetre, y * kPointsPerMetre);
}

b2Vec2 GameTool::pix2phy(const engine::Vec2& points) { return pix2phy(points.x, points.y); }

b2Vec2 GameTool::pix2phy(float x, float y) { return b2Vec2(x / kPointsPerMetre, y / kPointsPerMetre); }

int GameTool::getRandomInt(int min, int max) {
  ENGINE_ASSERT(min <= max, "getRandomInt: empty range");
  // Still yields a value for a reversed range when the assertion does not stop the program.
  if (min > max) return min;
  return engine::uniformInt(getInstance()->random_, min, max);
}

float GameTool::getRandomFloat(float min, float max) {
  ENGINE_ASSERT(min <= max, "getRandomFloat: empty range");
  // Equal bounds return min; the negated test also catches NaN bounds.
  if (!(min < max)) return min;
  const float value = engine::uniformFloat(getInstance()->random_, min, max);
  // Float rounding can land on max itself; the range stays half-open.
  return value < max ? value : min;
}

bool GameTool::getRandomBool(double p) {
  // Clamped to a valid probability: 1.2 counts as 1, and -0.5 as 0.
  return engine::bernoulli(getInstance()->random_, p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p));
}

// The draws above share this engine, so one additional draw shifts all later results for the same
// seed.
void GameTool::seedRandom(unsigned seed) { getInstance()->random_.seed(seed); }

void GameTool::checkToPlayMusic(const char* name) {
  if (!PlayerData::getInstance()->getDataBool(SaveKey::kMusicOn)) return;
  engine::AudioEngine::getInstance()->playBackgroundMusic(audioFile(name), true);
}

unsigned GameTool::checkToPlaySound(const char* name, bool loop) {
  if (!PlayerData::getInstance()->getDataBool(SaveKey::kSoundOn)) return kNoSound;
  return engine::AudioEngine::getInstance()->playEffect(audioFile(name), loop, 1.0f, 0.0f, 1.0f);
}

void GameTool::pauseSound(bool pause) {
  // The music setting governs the effects here too, whatever the effects setting says.
  if (!PlayerData::getInstance()->getDataBool(SaveKey::kMusicOn)) return;
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  if (pause) {
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
  } else {
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
  }
}

// Ignores the settings, so sound started before a setting was turned off is stopped too.
void GameTool::stopSound() {
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  audio->stopBackgroundMusic(false);
  audio->stopAllEffects();
}

void GameTool::stopSound(unsigned id) { engine::AudioEngine::getInstance()->stopEffect(id); }

engine::Node* GameTool::findUINode(engine::Node* root, const char* name) {
  if (!root || !name) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats the second child itself.
    if (engine::Node* found = findUINode(child, name)) return found;
  }
  return nullptr;
}

void GameTool::sendEvent(const char* name, const std::string& payload) {
  // A refused event is neither logged nor kept for later.
  if (!GameEventSink::admit(name, payload)) return;
  engine::logDebug("event", "%s %s", name, payload.c_str());
  GameEventSink::deliver(name, payload);
}
