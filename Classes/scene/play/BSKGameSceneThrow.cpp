// Handing out a piece, aiming with the dotted preview line, and throwing on release.
#include <box2d/box2d.h>

#include <cmath>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "engine/core/Action.h"
#include "engine/core/FloatTrig.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kMarkSpacing = 1.25f;  // metres between two dots
// An upper limit for a flight that never slows to lineEndSpeed, so that drawing the line always
// ends.
constexpr int kPreviewSteps = 200;

// Player figure animations by index.
constexpr int kAnimBallHandOut = 0;
constexpr int kAnimBallAim = 1;
constexpr int kAnimBallThrow = 2;
constexpr int kAnimBasketHandOut = 3;
// The same index as the hand-out, so a basket has no aiming pose of its own.
constexpr int kAnimBasketAim = 3;
constexpr int kAnimBasketThrow = 4;

// The body sprite's name decides; a unit without a sprite is treated as a basket.
bool holdsBall(const BSKUnit* unit) {
  const engine::Sprite* sprite = BSKUnit::getBodySprite(unit->getMainPhy());
  return sprite && sprite->getName() == "Ball";
}

}  // namespace

// Makes the ball twice: the real one in phyWorld, hidden until releaseThrow, and a copy in
// previewWorld that previewPath flies to find the dotted line. Both start at the same place.
void BSKGameScene::putThrowBall(b2Vec2 pos) {
  BSKBall* ball = BSKBall::create();
  ball->setVisible(false);
  addChild(ball, 10);
  ball->createPhy(phyWorld, pos, true);
  // An inactive body does not fall or collide, so the piece waits in place while the player aims.
  ball->setAllPhyActive(false);
  throwUnit = ball;

  BSKBall* copy = BSKBall::create();
  addChild(copy, 0);
  copy->createPhy(previewWorld, pos, false);
  previewUnit = copy;
}

// Works like putThrowBall, except that the basket is visible from the start.
void BSKGameScene::putThrowBasket(b2Vec2 pos) {
  BSKBasket* basket = BSKBasket::create();
  addChild(basket, 15);
  basket->createPhyThrow(phyWorld, pos, true);
  basket->setAllPhyActive(false);
  throwUnit = basket;

  BSKBasket* copy = BSKBasket::create();
  addChild(copy, 0);
  copy->createPhyThrow(previewWorld, pos, false);
  previewUnit = copy;
}

void BSKGameScene::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  // The copy is needed as well as the piece, because the line is found by flying it; isThrowing
  // keeps a second aim from starting during a throw.
  if (touches.empty() || !throwUnit || !previewUnit || isThrowing) return;
  lineNode->setVisible(true);
  isAiming = true;
  // The player does the gesture now: the shown one would only cover the real line.
  if (tutorialNode) tutorialNode->setVisible(false);
  if (holdsBall(throwUnit)) {
    playPlayerAnimation(kAnimBallAim);
    if (player) clearSoundSign(player);
  } else {
    playPlayerAnimation(kAnimBasketAim);
  }
  b2Body* body = throwUnit->getMainPhy();
  simulateLinePoint(body->GetPosition(), getThrowFocus(body, touches.back()->getLocation()));
}

void BSKGameScene::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  if (touches.empty() || !isAiming || !throwUnit) return;
  b2Body* body = throwUnit->getMainPhy();
  simulateLinePoint(body->GetPosition(), getThrowFocus(body, touches.back()->getLocation()));
}

// Ends an aim without a throw. With isAiming off, later moves and the lift of the same finger are
// ignored.
void BSKGameScene::cancelAim() {
  if (!isAiming) return;
  isAiming = false;
  lineNode->removeAllChildren();
  lineNode->setVisible(false);
  if (throwUnit) playPlayerAnimation(holdsBall(throwUnit) ? kAnimBallHandOut : kAnimBasketHandOut);
}

void BSKGameScene::touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  if (touches.empty() || !isAiming || !throwUnit) return;
  // The force is fixed at the moment of lifting and captured by value, so a change of wind during
  // the ball's delay does not alter the throw.
  const b2Vec2 force = getThrowFocus(throwUnit->getMainPhy(), touches.back()->getLocation());
  if (holdsBall(throwUnit)) {
    playPlayerAnimation(kAnimBallThrow);
    // The ball leaves only after kBallReleaseDelay, while the throw animation is already running;
    // a basket is released at once.
    runAction(engine::Sequence::create({engine::DelayTime::create(kBallReleaseDelay),
                                        engine::CallFunc::create([this, force] { releaseThrow(force); })}));
  } else {
    playPlayerAnimation(kAnimBasketThrow);
    releaseThrow(force);
  }
  lineNode->removeAllChildren();
  isAiming = false;
  // Set here and not in releaseThrow, so the ball's delay is covered too.
  isThrowing = true;
  // Leaving -1 makes this block run for the first throw only.
  if (timeState == -1) {
    timeState = 0;
    timeChange(0);
    // Again once play is under way: a scene switch lets go, over its first frames, of pictures
    // only the scene before used, the end-of-game cards among them.
    preloadLaterPictures();
  }
}

void BSKGameScene::releaseThrow(b2Vec2 force) {
  // The ball's release comes later than the touch, so the piece is checked again.
  if (!throwUnit) return;
  throwUnit->setVisible(true);
  throwUnit->setAllPhyActive(true);
  b2Body* body = throwUnit->getMainPhy();
  // Box2D by default clears forces after a step, so this push acts for one step only. previewPath
  // pushes its copy once in the same way, which is why the dots foretell the flight.
  body->ApplyForceToCenter(force, true);
  if (!body->IsFixedRotation()) body->ApplyTorque(force.x * 0.5f, true);
}

// Turns a touch into a force, for the line and the throw alike. The angle points from the piece to
// a spot lifted above the touch; the strength grows with the distance dragged.
b2Vec2 BSKGameScene::getThrowFocus(const b2Body* body, const engine::Vec2& touch) const {
  const engine::Vec2 base = GameTool::phy2pix(body->GetPosition());
  // Wind moves the aim point sideways, so the preview already shows its effect.
  const engine::Vec2 aim(touch.x + windPower, touch.y);
  const engine::Vec2 d = aim - base;
  // A touch level with the piece is lifted by 400 * 1.5 = 600 points, one 100 points higher by
  // 750; at 400 points below the piece the lift is zero.
  const engine::Vec2 lifted = aim + engine::Vec2(0.0f, (d.y + 400.0f) * 1.5f);
  const float length = std::sqrt((d.x * 0.7f) * (d.x * 0.7f) + (d.y * 1.2f) * (d.y * 1.2f));
  const engine::Vec2 direction = lifted - base;
  // Through engine::trig: a throw flies the same on every platform and processor.
  const float angle = engine::trig::atan2(direction.y, direction.x);
  // The sine adds 2200 at the bottom and top of the design height and 4400 halfway up. A drag of
  // (100, 100) gives a length of about 139, hence about 1111 more.
  const float magnitude =
      length * 8.0f + (engine::trig::sin(touch.y * 3.14159f / GameTool::kDesignHeight) + 1.0f) * 2200.0f;
  float sine = 0.0f, cosine = 0.0f;
  engine::trig::sincos(angle, &sine, &cosine);
  return b2Vec2(cosine * magnitude, sine * magnitude);
}

std::vector<engine::Vec2> BSKGameScene::previewPath(b2Vec2 pos, b2Vec2 force, bool* overTop) {
  b2Body* body = previewUnit->getMainPhy();
  // The same copy flies every line, so the speed, spin and place left by the last run must be
  // wiped first.
  body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  body->SetAngularVelocity(0.0f);
  body->SetTransform(pos, 0.0f);
  body->ApplyForceToCenter(force, true);

  float travelled = 0.0f;
  int marks = 0;
  if (overTop) *overTop = false;
  b2Vec2 previous = pos;
  std::vector<engine::Vec2> points;
  for (int step = 0; step < kPreviewSteps; ++step) {
    previewWorld->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    const b2Vec2 current = body->GetPosition();
    const float distance = (current - previous).Length();
    if (current.y > kTopLimit && overTop) *overTop = true;
    travelled += distance;
    // A step without movement places no dot (and would divide by zero).
    if (distance > 0.0f && marks * kMarkSpacing <= travelled) {
      // Steps back from the end of this move to the exact mark. With mark 1 at 1.25 m, 1.4 m
      // travelled and a step of 0.5 m, t is 1 - 0.15 / 0.5 = 0.7, so the dot lies 0.35 m past the
      // previous point at 0.9 m.
      const float t = 1.0f - (travelled - marks * kMarkSpacing) / distance;
      points.push_back(GameTool::phy2pix(previous + t * (current - previous)));
      marks += 1;
    }
    previous = current;
    // Checked after the dot is placed, so the last step can still add one.
    if (body->GetLinearVelocity().y <= lineEndSpeed) break;
  }
  return points;
}

void BSKGameScene::simulateLinePoint(b2Vec2 pos, b2Vec2 force) {
  bool overTop = false;
  const std::vector<engine::Vec2> points = previewPath(pos, force, &overTop);

  // The dots of the last line are reused in order; those beyond the new count go.
  std::vector<engine::Node*> dots(lineNode->getChildren().begin(), lineNode->getChildren().end());
  // Walks a copy of the child list, since removing children changes the original.
  for (size_t j = points.size(); j < dots.size(); ++j) lineNode->removeChild(dots[j]);
  for (size_t j = 0; j < points.size(); ++j) {
    engine::Node* dot = j < dots.size() ? dots[j] : nullptr;
    if (!dot) {
      dot = BSKUnit::createPieceSprite("linepoint.png");
      lineNode->addChild(dot);
    }
    dot->setPosition(points[j]);
    engine::Node* mark = dot->getChildByName("PartOver");
    // The warning belongs to the whole line: one step above kTopLimit marks every dot. Reused dots
    // may carry a mark from the last line, so it is added or removed only when the state differs.
    if (overTop && !mark) {
      engine::Node* particles = createLineOverMark();
      particles->setName("PartOver");
      particles->setPosition(12.0f, 12.0f);
      dot->addChild(particles);
    } else if (!overTop && mark) {
      dot->removeChild(mark);
    }
  }
}
