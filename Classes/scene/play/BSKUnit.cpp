// Shared body bookkeeping of the pieces, and the ball's throw counters.
#include "BSKUnit.h"

#include <box2d/box2d.h>

#include <string>

#include "BSKArt.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

engine::Sprite* BSKUnit::getBodySprite(const b2Body* body) {
  if (!body) return nullptr;
  // Box2D keeps user data as an integer, and the 0 of a body without a sprite comes back as a null
  // pointer.
  return reinterpret_cast<engine::Sprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void BSKUnit::setBodySprite(b2Body* body, engine::Sprite* sprite) {
  body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
}

engine::Sprite* BSKUnit::createPieceSprite(const char* frameName) {
  engine::Sprite* sprite = frameName ? engine::Sprite::createWithSpriteFrameName(frameName) : nullptr;
  // A missing frame is logged by the cache; a blank sprite keeps the piece playable.
  return sprite ? sprite : engine::Sprite::create();
}

// Box2D does not allow enabling or disabling a body during a world step.
void BSKUnit::setAllPhyActive(bool active) {
  for (b2Body* body : phyList) body->SetEnabled(active);
}

void BSKUnit::clearPhy() {
  for (b2Body* body : phyList) {
    body->GetUserData().pointer = 0;
    body->GetWorld()->DestroyBody(body);
  }
  phyList.clear();
  mainPhy = nullptr;
}

// Listing the body here is what lets clearPhy and setAllPhyActive reach it; mainPhy is left for
// the caller to set.
b2Body* BSKUnit::addBody(b2World* world, const b2BodyDef& def) {
  b2Body* body = world->CreateBody(&def);
  phyList.push_back(body);
  return body;
}

BSKBall* BSKBall::create() { return engine::createAutoreleased<BSKBall>(); }

b2Body* BSKBall::createPhy(b2World* world, b2Vec2 pos, bool withSprite) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = pos;
  // A bullet gets continuous collision against moving bodies too, so a fast ball does not skip
  // through them between steps.
  def.bullet = true;
  def.linearDamping = 0.0f;
  def.angularDamping = 0.5f;
  b2Body* body = addBody(world, def);

  b2CircleShape circle;
  circle.m_radius = kRadius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 2.0f;
  fixture.friction = 0.8f;
  fixture.restitution = 0.65f;
  fixture.filter.categoryBits = 2;
  body->CreateFixture(&fixture);

  if (withSprite) {
    engine::Sprite* sprite = createPieceSprite("basketball.png");
    sprite->setName("Ball");
    addChild(sprite);
    setBodySprite(body, sprite);
  }
  mainPhy = body;
  return body;
}

// Passes at levels 0, 1 and 3 return 1, 3 and 5 points and 0, 1 and 1 gold, leaving scoreSum 9,
// goldSum 2 and combo 3.
std::pair<int, int> BSKBall::plusScore(int level) {
  const int points = level <= 0 ? 1 : (level <= 2 ? 3 : 5);
  const int gold = level > 0 ? 1 : 0;
  scoreSum += points;
  goldSum += gold;
  combo += 1;
  return {points, gold};
}

// The sum is subtracted because plusScore already handed those points out. With scoreSum 9 and
// combo 3 the extra is 27 - 9 = 18, or 81 - 9 = 72 when over the top.
int BSKBall::getComboScore() const { return scoreSum * combo * (isOverTop ? 3 : 1) - scoreSum; }

// Here the over-top flag adds a flat 3 instead of multiplying: goldSum 2 and combo 3 give 4, or 7
// with the flag, and a throw without baskets still earns 3.
int BSKBall::getComboGold() const { return goldSum * combo + (isOverTop ? 3 : 0) - goldSum; }

void BSKBall::startTail(int playerNo) {
  auto* sprite = dynamic_cast<engine::Sprite*>(getChildByName("Ball"));
  ENGINE_ASSERT(sprite != nullptr, "a ball without its sprite has no tail");
  if (!sprite) return;
  engine::Node* tail = bskart::createParticles("particle/balltail" + std::to_string(playerNo) + ".plist");
  tail->setPosition(sprite->getContentSize().width * 0.5f, sprite->getContentSize().height * 0.5f);
  // As a child of the sprite the tail moves with the ball, and the negative order draws it
  // beneath.
  sprite->addChild(tail, -1);
}
