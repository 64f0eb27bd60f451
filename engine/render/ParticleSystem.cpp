/*
 * Simulates an emitter and draws its living particles as one batch of textured quads. Birth values
 * come from the config plus random variance, along with per-second deltas, so later steps mostly
 * add delta times dt. update() ages and moves the living, checks the duration, emits new particles
 * and may then remove the node; draw() only reads the result. A particle's place is origin plus
 * offset, kept in the space nodeToStorage() picks, and emission, drawing and position queries must
 * all use that same transform.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Emission accumulates float ticks; this slack keeps rate x time exact at tick boundaries.
constexpr double kEmitSlack = 1e-6;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Clamping first keeps the cast from wrapping; 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
  ParticleEmitterConfig config;
  if (!loadParticleEmitterConfig(plist, config)) return nullptr;
  return createWithConfig(config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleEmitterConfig& config) {
  auto* system = new ParticleSystem();
  if (!system->initWithConfig(config)) {
    delete system;
    return nullptr;
  }
  system->autorelease();
  return system;
}

ParticleSystem::~ParticleSystem() {
  if (texture_) texture_->release();
}

bool ParticleSystem::initWithConfig(const ParticleEmitterConfig& config) {
  if (!Node::init()) return false;
  config_ = config;
  // A negative count would turn into a huge size_t in the reserve below.
  config_.totalParticles = std::max(0, config_.totalParticles);
  std::random_device seed;
  random_.seed(seed());
  if (!config_.textureFile.empty()) setTexture(TextureCache::getInstance()->addImage(config_.textureFile));
  particles_.reserve(size_t(config_.totalParticles));
  resetSystem();
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::setTexture(Texture2D* texture) { assignRetained(texture_, texture); }

// Ends emission only: update() goes on ageing and moving the living until they die. Clearing the
// counter keeps a part-filled interval from carrying over.
void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

// Particles over the new limit are cut from the tail, which is not strictly the youngest since
// update() fills gaps from there. With no explicit emission rate the limit also changes the rate.
void ParticleSystem::setTotalParticles(int total) {
  config_.totalParticles = std::max(0, total);
  if (particles_.size() > size_t(config_.totalParticles)) particles_.resize(size_t(config_.totalParticles));
}

// An explicit rate wins. Otherwise particles are replaced about as fast as they die: 200 of them
// living 4 seconds give 50 a second. Without a positive life the rate is 0 and update() emits
// nothing.
float ParticleSystem::getEmissionRate() const {
  if (config_.emissionRate > 0) return config_.emissionRate;
  return config_.life > 0 ? float(config_.totalParticles) / config_.life : 0.0f;
}

float ParticleSystem::randomMinus1To1() {
  return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

// Free keeps world positions, so particles stay behind when the node moves. Relative keeps them in
// the parent's space, so they follow the parent but not the node. Grouped keeps them in the node's
// own space.
AffineTransform ParticleSystem::nodeToStorage() const {
  switch (positionType_) {
    case PositionType::Free:
      return getNodeToWorldTransform();
    case PositionType::Relative:
      return getNodeToParentTransform();
    case PositionType::Grouped:
      break;
  }
  return AffineTransform::IDENTITY;
}

// The index must name a living particle and holds only until the next update(), which may move
// another particle into its slot.
Vec2 ParticleSystem::getParticlePosition(size_t i) const {
  const Particle& p = particles_[i];
  return nodeToStorage().inverse().apply(p.origin + p.offset);
}

void ParticleSystem::emitParticle() {
  const ParticleEmitterConfig& c = config_;
  Particle p;
  // The floor keeps the divisions by lifetime below from meeting zero or a negative.
  p.timeToLive = std::max(0.001f, c.life + c.lifeVariance * randomMinus1To1());
  p.origin = nodeToStorage().apply(Vec2::ZERO);
  p.offset = Vec2(c.positionVariance.x * randomMinus1To1(), c.positionVariance.y * randomMinus1To1());

  auto vary = [this](const Color4F& base, const Color4F& variance) {
    return Color4F(
        clamp01(base.r + variance.r * randomMinus1To1()), clamp01(base.g + variance.g * randomMinus1To1()),
        clamp01(base.b + variance.b * randomMinus1To1()), clamp01(base.a + variance.a * randomMinus1To1()));
  };
  p.color = vary(c.startColor, c.startColorVariance);
  Color4F end = vary(c.endColor, c.endColorVariance);
  float t = p.timeToLive;
  p.colorDelta = Color4F((end.r - p.color.r) / t, (end.g - p.color.g) / t, (end.b - p.color.b) / t,
                         (end.a - p.color.a) / t);

  p.size = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
  // Exactly -1 means no end size: the delta keeps its initial value. Otherwise 10 growing to 30
  // over 2 seconds gives 10 a second.
  if (c.endSize != -1) {
    float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
    p.sizeDelta = (endSize - p.size) / t;
  }
  p.spin = c.startSpin + c.startSpinVariance * randomMinus1To1();
  float endSpin = c.endSpin + c.endSpinVariance * randomMinus1To1();
  p.spinDelta = (endSpin - p.spin) / t;

  float angle = c.angle + c.angleVariance * randomMinus1To1();
  if (c.mode == ParticleEmitterConfig::Mode::Gravity) {
    float speed = c.speed + c.speedVariance * randomMinus1To1();
    float radians = degreesToRadians(angle);
    p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1();
  } else {
    p.radius = c.startRadius + c.startRadiusVariance * randomMinus1To1();
    if (c.endRadius != -1) {
      float endRadius = c.endRadius + c.endRadiusVariance * randomMinus1To1();
      p.radiusDelta = (endRadius - p.radius) / t;
    }
    p.angle = angle;
    p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1();
    // The circle's centre takes the birth place's spread; the offset is the point on the circle.
    p.origin += p.offset;
    // advance() recomputes the offset this way on every step, so a spread left in it would be lost
    // at the first one.
    float radians = degreesToRadians(p.angle);
    p.offset = Vec2(std::cos(radians), std::sin(radians)) * p.radius;
  }
  particles_.push_back(p);
}

// Gravity mode updates velocity before position, so the new speed already counts in this step:
// from rest, gravity -100 and dt 0.1 give velocity -10 and a move of -1. Radial mode derives the
// offset afresh from angle and radius. The origin stays fixed in both.
void ParticleSystem::advance(Particle& p, float dt) const {
  if (config_.mode == ParticleEmitterConfig::Mode::Gravity) {
    Vec2 radial = p.offset.getNormalized();
    Vec2 tangential(-radial.y, radial.x);
    Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
    p.velocity += accel * dt;
    p.offset += p.velocity * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.radiusDelta * dt;
    float radians = degreesToRadians(p.angle);
    p.offset = Vec2(std::cos(radians), std::sin(radians)) * p.radius;
  }
  p.color = Color4F(p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                    p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt);
  p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
  p.spin += p.spinDelta * dt;
}

void ParticleSystem::update(float dt) {
  elapsed_ += dt;

  // Age and move the living; the dead are swapped out.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    // The last particle takes the dead one's slot and i stays put, so the moved one is aged in
    // this same pass. Order is not kept.
    if (p.timeToLive <= 0) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    advance(p, dt);
    ++i;
  }

  // A negative duration runs without end. The check comes before emission, so the step that passes
  // the end emits nothing.
  if (active_ && config_.duration >= 0 && elapsed_ > config_.duration + kEmitSlack) stopSystem();

  if (active_) {
    float rate = getEmissionRate();
    if (rate > 0) {
      double interval = 1.0 / rate;
      // At 50 a second the interval is 0.02: a dt of 0.05 emits two and leaves 0.01 for the next
      // update. Particles born here first move on that next update.
      emitCounter_ += dt;
      size_t total = size_t(config_.totalParticles);
      while (particles_.size() < total && emitCounter_ + kEmitSlack >= interval) {
        emitParticle();
        emitCounter_ -= interval;
      }
      // A full system does not save up emissions for a burst later.
      if (particles_.size() >= total) emitCounter_ = std::min(emitCounter_, interval);
    }
  }

  if (autoRemoveOnFinish_ && isFinished() && getParent()) {
    // Keep this node alive until the end of the frame: the scheduler is still inside our update.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
  }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!texture_ || particles_.empty()) return;
  AffineTransform storageToNode = nodeToStorage().inverse();
  const Color3B& tint = getDisplayedColor();
  float opacity = getDisplayedOpacity() / 255.0f;

  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    Vec2 centre = storageToNode.apply(p.origin + p.offset);
    float half = p.size * 0.5f;
    // Corners bl, br, tr, tl around the centre, turned clockwise by the spin.
    float radians = -degreesToRadians(p.spin);
    Vec2 corners[4] = {Vec2(-half, -half), Vec2(half, -half), Vec2(half, half), Vec2(-half, half)};
    static const Vec2 kTexCoords[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    Color4B color(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                  toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
    // For the third particle base is 8, so its triangles are 8, 9, 10 and 8, 10, 11.
    int base = int(vertices_.size());
    for (int k = 0; k < 4; ++k) {
      // The centre is back in node space here, so the quad's size and turn follow the node's own
      // scale and rotation even when the particle's path is stored in world space.
      Vec2 local = centre + (p.spin != 0 ? corners[k].rotateByAngle(radians) : corners[k]);
      vertices_.push_back(Vertex{nodeToWorld.apply(local), color, kTexCoords[k]});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  renderer->drawTriangles(texture_, config_.additive ? BlendMode::Additive : BlendMode::Normal,
                          vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

}  // namespace engine
