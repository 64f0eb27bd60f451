// Particle emitters loaded from property-list descriptions (docs/formats.md): gravity and radial
// motion, sizes, colours and spin over life, drawn as one batch of textured quads.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// The emitter's values as the plist gives them; defaults as in docs/formats.md.
struct ParticleEmitterConfig {
  enum class Mode { Gravity = 0, Radial = 1 };

  Mode mode = Mode::Gravity;
  int totalParticles = 100;
  float emissionRate = 0;  // per second; 0: totalParticles / life
  float duration = -1;     // seconds, -1 endless
  float life = 1, lifeVariance = 0;
  float startSize = 16, startSizeVariance = 0;
  float endSize = -1, endSizeVariance = 0;  // -1: keep the start size
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
  float startSpin = 0, startSpinVariance = 0;
  float endSpin = 0, endSpinVariance = 0;
  float angle = 90, angleVariance = 0;  // degrees counter-clockwise from +x
  Vec2 positionVariance;
  std::string textureFile;  // full path after loading, "" for none
  bool additive = false;

  // Gravity mode.
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;

  // Radial mode.
  float startRadius = 0, startRadiusVariance = 0;
  float endRadius = -1, endRadiusVariance = 0;  // -1: keep the start radius
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
};

// Reads an emitter plist through the file search paths into `out`. Returns false, logging the file
// name and the fault, when the file is missing or broken; `out` is then left at its defaults.
[[nodiscard]] bool loadParticleEmitterConfig(const std::string& plist, ParticleEmitterConfig& out);

class ParticleSystem : public Node {
 public:
  // Where live particles are kept, which decides what happens to them when the emitter moves.
  enum class PositionType {
    Free,      // in the world: they stay where they were born (trails)
    Relative,  // in the emitter's parent: they follow the parent, not the emitter
    Grouped,   // in the emitter: they move with it
  };

  // A running system from an emitter plist; null (logged with the file name) when it cannot be read.
  // A missing texture is logged and the system runs without drawing. Autoreleased.
  static ParticleSystem* create(const std::string& plist);
  // A running system from values given in code. Autoreleased.
  static ParticleSystem* createWithConfig(const ParticleEmitterConfig& config);
  ~ParticleSystem() override;
  bool initWithConfig(const ParticleEmitterConfig& config);

  // When true the system removes itself from its parent once emission has ended and no particle is left.
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  // Stops emitting; live particles go on until they die.
  void stopSystem();
  // Kills every particle and starts emitting again from time 0.
  void resetSystem();
  // True while the system emits.
  bool isActive() const { return active_; }
  // True when emission has ended and no particle is alive.
  bool isFinished() const { return !active_ && particles_.empty(); }

  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType getPositionType() const { return positionType_; }
  // Most particles alive at once; lowering it drops the youngest extra ones.
  void setTotalParticles(int total);
  int getTotalParticles() const { return config_.totalParticles; }
  // Seconds of emission from now on the current run's clock, -1 endless.
  void setDuration(float seconds) { config_.duration = seconds; }
  float getDuration() const { return config_.duration; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
  // Particles per second in effect (the configured rate or totalParticles / life).
  float getEmissionRate() const;
  void setBlendAdditive(bool additive) { config_.additive = additive; }
  bool isBlendAdditive() const { return config_.additive; }
  // The particle picture (retained); null draws nothing.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_; }
  const ParticleEmitterConfig& getConfig() const { return config_; }
  // Reseeds the system's random numbers (tests use it for repeatable runs).
  void setRandomSeed(unsigned seed) { random_.seed(seed); }

  size_t getParticleCount() const { return particles_.size(); }
  // Centre of live particle i in the system's own space (for tests and tools).
  Vec2 getParticlePosition(size_t i) const;
  float getParticleSize(size_t i) const { return particles_[i].size; }
  Color4F getParticleColor(size_t i) const { return particles_[i].color; }

  // Advances emission and every particle by dt seconds (scheduled every tick while running).
  void update(float dt) override;
  // Schedules the tick update on every entry, so a system removed with cleanup runs again when re-added.
  void onEnter() override;
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  ParticleSystem() = default;

 private:
  struct Particle {
    Vec2 origin;  // the emitter's place at birth, in the storage space
    Vec2 offset;  // gravity mode: position from origin
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;  // radial mode
    Color4F color, colorDelta;
    float size = 0, sizeDelta = 0;
    float spin = 0, spinDelta = 0;
    float timeToLive = 0;
  };
  void emitParticle();
  void advance(Particle& p, float dt) const;
  // Storage space of particles <-> this node's space, by position type.
  AffineTransform nodeToStorage() const;
  float randomMinus1To1();

  ParticleEmitterConfig config_;
  std::vector<Particle> particles_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  Texture2D* texture_ = nullptr;  // retained
  PositionType positionType_ = PositionType::Free;
  std::minstd_rand random_;
  double emitCounter_ = 0;
  double elapsed_ = 0;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
