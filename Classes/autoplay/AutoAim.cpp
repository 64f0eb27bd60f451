#include "AutoAim.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "engine/core/Distributions.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kStep = BSKGameScene::kStepSeconds;
constexpr float kDesignWidth = GameTool::kDesignWidth;
constexpr float kDesignHeight = GameTool::kDesignHeight;
constexpr float kRightLimit = BSKGameScene::kRightLimit;
constexpr float kLeftLimit = BSKGameScene::kLeftLimit;
// A replayed throw is given up after this many steps (4 s of flight).
constexpr int kMaxReplaySteps = 240;
// ...or once the piece falls this far (metres) below its target.
constexpr float kFallenBelow = 2.5f;
// Lift points tried by the first, rough pass: a grid over the whole screen.
constexpr float kGridSpacing = 12.0f;
// The closest rough candidates are replayed against rims and panels.
constexpr size_t kReplayed = 24;
// Each replayed candidate is also tried this many points off in four directions, so the plan
// prefers throws that still go in when the finger is a little off.
constexpr float kWiggle = 3.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Where the finger lifts when no candidate comes near any target.
const engine::Vec2 kBlindLift(560.0f, 900.0f);

enum class Part { Other, Ground, Basket, Rim, Panel };

struct PartTag {
  Part part = Part::Other;
  int panel = -1;  // the panel the part belongs to (a hung basket's panel), or -1
};

struct Candidate {
  engine::Vec2 touch;
  float miss = kInfinity;  // metres between the target and where the path comes down through its height
};

bool isBall(const b2Body* body) {
  const engine::Sprite* sprite = BSKUnit::getBodySprite(body);
  return sprite && sprite->getName() == "Ball";
}

int panelIndexOf(const BSKGameScene& scene, const BSKPanel* panel) {
  for (int i = 0; i < 3; ++i)
    if (panel && scene.getPanel(i) == panel) return i;
  return -1;
}

PartTag classify(const BSKGameScene& scene, const b2Body* body) {
  const engine::Sprite* sprite = BSKUnit::getBodySprite(body);
  if (!sprite) return {};
  const std::string& name = sprite->getName();
  if (name == "Ground") return {Part::Ground, -1};
  if (name == "Panel")
    return {Part::Panel, panelIndexOf(scene, dynamic_cast<const BSKPanel*>(sprite->getParent()))};
  if (name == "Basket" || name == "BasketBound") {
    const auto* basket = dynamic_cast<const BSKBasket*>(sprite->getParent());
    return {name == "Basket" ? Part::Basket : Part::Rim,
            basket ? panelIndexOf(scene, basket->getLinkPanel()) : -1};
  }
  return {};
}

// Steps a body pushed by `force` through free flight exactly as the physics engine integrates
// it, and returns how far (metres, sideways) from `target` it comes down through the target's
// height; infinity when it never does, or when it rises through the target's span (it would
// hit it from below).
float freeFlightMiss(b2Vec2 position, b2Vec2 force, const b2Body& body, b2Vec2 gravity, b2Vec2 target,
                     float span) {
  const float invMass = body.GetMass() > 0.0f ? 1.0f / body.GetMass() : 0.0f;
  const float damping = 1.0f / (1.0f + kStep * body.GetLinearDamping());
  const b2Vec2 g = body.GetGravityScale() * gravity;
  b2Vec2 v(0.0f, 0.0f);
  for (int step = 0; step < kMaxReplaySteps; ++step) {
    v += kStep * (g + (step == 0 ? invMass * force : b2Vec2(0.0f, 0.0f)));
    v *= damping;
    b2Vec2 move = kStep * v;
    if (move.LengthSquared() > b2_maxTranslationSquared) {
      const float ratio = b2_maxTranslation / move.Length();
      v *= ratio;
      move *= ratio;
    }
    const b2Vec2 next = position + move;
    if (next.x > kRightLimit || next.x < kLeftLimit) return kInfinity;
    const bool upward = position.y < target.y && next.y >= target.y;
    const bool downward = position.y > target.y && next.y <= target.y;
    if (upward || downward) {
      const float t = (target.y - position.y) / (next.y - position.y);
      const float miss = std::fabs(position.x + t * (next.x - position.x) - target.x);
      if (downward) return miss;
      if (miss < span) return kInfinity;
    }
    if (v.y < 0.0f && next.y < target.y - kFallenBelow) return kInfinity;
    position = next;
  }
  return kInfinity;
}

// A private copy of the play world: every body but the piece in hand frozen where it is now,
// and the piece thrown again and again with candidate forces. Judges each throw by the game's
// own rules for a basket scored (a ball entering a basket from above and leaving it downward)
// and for a basket hung (falling through a free panel within its width).
class ReplayWorld : public b2ContactListener {
 public:
  struct Outcome {
    bool hit = false;    // scored in the target basket, or hung on the target panel
    bool clean = false;  // ...without touching the target basket's rims first
  };

  ReplayWorld(const BSKGameScene& scene, const b2Body& piece, bool ball, int target)
      : world_(scene.getPhyWorld()->GetGravity()), source_(piece), ball_(ball), target_(target) {
    world_.SetContactListener(this);
    const BSKUnit* hand = scene.getThrowUnit();
    const auto& handBodies = hand->getPhyList();
    for (const b2Body* body = scene.getPhyWorld()->GetBodyList(); body; body = body->GetNext()) {
      if (!body->IsEnabled() || std::find(handBodies.begin(), handBodies.end(), body) != handBodies.end())
        continue;
      copyFrozen(*body, classify(scene, body));
    }
    for (int i = 0; i < 3; ++i) {
      const BSKPanel* panel = scene.getPanel(i);
      const engine::Sprite* sprite = panel ? BSKUnit::getBodySprite(panel->getMainPhy()) : nullptr;
      if (!sprite) continue;
      panelCentre_[i] = panel->getMainPhy()->GetPosition();
      panelHalfWidth_[i] = sprite->getContentSize().width * 0.5f / GameTool::kPointsPerMetre;
      panelFree_[i] = panel->getLinkBasket() == nullptr;
    }
  }

  ReplayWorld(const ReplayWorld&) = delete;
  ReplayWorld& operator=(const ReplayWorld&) = delete;

  Outcome throwWith(b2Vec2 force, float targetY) {
    if (piece_) world_.DestroyBody(piece_);
    inBasket_.fill(false);
    rimTouched_.fill(false);
    outcome_ = Outcome{};
    piece_ = copyPiece();
    piece_->ApplyForceToCenter(force, true);
    if (!piece_->IsFixedRotation()) piece_->ApplyTorque(force.x * 0.5f, true);
    for (int step = 0; step < kMaxReplaySteps && !outcome_.hit; ++step) {
      world_.Step(kStep, BSKGameScene::kVelocityIterations, BSKGameScene::kPositionIterations);
      const b2Vec2 p = piece_->GetPosition();
      if (p.x > kRightLimit || p.x < kLeftLimit) break;
      if (piece_->GetLinearVelocity().y < 0.0f && p.y < targetY - kFallenBelow) break;
    }
    return outcome_;
  }

 private:
  static PartTag* tagOf(b2Fixture* fixture) {
    return reinterpret_cast<PartTag*>(fixture->GetUserData().pointer);
  }

  void copyFrozen(const b2Body& body, PartTag tag) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    b2Body* copy = world_.CreateBody(&def);
    PartTag* stored = tag.part == Part::Other || tagCount_ == tags_.size() ? nullptr : &tags_[tagCount_++];
    if (stored) *stored = tag;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fixture = copyFixture(*f);
      fixture.density = 0.0f;
      fixture.userData.pointer = reinterpret_cast<uintptr_t>(stored);
      copy->CreateFixture(&fixture);
    }
  }

  static b2FixtureDef copyFixture(const b2Fixture& f) {
    b2FixtureDef fixture;
    fixture.shape = f.GetShape();
    fixture.friction = f.GetFriction();
    fixture.restitution = f.GetRestitution();
    fixture.restitutionThreshold = f.GetRestitutionThreshold();
    fixture.density = f.GetDensity();
    fixture.isSensor = f.IsSensor();
    fixture.filter = f.GetFilterData();
    return fixture;
  }

  b2Body* copyPiece() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = source_.GetPosition();
    def.angle = source_.GetAngle();
    def.linearDamping = source_.GetLinearDamping();
    def.angularDamping = source_.GetAngularDamping();
    def.fixedRotation = source_.IsFixedRotation();
    def.bullet = source_.IsBullet();
    def.gravityScale = source_.GetGravityScale();
    b2Body* copy = world_.CreateBody(&def);
    for (const b2Fixture* f = source_.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fixture = copyFixture(*f);
      copy->CreateFixture(&fixture);
    }
    // The same mass even when the piece set its own rather than taking its fixtures'.
    b2MassData mass;
    source_.GetMassData(&mass);
    copy->SetMassData(&mass);
    return copy;
  }

  // The tag of the frozen part in a contact with the thrown piece, or null.
  const PartTag* partAgainstPiece(b2Contact* contact) const {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->GetBody() == piece_) return tagOf(b);
    if (b->GetBody() == piece_) return tagOf(a);
    return nullptr;
  }

  void BeginContact(b2Contact* contact) override {
    const PartTag* part = partAgainstPiece(contact);
    if (!part || part->panel < 0 || !ball_) return;
    const b2Body* other = contact->GetFixtureA()->GetBody() == piece_ ? contact->GetFixtureB()->GetBody()
                                                                      : contact->GetFixtureA()->GetBody();
    if (part->part == Part::Basket && piece_->GetPosition().y >= other->GetPosition().y)
      inBasket_[part->panel] = true;
    if (part->part == Part::Rim) rimTouched_[part->panel] = true;
  }

  void EndContact(b2Contact* contact) override {
    const PartTag* part = partAgainstPiece(contact);
    if (!part || part->panel != target_) return;
    const b2Body* other = contact->GetFixtureA()->GetBody() == piece_ ? contact->GetFixtureB()->GetBody()
                                                                      : contact->GetFixtureA()->GetBody();
    const b2Vec2 p = piece_->GetPosition();
    const b2Vec2 v = piece_->GetLinearVelocity();
    if (ball_ && part->part == Part::Basket) {
      if (inBasket_[target_] && v.y < 0.0f && p.y <= other->GetPosition().y) {
        outcome_.hit = true;
        outcome_.clean = !rimTouched_[target_];
      }
      inBasket_[target_] = false;
    } else if (!ball_ && part->part == Part::Panel && panelFree_[target_]) {
      const b2Vec2 c = panelCentre_[target_];
      if (c.x - panelHalfWidth_[target_] < p.x && p.x < c.x + panelHalfWidth_[target_] && v.y < 0.0f) {
        outcome_.hit = true;
        outcome_.clean = true;
      }
    }
  }

  b2World world_;
  const b2Body& source_;
  bool ball_;
  int target_;
  b2Body* piece_ = nullptr;
  // Tags of the frozen parts that matter (ground, panels, baskets, rims): a few per panel.
  std::array<PartTag, 64> tags_{};
  size_t tagCount_ = 0;
  std::array<b2Vec2, 3> panelCentre_{};
  std::array<float, 3> panelHalfWidth_{};
  std::array<bool, 3> panelFree_{};
  std::array<bool, 3> inBasket_{};
  std::array<bool, 3> rimTouched_{};
  Outcome outcome_;
};

// The targets a person would consider, most wanted first: for a ball the hung baskets, on
// powered-up panels rather than plain ones; for a basket the free panels. Ties are broken by
// the seeded random engine.
std::vector<int> rankTargets(const BSKGameScene& scene, bool ball, std::mt19937& random) {
  std::vector<std::pair<float, int>> ranked;
  for (int i = 0; i < 3; ++i) {
    const BSKPanel* panel = scene.getPanel(i);
    if (!panel || (panel->getLinkBasket() != nullptr) != ball) continue;
    ranked.emplace_back(
        -(static_cast<float>(ball ? panel->getLevel() : 0) + engine::uniformFloat(random, 0.0f, 1.5f)), i);
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<int> order;
  for (const auto& entry : ranked) order.push_back(entry.second);
  return order;
}

b2Vec2 targetPoint(const BSKGameScene& scene, bool ball, int panel) {
  const BSKPanel* p = scene.getPanel(panel);
  return ball ? p->getLinkBasket()->getMainPhy()->GetPosition() : p->getMainPhy()->GetPosition();
}

// The rough pass: every grid point as a lift point, flown without obstacles; the closest ones.
std::vector<Candidate> roughCandidates(const BSKGameScene& scene, const b2Body& piece, b2Vec2 target,
                                       float span) {
  std::vector<Candidate> all;
  const b2Vec2 gravity = scene.getPhyWorld()->GetGravity();
  for (float y = kGridSpacing; y < kDesignHeight; y += kGridSpacing) {
    for (float x = kGridSpacing; x < kDesignWidth; x += kGridSpacing) {
      const engine::Vec2 touch(x, y);
      const float miss = freeFlightMiss(piece.GetPosition(), scene.getThrowFocus(&piece, touch), piece,
                                        gravity, target, span);
      if (miss < span) all.push_back({touch, miss});
    }
  }
  const size_t keep = std::min(kReplayed, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(),
                    [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });
  all.resize(keep);
  return all;
}

}  // namespace

ThrowPlan AutoAim::plan(const BSKGameScene& scene, std::mt19937& random) const {
  ThrowPlan result;
  const BSKUnit* hand = scene.getThrowUnit();
  if (!hand || !hand->getMainPhy() || !scene.getPhyWorld()) return result;
  const b2Body& piece = *hand->getMainPhy();
  const bool ball = isBall(&piece);
  result.ball = ball;
  // Sideways reach of a target: a basket's rims, or the panel a basket must fall through.
  const float span = ball ? BSKBasket::kRimOffset : 1.5f;

  const std::vector<int> targets = rankTargets(scene, ball, random);
  bool haveFallback = false;
  for (int target : targets) {
    const b2Vec2 aim = targetPoint(scene, ball, target);
    const std::vector<Candidate> rough = roughCandidates(scene, piece, aim, span);
    if (rough.empty()) continue;
    if (!haveFallback) {
      result.found = true;
      result.targetPanel = target;
      result.aimed = rough.front().touch;
      haveFallback = true;
    }
    ReplayWorld replay(scene, piece, ball, target);
    int bestScore = 0;
    for (const Candidate& candidate : rough) {
      static const engine::Vec2 kOffsets[] = {
          {0, 0}, {kWiggle, 0}, {-kWiggle, 0}, {0, kWiggle}, {0, -kWiggle}};
      int score = 0;
      bool centreClean = false;
      for (const engine::Vec2& offset : kOffsets) {
        const ReplayWorld::Outcome outcome =
            replay.throwWith(scene.getThrowFocus(&piece, candidate.touch + offset), aim.y);
        score += outcome.hit ? (outcome.clean ? 3 : 2) : 0;
        if (offset == engine::Vec2(0, 0)) {
          if (!outcome.hit) break;  // the candidate itself must go in
          centreClean = outcome.clean;
        }
      }
      if (score > bestScore) {
        bestScore = score;
        result.found = true;
        result.targetPanel = target;
        result.aimed = candidate.touch;
        result.expectClean = centreClean;
      }
    }
    if (bestScore > 0) break;
  }
  if (!result.found) {
    // Nothing found to aim at: throw a high lob towards the panels anyway, as a person would
    // rather than stand still.
    result.found = true;
    result.aimed = kBlindLift;
  }

  float dx = 0.0f, dy = 0.0f;
  if (errorPoints_ > 0.0f) {
    engine::NormalFloats error(0.0f, errorPoints_);
    dx = error(random);
    dy = error(random);
  }
  result.touch = engine::Vec2(std::clamp(result.aimed.x + dx, 1.0f, kDesignWidth - 1.0f),
                              std::clamp(result.aimed.y + dy, 1.0f, kDesignHeight - 1.0f));
  return result;
}
