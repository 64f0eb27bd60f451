// The backboard panel: a sensor box held in place by two stiff, heavily damped springs.
#include <box2d/box2d.h>

#include <cstdio>

#include "BSKArt.h"
#include "BSKUnit.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"

namespace {

// 66 points at 32 points per metre is 2.0625 m, inside the panel's 2.75 m half width.
constexpr float kAnchorOffset = 66.0f / 32.0f;  // metres from the panel centre to each spring anchor
constexpr float kSpringHertz = 10.0f;
constexpr float kSpringDampingRatio = 1.0f;
constexpr float kSpringMaxForce = 1.0e6f;  // newtons: never reached, the spring acts unbounded

}  // namespace

BSKPanel* BSKPanel::create() { return engine::createAutoreleased<BSKPanel>(); }

b2Body* BSKPanel::createPhy(b2World* world, b2Vec2 pos) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = pos;
  def.linearDamping = 5.0f;
  def.angularDamping = 5.0f;
  b2Body* panel = addBody(world, def);

  b2PolygonShape box;
  box.SetAsBox(2.75f, 0.9375f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 0.02f;
  fixture.isSensor = true;
  // The ball's fixture has category 2, which this mask leaves out, so the ball makes no contact
  // with the panel sensor.
  fixture.filter.maskBits = 1;
  panel->CreateFixture(&fixture);

  engine::Sprite* sprite = createPieceSprite("basketpanel.png");
  sprite->setName("Panel");
  addChild(sprite);
  setBodySprite(panel, sprite);
  mainPhy = panel;

  for (int k = -1; k <= 1; k += 2) {
    b2BodyDef anchorDef;
    anchorDef.position = pos + b2Vec2(k * kAnchorOffset, 0.0f);
    b2Body* anchor = addBody(world, anchorDef);
    b2PolygonShape anchorBox;
    anchorBox.SetAsBox(0.3125f, 0.3125f);
    b2FixtureDef anchorFixture;
    anchorFixture.shape = &anchorBox;
    // No mask can match category 0, so the anchor box collides with nothing.
    anchorFixture.filter.categoryBits = 0;
    anchor->CreateFixture(&anchorFixture);

    // A zero-length spring pulling the panel point over the anchor. (This Box2D's distance
    // joint switches itself off whenever its length is within the slop, so at length 0 it
    // flicks the loaded panel between two poses every step.)
    b2MouseJointDef spring;
    spring.bodyA = anchor;
    spring.bodyB = panel;
    // The joint binds the panel point that lies at the target when it is created, here right over
    // the anchor, so the panel starts at rest.
    spring.target = anchor->GetPosition();
    spring.maxForce = kSpringMaxForce;
    // The stiffness is worked out from the panel's mass, because the static anchor has none, so
    // the panel's fixture must exist by now.
    b2LinearStiffness(spring.stiffness, spring.damping, kSpringHertz, kSpringDampingRatio, panel, anchor);
    world->CreateJoint(&spring);
  }
  return panel;
}

b2Vec2 BSKPanel::getHangPoint(float x) const { return b2Vec2(x, mainPhy->GetPosition().y - kBasketDrop); }

// Moves the basket's main body to the hang point, then joins it there. The joint takes its anchors
// and reference angle from the poses at that moment, so the move has to come first.
void BSKPanel::setLinkBasket(BSKBasket* basket, float x) {
  linkBasket = basket;
  basket->setLinkPanel(this);
  b2Body* body = basket->getMainPhy();
  const b2Vec2 hangPoint = getHangPoint(x);
  body->SetTransform(hangPoint, 0.0f);

  b2RevoluteJointDef hanging;
  hanging.Initialize(body, mainPhy, hangPoint);
  hanging.enableLimit = true;
  // Equal limits leave no room to turn, so the basket follows the panel's tilt as if rigidly
  // fixed.
  hanging.lowerAngle = 0.0f;
  hanging.upperAngle = 0.0f;
  mainPhy->GetWorld()->CreateJoint(&hanging);
}

void BSKPanel::clearLinkBasket() {
  if (!linkBasket) return;
  linkBasket->clearPhy();
  linkBasket->setLinkPanel(nullptr);
  linkBasket->runAction(engine::RemoveSelf::create());
  linkBasket = nullptr;
}

// Picture and height come from the level before the increment: levels 0, 1 and 2 add a pair at
// -36, 0 and 36 points from the centre, and the third call also adds the particles. Without a
// sprite the level stays as it is.
void BSKPanel::plusLevel() {
  if (level >= kMaxLevel) return;
  engine::Sprite* sprite = getBodySprite(mainPhy);
  if (!sprite) return;
  const engine::Vec2 centre(sprite->getContentSize().width * 0.5f, sprite->getContentSize().height * 0.5f);
  char frame[32];
  std::snprintf(frame, sizeof frame, "panelpow%d.png", level);
  for (int k = -1; k <= 1; k += 2) {
    engine::Sprite* power = createPieceSprite(frame);
    power->setName("PanelPow");
    power->setPosition(centre + engine::Vec2(66.0f * k, 36.0f * (level - 1)));
    sprite->addChild(power, 1);
  }
  level += 1;
  if (level == kMaxLevel) addLevelParticles(sprite, centre);
}

void BSKPanel::clearLevel() {
  level = 0;
  engine::Sprite* sprite = getBodySprite(mainPhy);
  if (!sprite) return;
  for (engine::Node* child : sprite->getChildren()) {
    if (child->getName() == "PanelPow") child->runAction(engine::RemoveSelf::create());
  }
}

void BSKPanel::addLevelParticles(engine::Sprite* sprite, const engine::Vec2& centre) {
  engine::Node* particles = bskart::createParticles("particle/panelpow.plist");
  // Sharing the pictures' name lets clearLevel remove the particles along with them.
  particles->setName("PanelPow");
  particles->setPosition(centre);
  sprite->addChild(particles, -1);
}
