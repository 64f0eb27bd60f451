// The pieces: a ball's score counters, a basket's rim pictures, a panel's power levels, and
// the bodies a piece destroys.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameplayFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace {

// Checks single pieces away from a running game: scores on a bare ball, and bodies, joints and
// pictures in small Box2D worlds that the tests build themselves. The panel level test instead
// borrows a panel from the fixture's layer and ticks that layer before looking for cleared lights.
// A piece gets its bodies from one of its createPhy calls, after which its main body and sprite
// can be asked for. Tests that fill a local world hand the bodies back with clearPhy while that
// world still exists.
struct ComboCase {
  std::vector<int> levels;  // panel level after each basket passed
  bool overTop;
  int comboScore;
  int comboGold;
};

// Counts contact ends that still carry a sprite on both bodies, as the game's rules would see them.
class EndCounter : public b2ContactListener {
 public:
  // Box2D also calls this from inside DestroyBody when a touching contact is torn down, while both
  // bodies still exist. A destroy therefore raises the count only if both bodies still have their
  // sprites at that moment.
  void EndContact(b2Contact* contact) override {
    if (BSKUnit::getBodySprite(contact->GetFixtureA()->GetBody()) &&
        BSKUnit::getBodySprite(contact->GetFixtureB()->GetBody())) {
      ++ends;
    }
  }
  int ends = 0;
};

}  // namespace

TEST(BSKBallScore, PointsAndGoldByPanelLevel) {
  const std::vector<std::pair<int, std::pair<int, int>>> cases = {
      {-1, {1, 0}}, {0, {1, 0}}, {1, {3, 1}}, {2, {3, 1}}, {3, {5, 1}}};
  for (const auto& [level, expected] : cases) {
    // A new ball for each row, since plusScore also raises the combo: a shared ball would reach 2
    // on the second row.
    engine::RefPtr<BSKBall> ball(BSKBall::create());
    EXPECT_EQ(ball->plusScore(level), expected) << "level " << level;
    EXPECT_EQ(ball->getCombo(), 1);
  }
}

TEST(BSKBallScore, ComboScoreAndGold) {
  // The extra is what multiplying adds to points already given. Points and gold are each summed,
  // multiplied by the number of baskets and reduced by the sum again; going over the top triples
  // the points product and adds 3 gold. For {2, 2}, points are 3 + 3 = 6 and 6 x 2 - 6 = 6, while
  // gold is 1 + 1 = 2 and 2 x 2 - 2 = 2.
  const std::vector<ComboCase> cases = {
      {{3}, false, 0, 0},        // one basket earns no extra
      {{1, 3}, true, 40, 5},     // 3 + 5 points over the top: 8 x 2 x 3 - 8; gold 2 x 2 + 3 - 2
      {{}, true, 0, 3},          // no basket but over the top: a flat 3 gold
      {{0, 0, 0}, false, 6, 0},  // three plain baskets triple their points
      {{2, 2}, false, 6, 2},
  };
  for (const ComboCase& c : cases) {
    engine::RefPtr<BSKBall> ball(BSKBall::create());
    ball->setIsOverTop(c.overTop);
    for (int level : c.levels) ball->plusScore(level);
    EXPECT_EQ(ball->getComboScore(), c.comboScore) << c.levels.size() << " baskets";
    EXPECT_EQ(ball->getComboGold(), c.comboGold) << c.levels.size() << " baskets";
  }
}

TEST_F(GameplayTest, BasketShowsOneRimPicturePerHitTaken) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  ASSERT_NE(cache->getSpriteFrameByName("basketcircle0.png"), nullptr) << "game sheet not loaded";
  b2World world(b2Vec2(0.0f, -50.0f));
  engine::RefPtr<BSKBasket> basket(BSKBasket::create());
  basket->createPhyLink(&world, b2Vec2(10.0f, 10.0f));
  engine::Sprite* sprite = BSKUnit::getBodySprite(basket->getMainPhy());
  // The picture number is 3 less the hit points, held at 2: hp 3 gives 0, hp 2 gives 1 and hp 1
  // gives 2, while 0 and -2 stay at 2 rather than asking for picture 3 or 5.
  const std::vector<std::pair<int, const char*>> cases = {{3, "basketcircle0.png"},
                                                          {2, "basketcircle1.png"},
                                                          {1, "basketcircle2.png"},
                                                          {0, "basketcircle2.png"},
                                                          {-2, "basketcircle2.png"}};
  for (const auto& [hp, frame] : cases) {
    basket->setHP(hp);
    basket->changeSprite();
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName(frame))) << "hp " << hp;
  }
  basket->clearPhy();
}

// Each level adds a row of two power lights, one row higher each time, and the third brings the
// particles; a fourth changes nothing, and clearing takes them all away.
TEST_F(GameplayTest, PanelLevelsAddRowsThenParticlesAndClear) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  BSKPanel* panel = layer->getPanel(0);
  engine::Sprite* sprite = BSKUnit::getBodySprite(panel->getMainPhy());
  const engine::Vec2 centre(sprite->getContentSize().width * 0.5f, sprite->getContentSize().height * 0.5f);
  auto powerChildren = [sprite] {
    std::vector<engine::Node*> found;
    for (engine::Node* child : sprite->getChildren()) {
      if (child->getName() == "PanelPow") found.push_back(child);
    }
    return found;
  };
  auto lights = [&] {
    std::vector<engine::Node*> found;
    for (engine::Node* child : powerChildren()) {
      if (!dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(child);
    }
    return found;
  };
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    panel->plusLevel();
    EXPECT_EQ(panel->getLevel(), level);
    EXPECT_EQ(powerChildren().size(), 2u * level + (level == 3 ? 1u : 0u));
    const std::vector<engine::Node*> row = lights();
    ASSERT_EQ(row.size(), 2u * level);
    const std::string frame = "panelpow" + std::to_string(level - 1) + ".png";
    for (int k = 0; k < 2; ++k) {
      // Lights of earlier levels come first in the list, so the new pair starts at 2 x (level -
      // 1): level 3 looks at entries 4 and 5.
      auto* light = dynamic_cast<engine::Sprite*>(row[2 * (level - 1) + k]);
      ASSERT_NE(light, nullptr);
      EXPECT_TRUE(light->isFrameDisplayed(cache->getSpriteFrameByName(frame)));
      EXPECT_EQ(light->getLocalZOrder(), 1);
      EXPECT_NEAR(light->getPositionX(), centre.x + (k == 0 ? -66.0f : 66.0f), 0.01f);
      // Rows are 36 points apart around the centre: level 1 sits 36 below it, level 2 on it and
      // level 3 36 above.
      EXPECT_NEAR(light->getPositionY(), centre.y + 36.0f * (level - 2), 0.01f);
    }
  }
  engine::Node* particles = nullptr;
  for (engine::Node* child : powerChildren()) {
    if (dynamic_cast<engine::ParticleSystem*>(child)) particles = child;
  }
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->getLocalZOrder(), -1);
  EXPECT_NEAR(particles->getPosition().distance(centre), 0.0f, 0.01f);

  // The nodes themselves are compared, not just their number, so a fourth call that rebuilt the
  // same lights would fail too.
  const std::vector<engine::Node*> atTop = powerChildren();
  panel->plusLevel();
  EXPECT_EQ(panel->getLevel(), 3);
  EXPECT_EQ(powerChildren(), atTop);

  panel->clearLevel();
  EXPECT_EQ(panel->getLevel(), 0);
  ticks(1);
  EXPECT_TRUE(powerChildren().empty());
}

TEST_F(GameplayTest, ClearPhyEndsContactsWithoutUserDataAndIsRepeatable) {
  b2World world(b2Vec2(0.0f, -50.0f));
  EndCounter counter;
  world.SetContactListener(&counter);
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(0.0f, 2.0f), b2Vec2(30.0f, 2.0f));
  ground->CreateFixture(&edge, 0.0f);
  engine::RefPtr<engine::Sprite> groundSprite(engine::Sprite::create());
  groundSprite->setName("Ground");
  BSKUnit::setBodySprite(ground, groundSprite.get());

  engine::RefPtr<BSKBall> ball(BSKBall::create());
  // The ball starts one radius above the edge at height 2, already resting, because a bounce while
  // it settles could count an end and spoil the zero expected below.
  ball->createPhy(&world, b2Vec2(5.0f, 2.0f + BSKBall::kRadius), true);
  for (int i = 0; i < 120; ++i) world.Step(BSKGameScene::kStepSeconds, 8, 1);
  ASSERT_NE(world.GetContactList(), nullptr) << "the ball should rest on the ground";

  ball->clearPhy();
  // Destroying the resting ball ends its contact with the ground, whose sprite is still set. Zero
  // therefore means that the ball's sprite was detached before its body was destroyed.
  EXPECT_EQ(counter.ends, 0);
  EXPECT_EQ(world.GetBodyCount(), 1);
  EXPECT_EQ(ball->getMainPhy(), nullptr);
  ball->clearPhy();
  EXPECT_TRUE(ball->getPhyList().empty());
}

TEST_F(GameplayTest, HungBasketHasRimsNetAndJoints) {
  b2World world(b2Vec2(0.0f, -50.0f));
  engine::RefPtr<BSKBasket> hung(BSKBasket::create());
  hung->createPhyLink(&world, b2Vec2(10.0f, 10.0f));
  // Main body, two rims, four strands of three segments.
  EXPECT_EQ(hung->getPhyList().size(), 1u + 2u + 12u);
  EXPECT_EQ(world.GetJointCount(), 2 + 12);
  EXPECT_TRUE(hung->getMainPhy()->GetFixtureList()->IsSensor());

  engine::RefPtr<BSKBasket> thrown(BSKBasket::create());
  // The last argument decides about the net: false leaves a single body, while true, as in the
  // strand test below, brings twelve strand joints as well.
  thrown->createPhyThrow(&world, b2Vec2(20.0f, 10.0f), false);
  EXPECT_EQ(thrown->getPhyList().size(), 1u);
  EXPECT_TRUE(thrown->getMainPhy()->IsFixedRotation());
  EXPECT_FALSE(thrown->getMainPhy()->GetFixtureList()->IsSensor());
  EXPECT_EQ(BSKUnit::getBodySprite(thrown->getMainPhy()), nullptr);
  hung->clearPhy();
  thrown->clearPhy();
  EXPECT_EQ(world.GetBodyCount(), 0);
  EXPECT_EQ(world.GetJointCount(), 0);
}

TEST_F(GameplayTest, LoadedPanelHangsLevelAndStill) {
  b2World world(b2Vec2(0.0f, -50.0f));
  engine::RefPtr<BSKPanel> panel(BSKPanel::create());
  panel->createPhy(&world, b2Vec2(612.0f / 32.0f, 577.0f / 32.0f));
  for (int f = 0; f < 5; ++f) world.Step(BSKGameScene::kStepSeconds, 8, 1);
  engine::RefPtr<BSKBasket> basket(BSKBasket::create());
  const float x = panel->getMainPhy()->GetPosition().x;
  basket->createPhyLink(&world, panel->getHangPoint(x));
  panel->setLinkBasket(basket.get(), x);
  for (int f = 0; f < 300; ++f) world.Step(BSKGameScene::kStepSeconds, 8, 1);
  // Regression: zero-length springs flicked a loaded panel between two poses every step.
  for (int f = 0; f < 4; ++f) {
    // Consecutive steps are checked because a panel flicking between two poses could look right in
    // a single sample. The basket may drift sideways by one point, 1/32 of a metre.
    world.Step(BSKGameScene::kStepSeconds, 8, 1);
    EXPECT_NEAR(panel->getMainPhy()->GetAngle(), 0.0f, 0.01f) << "step " << f;
    EXPECT_NEAR(basket->getMainPhy()->GetPosition().x, x, 1.0f / 32.0f) << "step " << f;
  }
  basket->clearPhy();
  panel->clearPhy();
}

// The net's strands swing outwards on a hung basket, each within its own limits (the outer
// strands wider than the inner ones), and stay nearly straight on a thrown one; the rims grip
// the ball with a friction of 0.8 and turn freely on their pins.
TEST_F(GameplayTest, NetStrandLimitsAndRimGrip) {
  constexpr float kDegrees = b2_pi / 180.0f;
  struct Case {
    bool hung;
    float lower[4];  // degrees, by strand from the left
    float upper[4];
  };
  const std::vector<Case> cases = {
      {true, {15, 5, -90, -90}, {90, 90, -5, -15}},
      {false, {-10, -10, -10, -10}, {10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hung ? "hung" : "thrown");
    b2World world(b2Vec2(0.0f, -50.0f));
    engine::RefPtr<BSKBasket> basket(BSKBasket::create());
    const b2Vec2 at(10.0f, 10.0f);
    if (c.hung) {
      basket->createPhyLink(&world, at);
    } else {
      basket->createPhyThrow(&world, at, true);
    }
    int strandJoints[4] = {0, 0, 0, 0};
    int rims = 0;
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
      auto* pin = static_cast<b2RevoluteJoint*>(joint);
      ASSERT_EQ(joint->GetType(), e_revoluteJoint);
      // Limits tell the two kinds of joint apart: rim pins turn freely, strand joints do not. A
      // strand joint without limits would be taken for a rim and upset the totals below.
      if (!pin->IsLimitEnabled()) {
        ++rims;
        const b2Fixture* rim = joint->GetBodyB()->GetFixtureList();
        EXPECT_FLOAT_EQ(rim->GetFriction(), 0.8f);
        EXPECT_EQ(BSKUnit::getBodySprite(joint->GetBodyB())->getName(), "BasketBound");
        continue;
      }
      // The world is not stepped in this test, so anchors are still where creation put them. The
      // offset from the centre is turned back into points, shifted by 30 and divided as an integer
      // by 20: an anchor 10 points to the left gives 20 / 20 = strand 1, one 30 points to the
      // right 60 / 20 = strand 3.
      const int strand = static_cast<int>(std::lround((pin->GetAnchorA().x - at.x) * 32.0f + 30.0f) / 20);
      ASSERT_GE(strand, 0);
      ASSERT_LT(strand, 4);
      ++strandJoints[strand];
      EXPECT_NEAR(pin->GetLowerLimit(), c.lower[strand] * kDegrees, 1e-4f) << "strand " << strand;
      EXPECT_NEAR(pin->GetUpperLimit(), c.upper[strand] * kDegrees, 1e-4f) << "strand " << strand;
    }
    EXPECT_EQ(rims, c.hung ? 2 : 0);
    for (int count : strandJoints) EXPECT_EQ(count, 3);
    basket->clearPhy();
  }
}
