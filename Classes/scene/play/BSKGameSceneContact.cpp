// Contact rules of the play world: goals, rim touches, ground bounces, hanging thrown baskets,
// and closing a ball's throw.
#include <box2d/box2d.h>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {

// Vertical speed (m/s) of a ground bounce that keeps the throw going.
constexpr float kHardBounceSpeed = 40.0f;
constexpr float kBallGroundDelay = 0.5f;  // seconds before the next throw after a low bounce
constexpr float kHungBasketDelay = 0.2f;  // seconds before the next throw after hanging a basket

// Gives null for a body that has no sprite tied to it; both contact callbacks then ignore the
// contact.
engine::Sprite* spriteOf(const b2Fixture* fixture) { return BSKUnit::getBodySprite(fixture->GetBody()); }

// The game piece is the sprite's parent node, so the cast goes through getParent(). A parent of
// another kind trips the assertion, and callers still test for null.
template <class Piece>
Piece* pieceOf(engine::Sprite* sprite) {
  auto* piece = dynamic_cast<Piece*>(sprite->getParent());
  ENGINE_ASSERT(piece != nullptr, "a piece's sprite is not on a piece of the matching kind");
  return piece;
}

}  // namespace

// Accepts the pair in either order and swaps the caller's own pointers, so that on true `a`
// carries nameA and `b` nameB. On false both stay untouched, which lets EndContact try one pair of
// names after another.
bool BSKGameScene::checkCollisionUnit(const std::string& nameA, const std::string& nameB, engine::Sprite*& a,
                                      engine::Sprite*& b) const {
  if (a->getName() == nameA && b->getName() == nameB) return true;
  if (a->getName() == nameB && b->getName() == nameA) {
    std::swap(a, b);
    return true;
  }
  return false;
}

void BSKGameScene::BeginContact(b2Contact* contact) {
  engine::Sprite* a = spriteOf(contact->GetFixtureA());
  engine::Sprite* b = spriteOf(contact->GetFixtureB());
  if (!a || !b) return;
  if (!checkCollisionUnit("Basket", "Ball", a, b)) return;
  auto* basket = pieceOf<BSKBasket>(a);
  auto* ball = pieceOf<BSKBall>(b);
  if (!basket || !ball) return;
  // Marks a ball that enters from level with the basket or above. onBasketScored needs this mark,
  // so a ball coming up from below cannot score.
  if (ball->getMainPhy()->GetPosition().y >= basket->getMainPhy()->GetPosition().y) ball->setisInBasket(true);
}

// Results are judged as bodies separate, when position and velocity show which way the ball left.
// Destroying a body that is still touching another also ends its contact and arrives here.
void BSKGameScene::EndContact(b2Contact* contact) {
  engine::Sprite* a = spriteOf(contact->GetFixtureA());
  engine::Sprite* b = spriteOf(contact->GetFixtureB());
  if (!a || !b) return;

  if (checkCollisionUnit("Basket", "Ball", a, b)) {
    onBasketScored(a, b);
  } else if (checkCollisionUnit("BasketBound", "Ball", a, b)) {
    onRimTouched(a);
  } else if (checkCollisionUnit("Ground", "Basket", a, b)) {
    nextThrow(0.0f);
  } else if (checkCollisionUnit("Ground", "Ball", a, b)) {
    if (auto* ball = pieceOf<BSKBall>(b)) endBallContact(ball, ball->getMainPhy()->GetLinearVelocity().y);
  } else if (checkCollisionUnit("Panel", "Basket", a, b)) {
    onBasketLeavesPanel(a, b);
  }
}

void BSKGameScene::onBasketScored(engine::Sprite* basketSprite, engine::Sprite* ballSprite) {
  auto* basket = pieceOf<BSKBasket>(basketSprite);
  auto* ball = pieceOf<BSKBall>(ballSprite);
  if (!basket || !ball) return;
  b2Body* ballBody = ball->getMainPhy();
  b2Body* basketBody = basket->getMainPhy();
  const b2Vec2 p = basketBody->GetPosition();
  const b2Vec2 q = ballBody->GetPosition();
  const b2Vec2 v = ballBody->GetLinearVelocity();
  BSKPanel* panel = basket->getLinkPanel();

  // Counts only for a ball that came in from above, is still falling, leaves at or below the
  // basket's position, and does so through a basket linked to a panel.
  if (ball->getisInBasket() && v.y < 0.0f && q.y <= p.y && panel) {
    GameTool::checkToPlaySound("basketnet", false);
    // The ball drops straight down at half speed and the basket takes the push. With v = (4, -10)
    // the ball leaves at (0, -5) and the basket gets the impulse (4, -5) at the ball's position.
    ballBody->SetLinearVelocity(b2Vec2(0.0f, v.y * 0.5f));
    basketBody->ApplyLinearImpulse(b2Vec2(v.x, v.y * 0.5f), q, true);
    // The touched mark lasts until resetBasket clears it for the next throw.
    const bool clean = !basket->getIsTouchedBall();
    if (clean) {
      panel->plusLevel();
      // The level is read after plusLevel. Above level 2 with a ball over the top this gives 5 * 3
      // = 15 seconds; at level 2 without it, 3.
      const int bonus = (panel->getLevel() > 2 ? 5 : 3) * (ball->getIsOverTop() ? 3 : 1);
      timeChange(bonus);
      noteTime(bonus);
      AchievementData::getInstance()->plusAchieve(1, bonus);
    }
    const auto [points, gold] = ball->plusScore(panel->getLevel());
    scoreChange(points);
    noteScore(basketSprite->getPosition(), points, gold);
    const int special = (ball->getIsOverTop() ? 1 : 0) + (ball->getIsOverGround() ? 1 : 0);
    AchievementData::getInstance()->plusSpecialShoot(ball->getCombo(), clean, special);
    pushAnimal();
    if (points > 3) amazeAnimal();
    if (points > 2) pushPeople();
  }
  // Cleared whether or not it scored, so each pass needs a fresh entry from above.
  ball->setisInBasket(false);
}

void BSKGameScene::onRimTouched(engine::Sprite* rimSprite) {
  auto* basket = pieceOf<BSKBasket>(rimSprite);
  // One throw costs a basket at most one hit point, however often the ball strikes the rim.
  if (!basket || basket->getIsTouchedBall()) return;
  GameTool::checkToPlaySound("basketbound", false);
  basket->setIsTouchedBall(true);
  if (BSKPanel* panel = basket->getLinkPanel()) panel->clearLevel();
  const int hp = basket->getHP() - 1;
  basket->setHP(hp);
  if (hp > 0) {
    basket->changeSprite();
  } else {
    // A worn-out basket only blinks here; resetBasket takes it off its panel when the next throw
    // is set up.
    basket->runAction(engine::RepeatForever::create(engine::Blink::create(0.6f, 4)));
  }
}

void BSKGameScene::endBallContact(BSKBall* ball, float verticalSpeed) {
  GameTool::checkToPlaySound("ballover", false);
  if (verticalSpeed >= kHardBounceSpeed) {
    ball->setIsOverGround(true);
  } else {
    checkThrowOver(ball, kBallGroundDelay);
  }
}

void BSKGameScene::onBasketLeavesPanel(engine::Sprite* panelSprite, engine::Sprite* basketSprite) {
  auto* panel = pieceOf<BSKPanel>(panelSprite);
  auto* basket = pieceOf<BSKBasket>(basketSprite);
  // Only the basket in flight can be hung, once, on a free panel.
  if (!panel || !basket || basket != throwUnit || panel->getLinkBasket()) return;
  const b2Vec2 c = panel->getMainPhy()->GetPosition();
  // Sprite sizes are in points and bodies in metres, hence the division.
  const float halfWidth = panelSprite->getContentSize().width * 0.5f / GameTool::kPointsPerMetre;
  const b2Vec2 p = basket->getMainPhy()->GetPosition();
  const b2Vec2 v = basket->getMainPhy()->GetLinearVelocity();
  // Hangs only while falling, with its centre strictly between the panel's edges.
  if (!(c.x - halfWidth < p.x && p.x < c.x + halfWidth && v.y < 0.0f)) return;

  // Bodies may not change inside the step: the basket is rebuilt hung at the next action update.
  engine::RefPtr<BSKBasket> kept(basket);
  runAction(engine::CallFunc::create([this, kept, panel, p] {
    kept->clearPhy();
    kept->removeAllChildren();
    kept->createPhyLink(phyWorld, panel->getHangPoint(p.x));
    panel->setLinkBasket(kept.get(), p.x);
  }));
  // Released at once, so nextThrowStep does not remove the hung basket and a further contact fails
  // the throwUnit test above.
  throwUnit = nullptr;
  nextThrow(kHungBasketDelay);
}

void BSKGameScene::checkThrowOver(BSKBall* ball, float delay) {
  // A throw closes once: later reports (another low bounce, another frame out at a side,
  // contacts ended by destroying the ball) find the next throw already pending.
  if (getActionByTag(kNextThrowTag)) return;
  const int combo = ball->getCombo();
  if (combo <= 0) {
    clearPanelLevel();
    popAnimalAndPeople();
  } else {
    if (combo > 1 || ball->getIsOverTop()) amazeAnimal();
    if (combo > 2) AchievementData::getInstance()->plusAchieve(5, 1);
  }
  stopActionByTag(kShakeTag);
  // The shake moves this whole layer and may stop at any corner, so the offset must be undone.
  setPosition(0.0f, 0.0f);
  clearSoundSign(ball);
  scoreChange(ball->getComboScore());
  noteCombo(combo, ball->getComboGold());
  // Sets the pending tag that the check at the top relies on.
  nextThrow(delay);
}
