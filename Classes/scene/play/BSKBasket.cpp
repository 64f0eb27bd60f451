// The basket: a sensor hoop with two rims and a four-strand net when hung, a solid box when thrown.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "BSKUnit.h"
#include "GameTool.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kPointsPerMetre = GameTool::kPointsPerMetre;
constexpr float kDegrees = b2_pi / 180.0f;
constexpr int kStrands = 4;
constexpr int kSegmentsPerStrand = 3;
// Net segment size in points when its picture is missing (keeps the body non-degenerate).
constexpr float kFallbackSegmentWidth = 12.0f;
constexpr float kFallbackSegmentHeight = 20.0f;
// Fixtures sharing a negative group never collide, whatever their category and mask bits, so hoop,
// rims and net pass through one another.
constexpr int16 kNoSelfCollision = -1;
constexpr float kRimMass = 1.0f;  // kg

}  // namespace

BSKBasket* BSKBasket::create() { return engine::createAutoreleased<BSKBasket>(); }

b2Body* BSKBasket::stBasket(b2World* world, b2Vec2 pos, bool hung, bool withSprite) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = pos;
  b2Body* body = addBody(world, def);

  b2PolygonShape box;
  if (hung) {
    // SetAsBox takes half sizes: this box is 1.75 m by 0.25 m, the thrown one 2.0625 m by 0.4375
    // m.
    box.SetAsBox(0.875f, 0.125f);
  } else {
    box.SetAsBox(1.03125f, 0.21875f);
  }
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 3.5f;
  // A sensor reports contacts but pushes nothing, so a ball can drop through a hung hoop; a thrown
  // basket is solid.
  fixture.isSensor = hung;
  fixture.filter.groupIndex = kNoSelfCollision;
  body->CreateFixture(&fixture);

  if (withSprite) {
    engine::Sprite* sprite = createPieceSprite("basketcircle0.png");
    sprite->setName("Basket");
    addChild(sprite, 1);
    setBodySprite(body, sprite);
  }
  return body;
}

// stBasket must come first: the rims and the net take their world from mainPhy and are jointed to
// it.
b2Body* BSKBasket::createPhyLink(b2World* world, b2Vec2 pos) {
  mainPhy = stBasket(world, pos, true, true);
  stBound(pos);
  stNet(pos, true);
  return mainPhy;
}

b2Body* BSKBasket::createPhyThrow(b2World* world, b2Vec2 pos, bool withSprite) {
  mainPhy = stBasket(world, pos, false, withSprite);
  // Keeps the box upright in flight, whatever it hits.
  mainPhy->SetFixedRotation(true);
  if (withSprite) stNet(pos, false);
  return mainPhy;
}

void BSKBasket::stBound(b2Vec2 pos) {
  b2World* world = mainPhy->GetWorld();
  // k is -1 for the left rim and 1 for the right.
  for (int k = -1; k <= 1; k += 2) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = pos + b2Vec2(k * kRimOffset, 0.0f);
    b2Body* rim = addBody(world, def);

    b2CircleShape circle;
    circle.m_radius = 0.125f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.0f;
    fixture.friction = 0.8f;
    // The rim meets only fixtures of category 2; the net has that category too, but the shared
    // group rules it out.
    fixture.filter.maskBits = 2;
    fixture.filter.groupIndex = kNoSelfCollision;
    rim->CreateFixture(&fixture);
    // A massless fixture leaves this Box2D's body immovable; the rim is meant to weigh 1 kg.
    b2MassData mass;
    mass.mass = kRimMass;
    mass.center = b2Vec2(0.0f, 0.0f);
    // Zero inertia means that no contact can spin the rim.
    mass.I = 0.0f;
    rim->SetMassData(&mass);

    engine::Sprite* sprite = createPieceSprite(nullptr);
    sprite->setName("BasketBound");
    addChild(sprite);
    setBodySprite(rim, sprite);

    b2RevoluteJointDef joint;
    // The anchor is the rim's own centre, which holds the rim at its offset from the hoop.
    joint.Initialize(mainPhy, rim, rim->GetPosition());
    world->CreateJoint(&joint);
  }
}

void BSKBasket::stNet(b2Vec2 pos, bool hung) {
  b2World* world = mainPhy->GetWorld();
  for (int i = 0; i < kStrands; ++i) {
    // The strands start at -30, -10, 10 and 30 points from the hoop's centre.
    b2Vec2 anchor = pos + b2Vec2((20.0f * i - 30.0f) / kPointsPerMetre, 0.0f);
    b2Body* previous = mainPhy;
    for (int j = 0; j < kSegmentsPerStrand; ++j) {
      engine::Sprite* sprite = createPieceSprite(j == 0 ? "basketnet0.png" : "basketnet1.png");
      addChild(sprite);
      float w = sprite->getContentSize().width;
      float h = sprite->getContentSize().height;
      if (w <= 0.0f || h <= 0.0f) {
        w = kFallbackSegmentWidth;
        h = kFallbackSegmentHeight;
      }

      b2BodyDef def;
      def.type = b2_dynamicBody;
      // The body's position is its middle, so half a height down puts the segment's top edge on
      // the anchor.
      def.position = anchor - b2Vec2(0.0f, h / 2.0f / kPointsPerMetre);
      b2Body* segment = addBody(world, def);
      b2PolygonShape box;
      box.SetAsBox(w / 2.0f / kPointsPerMetre, h / 2.0f / kPointsPerMetre);
      b2FixtureDef fixture;
      fixture.shape = &box;
      // Next to the hoop's 3.5 this is almost weightless, so the net hardly loads the body it
      // hangs from.
      fixture.density = 0.001f;
      fixture.filter.categoryBits = 2;
      fixture.filter.maskBits = 1;
      fixture.filter.groupIndex = kNoSelfCollision;
      segment->CreateFixture(&fixture);
      setBodySprite(segment, sprite);

      b2RevoluteJointDef joint;
      joint.Initialize(previous, segment, anchor);
      joint.enableLimit = true;
      if (!hung) {
        joint.lowerAngle = -10.0f * kDegrees;
        joint.upperAngle = 10.0f * kDegrees;
      } else if (i < 2) {
        joint.lowerAngle = (15.0f - 10.0f * i) * kDegrees;
        joint.upperAngle = 90.0f * kDegrees;
      } else {
        joint.lowerAngle = -90.0f * kDegrees;
        joint.upperAngle = (15.0f - 10.0f * i) * kDegrees;
      }
      world->CreateJoint(&joint);

      // The next segment hangs from this one's bottom edge.
      anchor.y -= h / kPointsPerMetre;
      previous = segment;
    }
  }
}

void BSKBasket::changeSprite() {
  engine::Sprite* sprite = getBodySprite(mainPhy);
  ENGINE_ASSERT(sprite != nullptr, "a basket without its sprite cannot change its picture");
  if (!sprite) return;
  char frame[32];
  // Full hp gives picture 0, one lost gives 1, two or more give 2; the clamp keeps the number
  // within these three pictures.
  std::snprintf(frame, sizeof frame, "basketcircle%d.png", std::clamp(kStartHP - hp, 0, 2));
  sprite->setSpriteFrame(frame);
}
