// The game layer frame by frame: the throw formula, the aiming line, touches, the contact rules,
// scripted throws judged by their outcome, and the keys.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BSKPhysicsOverlay.h"
#include "GameplayFixture.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/LiveCounts.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using Phase = engine::EventTouch::Phase;

struct FocusCase {
  engine::Vec2 body;   // points
  engine::Vec2 touch;  // points
  float wind;          // points
  b2Vec2 force;        // newtons, worked out by hand from the formula
};

}  // namespace

TEST_F(GameplayTest, LiveBodyCountCoversBothWorldsAndEndsWithTheLayer) {
  const long bodies = layer->getPhyWorld()->GetBodyCount() + layer->getPreviewWorld()->GetBodyCount();
  EXPECT_GT(bodies, 0);
  EXPECT_EQ(engine::live::count(engine::live::Kind::Bodies), bodies);
  freshLayer();
  EXPECT_EQ(engine::live::count(engine::live::Kind::Bodies),
            layer->getPhyWorld()->GetBodyCount() + layer->getPreviewWorld()->GetBodyCount());
}

TEST_F(GameplayTest, ThrowFocusMatchesTheFormula) {
  const std::vector<FocusCase> cases = {
      {{0, 0}, {0, 667}, 0, {0.0f, 10803.2f}},       // straight up from mid-screen height
      {{0, 0}, {100, 0}, 0, {453.741f, 2722.447f}},  // level with the piece still lifts
      {{0, 0}, {0, 0}, 70, {300.363f, 2574.538f}},   // wind shifts the aim 70 points...
      {{0, 0}, {70, 0}, 0, {300.363f, 2574.538f}},   // ...exactly like a touch 70 to the right
      {{320, 160}, {420, 827}, 0, {470.251f, 10662.939f}},
      {{320, 160}, {120, -240}, -70, {-2880.536f, -4267.460f}},  // far below: thrown downwards
      {{320, 160}, {320, 1334}, 0, {0.0f, 13470.406f}},          // top edge: the height term is back to 2200
  };
  b2World world(b2Vec2(0.0f, 0.0f));
  b2BodyDef def;
  b2Body* body = world.CreateBody(&def);
  for (const FocusCase& c : cases) {
    body->SetTransform(GameTool::pix2phy(c.body), 0.0f);
    layer->setWindArrow(c.wind);
    const b2Vec2 force = layer->getThrowFocus(body, c.touch);
    EXPECT_NEAR(force.x, c.force.x, 0.05f) << "touch " << c.touch.x << "," << c.touch.y << " wind " << c.wind;
    EXPECT_NEAR(force.y, c.force.y, 0.05f) << "touch " << c.touch.x << "," << c.touch.y << " wind " << c.wind;
  }
}

TEST_F(GameplayTest, PreviewMarksFollowAFreeFlightEvery40Points) {
  startGame();
  const b2Vec2 from(5.0f, 5.0f);
  const float mass = layer->getPreviewUnit()->getMainPhy()->GetMass();
  const float h = BSKGameScene::kStepSeconds;
  // Straight up: semi-implicit Euler, the first step carries the throw force.
  const float force = 8000.0f;
  double v = h * (BSKGameScene::kGravity + force / mass), y = from.y, travelled = 0.0;
  for (int step = 0; step < 200; ++step) {
    y += h * v;
    travelled += std::fabs(h * v);
    if (v <= 0.0) break;
    v += h * BSKGameScene::kGravity;
  }
  const size_t expectedMarks = static_cast<size_t>(std::floor(travelled / 1.25)) + 1;
  ASSERT_LT(y, (1334.0 + 50.0) / 32.0) << "the hand-computed path must stay below the top";

  layer->simulateLinePoint(from, b2Vec2(0.0f, force));
  const std::vector<engine::Node*>& dots = layer->getLineNode()->getChildren();
  ASSERT_EQ(dots.size(), expectedMarks);
  for (size_t k = 0; k < dots.size(); ++k) {
    EXPECT_NEAR(dots[k]->getPositionX(), from.x * 32.0f, 0.01f);
    EXPECT_NEAR(dots[k]->getPositionY(), from.y * 32.0f + 40.0f * k, 0.5f) << "dot " << k;
    EXPECT_EQ(dots[k]->getChildByName("PartOver"), nullptr);
  }
}

TEST_F(GameplayTest, PreviewReusesDotsAndMarksEveryDotOfAPathOverTheTop) {
  startGame();
  const b2Vec2 from(5.0f, 5.0f);
  layer->simulateLinePoint(from, b2Vec2(0.0f, 14000.0f));
  const std::vector<engine::Node*> high = layer->getLineNode()->getChildren();
  ASSERT_GT(high.size(), 10u);
  for (engine::Node* dot : high) EXPECT_NE(dot->getChildByName("PartOver"), nullptr);

  layer->simulateLinePoint(from, b2Vec2(0.0f, 6000.0f));
  const std::vector<engine::Node*> low = layer->getLineNode()->getChildren();
  ASSERT_LT(low.size(), high.size());
  for (size_t k = 0; k < low.size(); ++k) {
    EXPECT_EQ(low[k], high[k]) << "dot " << k << " should be reused";
    EXPECT_EQ(low[k]->getChildByName("PartOver"), nullptr);
  }

  // With a stop speed below zero the line goes on past the top of the arc.
  layer->setLineEndSpeed(-20.0f);
  layer->simulateLinePoint(from, b2Vec2(0.0f, 6000.0f));
  EXPECT_GT(layer->getLineNode()->getChildren().size(), low.size());
}

TEST_F(GameplayTest, BallLeavesTheHandAfterTheDelayAndStartsTheCountdownOnce) {
  startGame();
  BSKUnit* ball = holdAt({205, 305});
  ASSERT_NE(dynamic_cast<BSKBall*>(ball), nullptr);
  EXPECT_EQ(layer->getTimeState(), -1);
  touch(Phase::Began, {300, 600});
  EXPECT_TRUE(layer->getIsAiming());
  EXPECT_FALSE(layer->getLineNode()->getChildren().empty());
  touch(Phase::Ended, {300, 600});
  EXPECT_TRUE(layer->getIsThrowing());
  EXPECT_TRUE(layer->getLineNode()->getChildren().empty());
  EXPECT_EQ(layer->getTimeState(), 0);
  EXPECT_EQ(layer->getTimeCount(), 60);

  const b2Vec2 held = ball->getMainPhy()->GetPosition();
  ticks(24);  // 0.40 s: still in the hand
  EXPECT_FALSE(ball->getMainPhy()->IsEnabled());
  EXPECT_EQ(ball->getMainPhy()->GetPosition(), held);
  ticks(3);
  EXPECT_TRUE(ball->getMainPhy()->IsEnabled());
  EXPECT_TRUE(ball->isVisible());

  // A touch while the ball flies does nothing, even when lifted after the next ball came.
  touch(Phase::Began, {300, 600});
  EXPECT_FALSE(layer->getIsAiming());
  ASSERT_GT(runUntilNextPiece(ball), 0);
  BSKUnit* next = layer->getThrowUnit();
  touch(Phase::Ended, {300, 600});
  EXPECT_FALSE(layer->getIsThrowing());
  EXPECT_FALSE(next->getMainPhy()->IsEnabled());

  // The second throw does not restart the countdown.
  ticks(70);
  const int left = layer->getTimeCount();
  EXPECT_LT(left, 60);
  drag({300, 600}, {300, 600});
  EXPECT_EQ(layer->getTimeCount(), left);
}

TEST_F(GameplayTest, BasketInHandIsThrownTheMomentTheFingerLifts) {
  startGame(false);  // no basket hung: the first piece is a basket
  BSKUnit* basket = layer->getThrowUnit();
  ASSERT_NE(dynamic_cast<BSKBasket*>(basket), nullptr);
  EXPECT_TRUE(basket->isVisible());
  EXPECT_TRUE(basket->getMainPhy()->IsFixedRotation());
  drag({300, 400}, {400, 700});
  EXPECT_TRUE(basket->getMainPhy()->IsEnabled());
  EXPECT_TRUE(basket->getMainPhy()->IsAwake());
}

// --- contact rules, with the ball placed and set moving by hand ---

TEST_F(GameplayTest, BallDroppedThroughEachBasketScores) {
  for (int i = 0; i < 3; ++i) {
    startGame();
    BSKUnit* ball = layer->getThrowUnit();
    launch(basketCentre(i) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
    ticks(20);
    // A clean basket at level 0: the panel goes to level 1, 3 points and a 3 s bonus.
    EXPECT_EQ(layer->getScore(), 3) << "basket " << i;
    EXPECT_EQ(layer->getTimeCount(), 63) << "basket " << i;
    auto* scoreLabel = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Score"));
    ASSERT_NE(scoreLabel, nullptr);
    EXPECT_EQ(scoreLabel->getString(), "3");
    ASSERT_GT(runUntilNextPiece(ball), 0) << "basket " << i;
    EXPECT_EQ(layer->getPanel(i)->getLevel(), 1) << "a throw with a goal keeps the level; basket " << i;
  }
}

TEST_F(GameplayTest, GoalValueDependsOnPanelLevelAndRimTouch) {
  struct Case {
    int startLevel;
    bool rimFirst;
    int points;
    int level;
    int time;
  };
  const std::vector<Case> cases = {
      {2, false, 5, 3, 65},  // clean at level 2: level 3, 5 s, 5 points
      {2, true, 1, 0, 60},   // the rim clears the level first: 1 point, no bonus
      {0, false, 3, 1, 63},
  };
  for (const Case& c : cases) {
    startGame();
    BSKPanel* panel = layer->getPanel(0);
    for (int l = 0; l < c.startLevel; ++l) panel->plusLevel();
    BSKBasket* basket = panel->getLinkBasket();
    if (c.rimFirst) {
      basket->setIsTouchedBall(true);
      panel->clearLevel();
    }
    BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
    engine::RefPtr<BSKBall> kept(ball);
    launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
    ticks(20);
    EXPECT_EQ(ball->getCombo(), 1);
    EXPECT_EQ(layer->getScore(), c.points) << "start level " << c.startLevel << " rim " << c.rimFirst;
    EXPECT_EQ(panel->getLevel(), c.level);
    EXPECT_EQ(layer->getTimeCount(), c.time);
    runUntilNextPiece(ball);
  }
}

TEST_F(GameplayTest, BallThroughABasketFromBelowScoresNothing) {
  startGame();
  BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
  engine::RefPtr<BSKBall> kept(ball);
  launch(basketCentre(0) + engine::Vec2(0, -60), b2Vec2(0.0f, 25.0f));
  ticks(30);
  EXPECT_EQ(ball->getCombo(), 0);
  EXPECT_FALSE(ball->getisInBasket());
  EXPECT_EQ(layer->getScore(), 0);
}

TEST_F(GameplayTest, RimTouchCostsOneHitPointOncePerThrow) {
  startGame();
  BSKBasket* basket = layer->getPanel(1)->getLinkBasket();
  BSKUnit* ball = layer->getThrowUnit();
  // Onto the left rim (36 points left of the centre), falling.
  launch(basketCentre(1) + engine::Vec2(-36, 60), b2Vec2(0.0f, -5.0f));
  ASSERT_GT(runUntilNextPiece(ball), 0);
  EXPECT_EQ(basket->getHP(), 2);
  // The basket stays and is ready for a bonus again.
  EXPECT_EQ(layer->getPanel(1)->getLinkBasket(), basket);
  EXPECT_FALSE(basket->getIsTouchedBall());
}

TEST_F(GameplayTest, SpentBasketBlinksAndGoesAtTheNextThrow) {
  startGame();
  BSKBasket* basket = layer->getPanel(1)->getLinkBasket();
  engine::RefPtr<BSKBasket> kept(basket);
  basket->setHP(1);
  BSKUnit* ball = layer->getThrowUnit();
  launch(basketCentre(1) + engine::Vec2(-36, 60), b2Vec2(0.0f, -5.0f));
  ticks(20);
  EXPECT_EQ(basket->getHP(), 0);
  EXPECT_GT(basket->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(layer->getPanel(1)->getLinkBasket(), basket);
  ASSERT_GT(runUntilNextPiece(ball), 0);
  EXPECT_EQ(layer->getPanel(1)->getLinkBasket(), nullptr);
  EXPECT_TRUE(basket->getPhyList().empty());
}

TEST_F(GameplayTest, GroundBounceEndsTheThrowUnlessHard) {
  struct Case {
    float speed;      // m/s downwards, from 10 m
    bool overGround;  // bounced at 40 m/s or more
  };
  for (const Case& c : {Case{5.0f, false}, Case{80.0f, true}}) {
    startGame();
    BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
    engine::RefPtr<BSKBall> kept(ball);
    launch({100, 320}, b2Vec2(0.0f, -c.speed));
    const int frames = runUntilNextPiece(ball);
    EXPECT_EQ(ball->getIsOverGround(), c.overGround) << "speed " << c.speed;
    EXPECT_GT(frames, 30) << "the next piece comes 0.5 s after the ending bounce";
  }
}

TEST_F(GameplayTest, ThrowEndingAtRestOnTheGroundScoresItsComboOnce) {
  startGame();
  BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
  engine::RefPtr<BSKBall> kept(ball);
  // Through basket 0, then down to the ground, where it is still lying when the next piece comes.
  launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
  ticks(15);
  ASSERT_EQ(ball->getCombo(), 1);
  ball->setIsOverTop(true);  // makes the combo worth 3 x 3 - 3 = 6 extra points
  ASSERT_GT(runUntilNextPiece(ball), 0);
  EXPECT_TRUE(ball->getPhyList().empty());
  EXPECT_EQ(layer->getScore(), 3 + 6);
  ticks(5);
  EXPECT_EQ(layer->getScore(), 3 + 6);
  EXPECT_TRUE(asserts.empty());
}

TEST_F(GameplayTest, PieceOutAtASideEndsItsThrowAtOnce) {
  struct Case {
    bool basket;
    engine::Vec2 at;  // points
  };
  for (const Case& c : {Case{false, {801, 400}}, Case{false, {-51, 400}}, Case{true, {801, 400}}}) {
    startGame(!c.basket);
    BSKUnit* piece = layer->getThrowUnit();
    ASSERT_EQ(dynamic_cast<BSKBasket*>(piece) != nullptr, c.basket);
    launch(c.at, b2Vec2(0.0f, 0.0f));
    EXPECT_LE(runUntilNextPiece(piece), 2) << "at " << c.at.x;
    EXPECT_EQ(layer->getScore(), 0);
  }
}

TEST_F(GameplayTest, OverTheTopIsMarkedOnceAndNotAtTheLimit) {
  startGame();
  BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
  launch({300, 1384}, b2Vec2(0.0f, 0.0f));  // exactly at the top limit
  b2Body* body = ball->getMainPhy();
  body->SetGravityScale(0.0f);
  ticks(1);
  EXPECT_FALSE(ball->getIsOverTop());
  body->SetTransform(GameTool::pix2phy(300, 1400), 0.0f);
  ticks(3);
  EXPECT_TRUE(ball->getIsOverTop());
  engine::Node* sprite = ball->getChildByName("Ball");
  ASSERT_NE(sprite, nullptr);
  const size_t tails = sprite->getChildrenCount();
  EXPECT_EQ(tails, 1u);
  engine::Node* sign = ball->getChildByName("SoundNode");
  ASSERT_NE(sign, nullptr);
  const auto overTopSound = static_cast<unsigned>(sign->getTag());
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectLooping(overTopSound));
  ticks(10);
  EXPECT_EQ(sprite->getChildrenCount(), tails);

  // The end of the throw stops the looping sound with it.
  body->SetTransform(GameTool::pix2phy(900, 1400), 0.0f);
  ASSERT_GT(runUntilNextPiece(ball), 0);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(overTopSound));
}

TEST_F(GameplayTest, WaitingSoundLoopsUntilTheTouchBegins) {
  startGame();
  engine::Node* player = nullptr;
  for (engine::Node* child : layer->getChildren()) {
    if (child->getChildByName("SoundNode") && child != layer->getThrowUnit()) player = child;
  }
  ASSERT_NE(player, nullptr) << "the player figure carries the waiting sound";
  const auto waiting = static_cast<unsigned>(player->getChildByName("SoundNode")->getTag());
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectLooping(waiting));
  touch(Phase::Began, {300, 600});
  EXPECT_EQ(player->getChildByName("SoundNode"), nullptr);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(waiting));
}

TEST_F(GameplayTest, ANewSceneStopsTheLoopingSoundsOfTheLastOne) {
  // Every loop of a game belongs to a node; none outlives the scene it sounded in.
  startGame();
  engine::Node* waiting = engine::Node::create();
  layer->addChild(waiting);
  layer->putSoundSign(waiting, "wait");
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  std::vector<unsigned> loops;
  std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
    if (node->getName() == "SoundNode") loops.push_back(static_cast<unsigned>(node->getTag()));
    for (engine::Node* child : node->getChildren()) collect(child);
  };
  collect(scene);
  ASSERT_GE(loops.size(), 2u) << "the waiting figure's loop and the one added here";
  for (unsigned id : loops) ASSERT_TRUE(audio->isEffectLooping(id));
  director->replaceScene(BSKGameScene::createScene(false));
  director->tick();
  for (unsigned id : loops) EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
}

TEST_F(GameplayTest, ThrownBasketHangsOnAFreePanel) {
  startGame(false);
  auto* basket = dynamic_cast<BSKBasket*>(layer->getThrowUnit());
  ASSERT_NE(basket, nullptr);
  // Falling through panel 1 within its width.
  launch({600, 840}, b2Vec2(0.0f, -6.0f));
  for (int frame = 0; frame < 60 && !layer->getPanel(1)->getLinkBasket(); ++frame) ticks(1);
  ASSERT_EQ(layer->getPanel(1)->getLinkBasket(), basket);
  EXPECT_EQ(basket->getLinkPanel(), layer->getPanel(1));
  EXPECT_TRUE(basket->getMainPhy()->GetFixtureList()->IsSensor());
  EXPECT_EQ(basket->getPhyList().size(), 15u);
  ASSERT_GT(runUntilNextPiece(nullptr), 0);
  EXPECT_EQ(layer->getBasketNum(), 1);
  EXPECT_EQ(layer->getPanel(1)->getLinkBasket(), basket);
}

TEST_F(GameplayTest, ThrownBasketIsNotHungWhenRisingOrOutsideOrOnATakenPanel) {
  struct Case {
    engine::Vec2 at;
    float vy;
    bool freePanel;
    int frames;  // until the basket has left the panel
  };
  const std::vector<Case> cases = {
      {{600, 700}, 40.0f, true, 8},    // rising through the panel
      {{510, 840}, -6.0f, true, 40},   // overlapping the panel, centre beside it
      {{600, 840}, -6.0f, false, 40},  // the panel already holds a basket
  };
  for (const Case& c : cases) {
    startGame(false);
    if (!c.freePanel) {
      BSKBasket* held = BSKBasket::create();
      layer->addChild(held, 25);
      const b2Vec2 p = layer->getPanel(1)->getMainPhy()->GetPosition();
      held->createPhyLink(layer->getPhyWorld(), layer->getPanel(1)->getHangPoint(p.x));
      layer->getPanel(1)->setLinkBasket(held, p.x);
    }
    BSKBasket* held = layer->getPanel(1)->getLinkBasket();
    launch(c.at, b2Vec2(0.0f, c.vy));
    ticks(c.frames);
    EXPECT_EQ(layer->getPanel(1)->getLinkBasket(), held) << "at " << c.at.x << "," << c.at.y;
    runUntilNextPiece(nullptr);
  }
}

// --- scripted throws: a drag from the piece in hand, judged by the outcome ---

namespace {

struct DragOutcome {
  int combo = 0;
  int score = 0;
  int levels[3] = {0, 0, 0};
  int hp[3] = {0, 0, 0};
  b2Vec2 lastBallPosition{0.0f, 0.0f};
  bool nextPiece = false;
};

struct DragCase {
  const char* name;
  engine::Vec2 drag;  // from the ball, points
  int combo;
  int score;
  int levels[3];
  int hp[3];
  int side;  // -1 lost at the left, 1 at the right, 0 not at a side
};

}  // namespace

class ScriptedThrowTest : public GameplayTest {
 protected:
  // Plays one ball throw in a new scene: the ball at (205, 305), the finger dragged by `offset`.
  DragOutcome play(const engine::Vec2& offset) {
    freshLayer();
    startGame();
    const engine::Vec2 hand(205, 305);
    auto* ball = dynamic_cast<BSKBall*>(holdAt(hand));
    EXPECT_NE(ball, nullptr);
    engine::RefPtr<BSKBall> kept(ball);
    drag(hand, hand + offset);
    DragOutcome out;
    for (int frame = 0; frame < 900 && !out.nextPiece; ++frame) {
      if (ball->getMainPhy()) out.lastBallPosition = ball->getMainPhy()->GetPosition();
      ticks(1);
      out.nextPiece = layer->getThrowUnit() && layer->getThrowUnit() != ball && !layer->getIsThrowing();
    }
    out.combo = ball->getCombo();
    out.score = layer->getScore();
    for (int i = 0; i < 3; ++i) {
      out.levels[i] = layer->getPanel(i)->getLevel();
      BSKBasket* basket = layer->getPanel(i)->getLinkBasket();
      out.hp[i] = basket ? basket->getHP() : 0;
    }
    return out;
  }
};

TEST_F(ScriptedThrowTest, DragsEndAsAPlayerWouldExpect) {
  const std::vector<DragCase> cases = {
      {"clean through the lowest basket", {300, 75}, 1, 3, {1, 0, 0}, {3, 3, 3}, 0},
      {"down through all three baskets", {250, 400}, 3, 27, {1, 1, 1}, {3, 3, 3}, 0},
      {"off the lowest rim", {150, 450}, 0, 0, {0, 0, 0}, {2, 3, 3}, 0},
      {"lost at the left", {-200, -250}, 0, 0, {0, 0, 0}, {3, 3, 3}, -1},
      {"rolled out at the right", {50, -225}, 0, 0, {0, 0, 0}, {3, 3, 3}, 1},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DragOutcome out = play(c.drag);
    ASSERT_TRUE(out.nextPiece);
    EXPECT_EQ(out.combo, c.combo);
    EXPECT_EQ(out.score, c.score);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(out.levels[i], c.levels[i]) << "panel " << i;
      EXPECT_EQ(out.hp[i], c.hp[i]) << "basket " << i;
    }
    const float x = out.lastBallPosition.x;
    EXPECT_EQ(c.side, x > 800.0f / 32.0f ? 1 : (x < -50.0f / 32.0f ? -1 : 0)) << "last x " << x;
  }
}

TEST_F(ScriptedThrowTest, SameDragGivesTheSameOutcome) {
  const DragOutcome first = play({250, 400});
  const DragOutcome second = play({250, 400});
  EXPECT_EQ(first.score, second.score);
  EXPECT_EQ(first.lastBallPosition.x, second.lastBallPosition.x);
  EXPECT_EQ(first.lastBallPosition.y, second.lastBallPosition.y);
}

TEST_F(ScriptedThrowTest, BasketDraggedOntoEachFreePanelHangsThere) {
  const std::vector<std::pair<engine::Vec2, int>> cases = {{{200, 500}, 0}, {{250, 450}, 1}, {{250, 650}, 2}};
  for (const auto& [offset, panel] : cases) {
    SCOPED_TRACE(panel);
    freshLayer();
    startGame(false);
    const engine::Vec2 hand(255, 150);
    auto* basket = dynamic_cast<BSKBasket*>(holdAt(hand));
    ASSERT_NE(basket, nullptr);
    drag(hand, hand + offset);
    ASSERT_GT(runUntilNextPiece(basket), 0);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(layer->getPanel(i)->getLinkBasket() == basket, i == panel) << "panel " << i;
    EXPECT_EQ(basket->getLinkPanel(), layer->getPanel(panel));
    EXPECT_EQ(layer->getBasketNum(), 1);
  }
}

TEST_F(GameplayTest, BallFliesThroughABackboardUntouched) {
  startGame();
  BSKUnit* ball = layer->getThrowUnit();
  // Level with panel 1's centre, above its basket, moving right with no gravity.
  launch({450, 790}, b2Vec2(20.0f, 0.0f));
  ball->getMainPhy()->SetGravityScale(0.0f);
  ticks(25);
  const b2Vec2 v = ball->getMainPhy()->GetLinearVelocity();
  EXPECT_GT(ball->getMainPhy()->GetPosition().x, 700.0f / 32.0f) << "past the panel";
  EXPECT_FLOAT_EQ(v.x, 20.0f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_EQ(layer->getScore(), 0);
}

// --- keys ---

TEST_F(GameplayTest, F1ShowsAndHidesThePhysicsOverlay) {
  startGame();
  auto press = [this](engine::KeyCode key) {
    engine::EventKeyboard released(key, false);
    director->getEventDispatcher()->dispatchEvent(&released);
  };
  EXPECT_EQ(layer->getPhysicsOverlay(), nullptr);
  press(engine::KeyCode::F1);
  BSKPhysicsOverlay* overlay = layer->getPhysicsOverlay();
  ASSERT_NE(overlay, nullptr);
  ticks(1);
  // Everything from the ground's left end to the top panel's sensor (sagging a little under
  // its basket) is outlined.
  const engine::Rect drawn = overlay->getShapesBounds();
  EXPECT_LE(drawn.getMinX(), 1.0f);
  EXPECT_GE(drawn.getMaxY(), 963.0f + 30.0f - 6.0f);
  press(engine::KeyCode::F1);
  ticks(1);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_EQ(overlay->getShapesBounds().size.width, 0.0f);
}

TEST_F(GameplayTest, BackKeyPausesTheGameUnderThePauseScreen) {
  startGame();
  const size_t before = scene->getChildrenCount();
  engine::EventKeyboard released(engine::KeyCode::Back, false);
  director->getEventDispatcher()->dispatchEvent(&released);
  ticks(1);
  EXPECT_EQ(scene->getChildrenCount(), before + 1);
  EXPECT_FALSE(layer->getChildByName("GameHighUI")->isVisible());
  // Paused: the physics does not move the piece in hand's world.
  launch({300, 800}, b2Vec2(0.0f, 0.0f));
  const b2Vec2 at = layer->getThrowUnit()->getMainPhy()->GetPosition();
  ticks(10);
  EXPECT_EQ(layer->getThrowUnit()->getMainPhy()->GetPosition(), at);
}

TEST_F(GameplayTest, PieceComingToRestAnywhereEndsItsThrow) {
  for (bool basket : {false, true}) {
    startGame(!basket);
    BSKUnit* piece = layer->getThrowUnit();
    ASSERT_EQ(dynamic_cast<BSKBasket*>(piece) != nullptr, basket);
    drag({300, 600}, {300, 600});
    ticks(30);  // released
    // Held still in mid-air, as if lodged: after half a second at rest the throw ends.
    holdAt({150, 500});
    for (b2Body* body : piece->getPhyList()) {
      body->SetGravityScale(0.0f);
      body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      body->SetAngularVelocity(0.0f);
    }
    EXPECT_GT(runUntilNextPiece(piece, 240), 0) << (basket ? "basket" : "ball");
  }
}

// --- countdown ---

TEST_F(GameplayTest, TimeLabelsAndTheirWarningFont) {
  startGame();
  auto* minutes = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Time0"));
  auto* seconds = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Time1"));
  ASSERT_NE(minutes, nullptr);
  ASSERT_NE(seconds, nullptr);
  struct Case {
    int change;
    const char* minutes;
    const char* seconds;
    const char* font;
  };
  // From 60 s: up to 75, 600, then down across the 10 s line and back up over it.
  const std::vector<Case> cases = {
      {15, "01", "15", "res/font/timetext.fnt"},   {525, "10", "00", "res/font/timetext.fnt"},
      {-589, "00", "11", "res/font/timetext.fnt"}, {-1, "00", "10", "res/font/timetext2.fnt"},
      {3, "00", "13", "res/font/timetext.fnt"},
  };
  for (const Case& c : cases) {
    layer->timeChange(c.change);
    EXPECT_EQ(minutes->getString(), c.minutes) << "after " << c.change;
    EXPECT_EQ(seconds->getString(), c.seconds) << "after " << c.change;
    EXPECT_EQ(minutes->getFntFile(), c.font) << "after " << c.change;
    EXPECT_EQ(seconds->getFntFile(), c.font) << "after " << c.change;
  }
}

TEST_F(GameplayTest, TimeRunningOutWithABallInHandMakesItTheFinalShot) {
  startGame();
  layer->timeChange(-59);  // 1 s left, countdown running
  EXPECT_EQ(layer->getTimeState(), 0);
  ticks(60);
  EXPECT_EQ(layer->getTimeCount(), 0);
  EXPECT_EQ(layer->getTimeState(), 0) << "00:00 shows for one full tick";
  ticks(60);
  EXPECT_EQ(layer->getTimeState(), 2);
  // A clean basket on the final shot adds seconds and the game goes on.
  BSKUnit* ball = layer->getThrowUnit();
  launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
  ticks(20);
  EXPECT_EQ(layer->getTimeCount(), 3);
  EXPECT_EQ(layer->getTimeState(), 0);
  ASSERT_GT(runUntilNextPiece(ball), 0);
}

namespace {

// True when `body` has a touching contact with a body whose sprite is named `name`.
bool touches(b2Body* body, const std::string& name) {
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    engine::Sprite* other = BSKUnit::getBodySprite(edge->other);
    if (edge->contact->IsTouching() && other && other->getName() == name) return true;
  }
  return false;
}

}  // namespace

// The contact rules read their thresholds inclusively: a ball leaving the ground at exactly
// 40 m/s flies on, and a ball level with a basket's centre counts as above it on entry and
// below it on exit. Each case moves the ball between two steps, so the contact hooks of the
// next step see exactly the position and velocity set here.
TEST_F(GameplayTest, ContactRulesHoldAtTheirBoundaries) {
  for (const float speed : {40.0f, 39.9f}) {
    SCOPED_TRACE(speed);
    startGame();
    auto* ball = static_cast<BSKBall*>(layer->getThrowUnit());
    engine::RefPtr<BSKBall> kept(ball);
    launch({100, 110}, b2Vec2(0.0f, 0.0f));
    for (int frame = 0; frame < 60 && !touches(ball->getMainPhy(), "Ground"); ++frame) ticks(1);
    ASSERT_TRUE(touches(ball->getMainPhy(), "Ground"));
    ball->getMainPhy()->SetTransform(GameTool::pix2phy(100, 400), 0.0f);
    ball->getMainPhy()->SetLinearVelocity(b2Vec2(0.0f, speed));
    // Effects are numbered in order: the probes on each side count what the step started.
    engine::AudioEngine::getInstance()->stopAllEffects();
    const unsigned before = GameTool::checkToPlaySound("button", false);
    ticks(1);
    const unsigned after = GameTool::checkToPlaySound("button", false);
    EXPECT_EQ(after - before, 2u) << "leaving the ground plays its bounce sound either way";
    EXPECT_EQ(ball->getIsOverGround(), speed >= 40.0f);
    EXPECT_EQ(layer->getActionByTag(1001) != nullptr, speed < 40.0f) << "a low bounce closes the throw";
    runUntilNextPiece(ball);
  }

  startGame();
  auto* ball = static_cast<BSKBall*>(layer->getThrowUnit());
  engine::RefPtr<BSKBall> kept(ball);
  const int scoreBefore = layer->getScore();
  const b2Vec2 centre = layer->getPanel(1)->getLinkBasket()->getMainPhy()->GetPosition();
  launch(GameTool::phy2pix(centre), b2Vec2(0.0f, -1.0f));
  ball->getMainPhy()->SetGravityScale(0.0f);
  ticks(1);
  ASSERT_TRUE(ball->getisInBasket()) << "entered level with the basket's centre";
  const b2Vec2 now =
      layer->getPanel(1)->getLinkBasket()->getMainPhy()->GetPosition();  // it sways on its panel
  ball->getMainPhy()->SetTransform(b2Vec2(now.x + 20.0f, now.y), 0.0f);
  ticks(1);
  EXPECT_FALSE(ball->getisInBasket());
  EXPECT_EQ(ball->getCombo(), 1) << "left level with the centre, falling: scored";
  EXPECT_GT(layer->getScore(), scoreBefore);
}

// The player figure shows each phase of a throw: for a ball hand-out 0, aim 1, throw 2; for a
// basket hand-out and aim 3, throw 4. Before each press the figure is put on another movement,
// so a phase that plays nothing shows.
TEST_F(GameplayTest, PlayerFigureActsEachPhaseOfAThrow) {
  struct Case {
    bool basket;
    int handOut, aim, thrown;
  };
  for (const Case c : {Case{false, 0, 1, 2}, Case{true, 3, 3, 4}}) {
    SCOPED_TRACE(c.basket ? "basket" : "ball");
    startGame(!c.basket);  // three baskets hung always hand out a ball; none, a basket
    engine::Armature* figure = nullptr;
    for (engine::Node* child : layer->getChildren()) {
      auto* armature = dynamic_cast<engine::Armature*>(child);
      if (armature && armature->getArmatureData() &&
          armature->getArmatureData()->name.rfind("player", 0) == 0)
        figure = armature;
    }
    ASSERT_NE(figure, nullptr);
    const auto movement = [figure] { return figure->getAnimation()->getCurrentMovementIndex(); };
    ASSERT_EQ(dynamic_cast<BSKBasket*>(layer->getThrowUnit()) != nullptr, c.basket);
    EXPECT_EQ(movement(), c.handOut);
    const engine::Vec2 at = GameTool::phy2pix(layer->getThrowUnit()->getMainPhy()->GetPosition());
    const auto playOtherThan = [figure](int index) {
      figure->getAnimation()->playWithIndex(index == 0 ? 1 : 0);
    };
    playOtherThan(c.aim);
    touch(Phase::Began, at);
    EXPECT_EQ(movement(), c.aim);
    playOtherThan(c.thrown);
    touch(Phase::Ended, at + engine::Vec2(100, 200));
    EXPECT_EQ(movement(), c.thrown);
    runUntilNextPiece(nullptr);
  }
}
