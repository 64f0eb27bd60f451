// The game-wide toolbox: design size, metre/point conversion, the one random engine,
// sound gated by the player's settings, node lookup by name and analytics events.
#pragma once

#include <box2d/b2_math.h>

#include <functional>
#include <random>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

class GameTool {
 public:
  // Points on screen per metre of the physics worlds (same axes, no offset).
  static constexpr float kPointsPerMetre = 32.0f;
  // The design resolution in points, portrait; getDesignSize returns it as a Size.
  static constexpr float kDesignWidth = 750.0f;
  static constexpr float kDesignHeight = 1334.0f;
  // Effect id returned when nothing was started (all bits set).
  static constexpr unsigned kNoSound = 0xFFFFFFFFu;

  // The toolbox, built (and its random engine seeded) on first use; owned by the class,
  // deleted only by gameEnd. Engine thread only, like every operation below.
  static GameTool* getInstance();
  // Shutdown: sends "CloseGame", purges the data singletons, ends the engine, deletes the toolbox.
  static void gameEnd();
  // What the replays do during gameEnd (they hand these in when first used, so the toolbox needs
  // no knowledge of them): before "CloseGame" is sent, once the save is written, and once the
  // engine has ended. Empty steps do nothing.
  struct ShutdownSteps {
    std::function<void()> beforeClosing;
    std::function<void()> afterSaving;
    std::function<void()> afterEnding;
  };
  static void setShutdownSteps(ShutdownSteps steps);

  // Every operation is static so it may be called as GameTool::f() or through getInstance().
  // The design resolution in points (750 x 1334).
  static engine::Size getDesignSize();

  // Metres to points and back: each coordinate times or divided by 32.
  static engine::Vec2 phy2pix(const b2Vec2& metres);
  static engine::Vec2 phy2pix(float x, float y);
  static b2Vec2 pix2phy(const engine::Vec2& points);
  static b2Vec2 pix2phy(float x, float y);

  // Uniform over [min, max], both ends included.
  static int getRandomInt(int min, int max);
  // Uniform over [min, max).
  static float getRandomFloat(float min, float max);
  // True with probability p.
  static bool getRandomBool(double p);
  // Reseeds the shared engine (tests and replayable runs).
  static void seedRandom(unsigned seed);

  // Loops "audio/<name>.mp3" as background music when setting 4 (music) is on.
  static void checkToPlayMusic(const char* name);
  // Plays "audio/<name>.mp3" as an effect when setting 5 (effects) is on; returns the
  // audio engine's id, or kNoSound when the setting is off.
  static unsigned checkToPlaySound(const char* name, bool loop);
  // Pauses (true) or resumes (false) the music and then all effects; only when setting 4 is on.
  static void pauseSound(bool pause);
  // Stops the music (keeping its data) and every effect.
  static void stopSound();
  // Stops one effect by id.
  static void stopSound(unsigned id);

  // First descendant of root (root itself excluded) named `name`, depth first in child order;
  // null when absent. The result is owned by the tree.
  static engine::Node* findUINode(engine::Node* root, const char* name);

  // One analytics event: to the Java side, then to the HTTP log when its client exists.
  static void sendEvent(const char* name, const std::string& payload);

  // The instance getInstance built (owned by the class), or null before it or after gameEnd.
  static GameTool* gmtool;

  GameTool(const GameTool&) = delete;
  GameTool& operator=(const GameTool&) = delete;

 private:
  GameTool();

  float designWidth_;
  float designHeight_;
  std::mt19937 random_;
};
