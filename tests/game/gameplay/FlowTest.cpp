// Between the throws: which piece is handed out and where, the wind and its arrow, a new game's
// reset, the single pending next throw, the tutorials, the looping sounds and the clouds.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "GameplayFixture.h"
#include "SaveBounds.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"

namespace {

// Runs whole stretches of play on the inherited layer and reads the outcome back from its getters,
// its node tree, the save slots and the audio engine. Hand-outs are random, so a test checks
// shares and ranges over many throws, tries seeds, or forces the piece: three hung baskets make a
// ball certain, none a basket. Slots 6 and 7 decide whether a tutorial shows, so they are zeroed
// before the game starts. A change that waits for a frame is visible only after ticks, and sixty
// of those make a second.
class FlowTest : public GameplayTest {
 protected:
  // Runs the next-throw step now and returns the piece it handed out.
  BSKUnit* handOut() {
    // Even a delay of 0 leaves the step to a later frame, so the tick has to come before the piece
    // is read. Do not call this while another next throw is pending: the new request would be
    // dropped.
    layer->nextThrow(0.0f);
    ticks(1);
    return layer->getThrowUnit();
  }

  // The wind arrow on the layer, or null.
  engine::Sprite* windArrow() const {
    // The layer's pointer alone is not proof that an arrow shows; one that no longer hangs on the
    // layer counts as no arrow.
    engine::Sprite* arrow = layer->getWindArrow();
    return arrow && arrow->getParent() == layer ? arrow : nullptr;
  }

  // Whether the banner in the middle of the screen announces the final shot.
  bool showsFinalShotBanner() const {
    engine::Node* note = layer->getChildByName("CenterNote");
    // The note is looked at only once it has a child, because its first child is the picture
    // compared below.
    if (!note || note->getChildren().empty()) return false;
    auto* picture = dynamic_cast<engine::Sprite*>(note->getChildren()[0]);
    engine::SpriteFrame* wanted =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("notefinalshoot.png");
    // A missing frame in the cache gives false here, so a test expecting the banner fails instead
    // of crashing.
    return picture && wanted && picture->isFrameDisplayed(wanted);
  }

  // The sprite drawn for the panel's body, which is where the "BasketLine" mark is hung.
  engine::Node* panelSprite(int i) const { return BSKUnit::getBodySprite(layer->getPanel(i)->getMainPhy()); }

  // Nodes named `name` anywhere under `root`.
  static std::vector<engine::Node*> findAll(engine::Node* root, const std::string& name) {
    // Depth first, with a match listed before what lies beneath it. The root itself is not tested,
    // and the search goes on below a match, so nested duplicates are counted too.
    std::vector<engine::Node*> found;
    for (engine::Node* child : root->getChildren()) {
      if (child->getName() == name) found.push_back(child);
      for (engine::Node* deeper : findAll(child, name)) found.push_back(deeper);
    }
    return found;
  }
};

// Takes 200 hand-outs for each number of hung baskets and checks piece, place, panel marks and
// wind on every one. The wind is tallied over all 4 x 200 = 800 throws, which is the divisor at
// the end.
TEST_F(FlowTest, PieceHandedOutFollowsTheBasketsHungAndTheWindBlowsFourTimesInTen) {
  struct Case {
    int baskets;
    double minBallShare, maxBallShare;
  };
  // With no basket hung a ball never comes, with three it always does. In between, 0.8 to 0.97
  // allows 160 to 194 balls in 200.
  const std::vector<Case> cases = {{0, 0.0, 0.0}, {1, 0.8, 0.97}, {2, 0.8, 0.97}, {3, 1.0, 1.0}};
  std::map<float, int> winds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baskets);
    startGame();
    // Empties the panels from the right number upwards: for 1 basket, panels 1 and 2 are cleared
    // and panel 0 keeps its own.
    for (int i = c.baskets; i < 3; ++i) layer->getPanel(i)->clearLinkBasket();
    const int trials = 200;
    int balls = 0;
    for (int t = 0; t < trials; ++t) {
      BSKUnit* piece = handOut();
      const engine::Vec2 at = GameTool::phy2pix(piece->getMainPhy()->GetPosition());
      const bool ball = dynamic_cast<BSKBall*>(piece) != nullptr;
      balls += ball;
      // The figure stands at x in [100, 350): a ball is 5 right and 235 up of it, a basket 50 and 80.
      const engine::Vec2 offset = ball ? engine::Vec2(5, 235) : engine::Vec2(50, 80);
      // Taking the offset away gives the figure's own x, so one range serves both pieces. A ball
      // handed out at x 105 means a figure at 100.
      EXPECT_GE(at.x - offset.x, 100.0f - 0.01f);
      EXPECT_LT(at.x - offset.x, 350.0f + 0.01f);
      EXPECT_NEAR(at.y, 70.0f + offset.y, 0.01f);
      for (int i = 0; i < 3; ++i) {
        const bool marked = panelSprite(i)->getChildByName("BasketLine") != nullptr;
        // The mark shows where a basket could go: only with a basket in hand, and only on panels
        // that have none. With a ball in hand no panel may keep one from an earlier throw.
        EXPECT_EQ(marked, !ball && !layer->getPanel(i)->getLinkBasket()) << "panel " << i;
      }
      // Using the float as a key works because the power takes exact values; any fourth value
      // would add an entry and fail the size check below.
      ++winds[layer->getWindPower()];
      engine::Sprite* arrow = windArrow();
      ASSERT_EQ(arrow != nullptr, layer->getWindPower() != 0.0f);
      if (arrow) {
        // The picture is mirrored for wind of positive power and drawn as it is for negative
        // power.
        EXPECT_EQ(arrow->getScaleX(), layer->getWindPower() > 0.0f ? -1.0f : 1.0f);
      }
    }
    EXPECT_GE(balls, c.minBallShare * trials);
    EXPECT_LE(balls, c.maxBallShare * trials);
    // Two hundred hand-outs must not hang or drop a basket, or the shares above would mix
    // different cases.
    EXPECT_EQ(layer->getBasketNum(), c.baskets);
  }
  EXPECT_EQ(winds.size(), 3u);
  // Of 800 throws about 480 are calm, give or take 48, and about 160 blow each way, give or take
  // 40. The margins leave room for chance.
  EXPECT_NEAR(winds[0.0f] / 800.0, 0.6, 0.06);
  EXPECT_NEAR(winds[70.0f] / 800.0, 0.2, 0.05);
  EXPECT_NEAR(winds[-70.0f] / 800.0, 0.2, 0.05);
}

// Sets the wind directly, without starting a game, so no random hand-out can change the arrow
// between the steps.
TEST_F(FlowTest, WindArrowShowsItsWayAndGoesInCalmAir) {
  layer->setWindArrow(70.0f);
  engine::Sprite* arrow = windArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getScaleX(), -1.0f);
  EXPECT_EQ(arrow->getAnchorPoint(), engine::Vec2(0.78f, 0.5f));
  ASSERT_EQ(arrow->getChildrenCount(), 3u);
  // Each of the three triangles runs exactly one action; a second one would mean the animation was
  // started twice.
  for (engine::Node* triangle : arrow->getChildren()) EXPECT_EQ(triangle->getNumberOfRunningActions(), 1u);
  layer->setWindArrow(-70.0f);
  ASSERT_NE(windArrow(), nullptr);
  EXPECT_EQ(windArrow()->getScaleX(), 1.0f);
  layer->setWindArrow(0.0f);
  // Zero power takes the arrow off the layer rather than leaving a neutral one.
  EXPECT_EQ(windArrow(), nullptr);
  EXPECT_EQ(layer->getWindPower(), 0.0f);
}

// Spoils everything a game can change (health, touch flag, panel level, score, clock), then starts
// again and expects none of it to carry over.
TEST_F(FlowTest, NewGameHangsThreeFreshBasketsAndWaitsForTheFirstRelease) {
  startGame();
  std::set<BSKBasket*> old;
  for (int i = 0; i < 3; ++i) old.insert(layer->getPanel(i)->getLinkBasket());
  // These references keep the old baskets alive past the restart. Without them a new basket could
  // get a freed one's address and look like an old one, and the body check further down would read
  // freed memory.
  std::vector<engine::RefPtr<BSKBasket>> kept(old.begin(), old.end());
  layer->getPanel(0)->getLinkBasket()->setHP(0);
  layer->getPanel(1)->getLinkBasket()->setIsTouchedBall(true);
  layer->getPanel(2)->plusLevel();
  layer->scoreChange(12);
  layer->timeChange(0);  // the countdown runs
  ticks(130);
  // 130 frames are a little over two seconds, so the count has gone from 60 to 58.
  ASSERT_EQ(layer->getTimeCount(), 58);

  // The layer's own method is called, not the fixture's wrapper. The wrapper unschedules the
  // countdown first, which would hide a restart that leaves it running.
  layer->startGame();
  for (int i = 0; i < 3; ++i) {
    BSKBasket* basket = layer->getPanel(i)->getLinkBasket();
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(old.count(basket), 0u) << "panel " << i;
    EXPECT_EQ(basket->getHP(), 3);
    EXPECT_FALSE(basket->getIsTouchedBall());
    EXPECT_EQ(layer->getPanel(i)->getLevel(), 0);
  }
  // The replaced baskets must have given up their physics bodies, or unseen ones would stay in the
  // world for balls to hit.
  for (BSKBasket* basket : old) EXPECT_TRUE(basket->getPhyList().empty());
  EXPECT_EQ(layer->getScore(), 0);
  EXPECT_EQ(layer->getTimeState(), -1);
  // The same 130 frames that cost two seconds before the restart must now cost none.
  ticks(130);
  EXPECT_EQ(layer->getTimeCount(), 60) << "no tick before the first release";
}

// Asks for a throw in 2 s and then for one at once. The first request stands and the second is
// lost, so exactly one new piece appears.
TEST_F(FlowTest, OnlyOneNextThrowIsEverPendingAndAShorterOneDoesNotOvertake) {
  startGame();
  BSKUnit* first = layer->getThrowUnit();
  layer->nextThrow(2.0f);
  layer->nextThrow(0.0f);
  std::vector<BSKUnit*> handedOut;
  BSKUnit* last = first;
  // Four seconds, twice the pending delay, so a second hand-out would have time to show up.
  for (int frame = 0; frame < 240; ++frame) {
    ticks(1);
    if (layer->getThrowUnit() != last) handedOut.push_back(last = layer->getThrowUnit());
    // About one second in: a 0 s request would have run by now, while the 2 s one is still
    // waiting.
    if (frame == 60) {
      EXPECT_EQ(layer->getThrowUnit(), first) << "the 0 s call was dropped";
    }
  }
  EXPECT_EQ(handedOut.size(), 1u);
}

TEST_F(FlowTest, EachTutorialShowsOnceAndANewOneReplacesTheOneShown) {
  // A zero in slot 6 lets the ball's tutorial show, one in slot 7 the basket's. Showing it sets
  // the slot, which is what stops a repeat.
  PlayerData::getInstance()->setData(6, 0);
  PlayerData::getInstance()->setData(7, 0);
  startGame();  // three baskets: a ball
  ASSERT_NE(dynamic_cast<BSKBall*>(layer->getThrowUnit()), nullptr);
  std::vector<engine::Node*> ballTexts = findAll(layer, "Text_Ball");
  ASSERT_EQ(ballTexts.size(), 1u);
  EXPECT_TRUE(ballTexts[0]->isVisible());
  // Both texts are in the tree at once and visibility picks the one to read, so presence alone
  // proves nothing.
  EXPECT_FALSE(findAll(layer, "Text_Basket")[0]->isVisible());
  EXPECT_TRUE(PlayerData::getInstance()->getDataBool(6));

  // A basket handed out while the ball's tutorial shows (the basket item does this) takes its place.
  layer->putThrowBasket(GameTool::pix2phy(250, 150));
  layer->tutorialCheck(1);
  // Exactly one text must be found: a second would mean that the old tutorial was left underneath
  // the new one.
  ASSERT_EQ(findAll(layer, "Text_Basket").size(), 1u);
  EXPECT_TRUE(findAll(layer, "Text_Basket")[0]->isVisible());
  EXPECT_FALSE(findAll(layer, "Text_Ball")[0]->isVisible());
  EXPECT_TRUE(PlayerData::getInstance()->getDataBool(7));

  // The next throw takes it away, and neither shows again.
  handOut();
  EXPECT_TRUE(findAll(layer, "Text_Ball").empty());
  // With every basket cleared the next piece is certain to be a basket, the case in which its
  // tutorial could come back.
  layer->resetBasket(true);
  ASSERT_NE(dynamic_cast<BSKBasket*>(handOut()), nullptr);
  startGame();
  ASSERT_NE(dynamic_cast<BSKBall*>(layer->getThrowUnit()), nullptr);
  EXPECT_TRUE(findAll(layer, "Text_Ball").empty());
}

// The first ball comes with a hand that shows the gesture: it presses beside the ball, drags along
// an arc while a ghost of the dotted line follows it, lifts, and starts over, until the player's own
// press takes it away.
TEST_F(FlowTest, TutorialHandShowsTheGestureUntilThePlayerPresses) {
  // Must be zeroed before the start, because the tutorial is put up while the first ball is handed
  // out.
  PlayerData::getInstance()->setData(6, 0);
  startGame();
  engine::Node* tutorial = layer->getChildByName("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  engine::Node* hand = GameTool::findUINode(tutorial, "Sprite_Hand");
  engine::Node* ghost = tutorial->getChildByName("TutorialGhost");
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(ghost, nullptr);
  const engine::Vec2 ball = GameTool::phy2pix(layer->getThrowUnit()->getMainPhy()->GetPosition());

  // The first list holds every position at which the hand was visible, the second only those where
  // it had just appeared, which are the presses.
  std::vector<engine::Vec2> shownAt, pressedAt;
  size_t mostDots = 0;
  int framesWithoutGhost = 0;
  bool wasShown = false;
  for (int frame = 0; frame < 360; ++frame) {  // six seconds: two rounds of the gesture at least
    ticks(1);
    if (hand->isVisible()) shownAt.push_back(hand->getPosition());
    // A change from hidden to shown is one press. As the flag starts out false, a hand already
    // visible in the first frame counts as well.
    if (hand->isVisible() && !wasShown) pressedAt.push_back(hand->getPosition());
    wasShown = hand->isVisible();
    mostDots = std::max(mostDots, ghost->getChildrenCount());
    framesWithoutGhost += ghost->getChildrenCount() == 0;
  }
  ASSERT_GE(pressedAt.size(), 2u) << "the gesture starts over";
  for (const engine::Vec2& at : pressedAt)
    EXPECT_LT(at.distance(ball), 80.0f) << "the press is beside the ball";
  float farthest = 0;
  // Distances are measured from the first press, so this is the reach of the drag, not the hand's
  // distance from the ball.
  for (const engine::Vec2& at : shownAt) farthest = std::max(farthest, at.distance(pressedAt.front()));
  EXPECT_GT(farthest, 150.0f) << "the hand drags";
  EXPECT_LT(farthest, 400.0f) << "along a short arc";
  EXPECT_GT(mostDots, 3u) << "a ghost line follows the hand";
  EXPECT_GT(framesWithoutGhost, 0) << "the ghost goes when the hand lifts";

  touch(engine::EventTouch::Phase::Began, ball + engine::Vec2(0, 100));
  EXPECT_FALSE(tutorial->isVisible());
}

// The ghost line is the one the player's own drag would draw on this throw: with this throw's wind,
// not the calm air the game started in.
TEST_F(FlowTest, TutorialGhostLineBlowsWithThisThrowsWind) {
  // Restarts with seeds from 1 up until the first throw has wind. About six throws in ten are
  // calm, so 63 calm ones in a row would point to broken wind rather than bad luck.
  for (unsigned seed = 1; layer->getWindPower() == 0.0f; ++seed) {
    ASSERT_LT(seed, 64u) << "no seed gives a windy first throw";
    // Needed on each pass: the start before it marked the tutorial as shown, so the windy game
    // would otherwise come without one.
    PlayerData::getInstance()->setData(6, 0);
    GameTool::seedRandom(seed);
    startGame();
  }
  engine::Node* tutorial = layer->getChildByName("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  engine::Node* hand = GameTool::findUINode(tutorial, "Sprite_Hand");
  engine::Node* ghost = tutorial->getChildByName("TutorialGhost");
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(ghost, nullptr);
  b2Body* body = layer->getThrowUnit()->getMainPhy();

  int compared = 0;
  // A place where the hand never is, so the first frame cannot pass for a resting one.
  engine::Vec2 previous(-1.0f, -1.0f);
  for (int frame = 0; frame < 240; ++frame) {
    ticks(1);
    // The hand resting at the arc's end with the ghost of that point shown.
    const bool resting =
        hand->isVisible() && hand->getPosition() == previous && ghost->getChildrenCount() > 0;
    // Updated before the early continue, so that each frame is compared with the one directly
    // before it.
    previous = hand->getPosition();
    if (!resting) continue;
    // Works out the path afresh from the hand's position, with the calls that serve a real throw
    // and the wind now set. A ghost worked out in calm air would differ.
    const std::vector<engine::Vec2> line =
        layer->previewPath(body->GetPosition(), layer->getThrowFocus(body, hand->getPosition()), nullptr);
    ASSERT_EQ(ghost->getChildrenCount(), line.size());
    // The last dot is compared because a difference in the launch grows along the path and is
    // largest there.
    EXPECT_LT(ghost->getChildren().back()->getPosition().distance(line.back()), 1.0f);
    ++compared;
  }
  // Without a resting frame the loop would have compared nothing and the test would pass empty.
  EXPECT_GT(compared, 0) << "the hand rests at the arc's end with its ghost line";
  // Where the line crosses the bubble it passes behind it: the words stay whole.
  engine::Node* bubble = GameTool::findUINode(tutorial, "Image_Bubble");
  ASSERT_NE(bubble, nullptr);
  // Local z orders compare only among siblings, so the climb ends at the ancestor that is a direct
  // child of the tutorial, as the ghost is.
  engine::Node* bubbleLayer = bubble;
  while (bubbleLayer->getParent() != tutorial) bubbleLayer = bubbleLayer->getParent();
  EXPECT_GT(bubbleLayer->getLocalZOrder(), ghost->getLocalZOrder())
      << "the bubble is drawn over the ghost line";
  EXPECT_GT(hand->getLocalZOrder(), bubbleLayer->getLocalZOrder()) << "the hand stays in front";
}

TEST_F(FlowTest, LoopingSoundStopsWithItsSignOrItsNode) {
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  // Hangs a new node with a looping sound on the layer and returns the sound's id, which the sign
  // keeps as the tag of its "SoundNode" child.
  auto signed_ = [this](engine::Node*& node) {
    node = engine::Node::create();
    layer->addChild(node);
    layer->putSoundSign(node, "wait");
    return static_cast<unsigned>(node->getChildByName("SoundNode")->getTag());
  };
  const std::vector<std::pair<const char*, std::function<void(engine::Node*)>>> endings = {
      {"sign cleared", [this](engine::Node* node) { layer->clearSoundSign(node); }},
      {"node removed", [](engine::Node* node) { node->removeFromParent(); }},
      {"its parent removed",
       [this](engine::Node* node) {
         engine::Node* holder = engine::Node::create();
         layer->addChild(holder);
         node->removeFromParent();
         holder->addChild(node);
         layer->removeChild(holder);
       }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    engine::Node* node = nullptr;
    const unsigned id = signed_(node);
    // Holds the node through its ending: two of the endings take it off its parent, which could
    // free it before the checks below.
    engine::RefPtr<engine::Node> kept(node);
    ASSERT_TRUE(audio->isEffectLooping(id));
    end(node);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // Clearing the sign removes its node; taking the owner away silences the loop but leaves the
    // sign attached.
    EXPECT_EQ(node->getChildByName("SoundNode") != nullptr, std::string(name) != "sign cleared");
  }

  // A second sign on the same node replaces the first, so one clear silences it.
  engine::Node* node = nullptr;
  // The first id is kept here, since after the second sign the node no longer tells it.
  const unsigned first = signed_(node);
  layer->putSoundSign(node, "wait");
  const auto second = static_cast<unsigned>(node->getChildByName("SoundNode")->getTag());
  EXPECT_FALSE(audio->isEffectPlaying(first));
  EXPECT_EQ(findAll(node, "SoundNode").size(), 1u);
  layer->clearSoundSign(node);
  EXPECT_FALSE(audio->isEffectPlaying(second));
  layer->clearSoundSign(node);  // nothing left: nothing happens
}

TEST_F(FlowTest, CloudCrossesFromTheRightAtANewHeightForEver) {
  engine::Node* cloud = engine::Node::create();
  layer->addChild(cloud);
  layer->cloudCallback(cloud);
  // The cloud starts 128 points beyond the right edge, at 878, and travels 1006 points to -128, as
  // far beyond the left edge.
  const float start = 750.0f + 128.0f;
  const float distance = 750.0f + 256.0f;
  std::set<float> heights;
  for (int lap = 0; lap < 2; ++lap) {
    EXPECT_NEAR(cloud->getPositionX(), start, 1.0f) << "lap " << lap;
    EXPECT_GE(cloud->getPositionY(), 990.0f);
    EXPECT_LT(cloud->getPositionY(), 1260.0f);
    heights.insert(cloud->getPositionY());
    ticks(30 * 60);  // 30 s at 16.6 points a second
    // 30 s at 16.6 points a second are 498 points, so the cloud should be near 380.
    EXPECT_NEAR(cloud->getPositionX(), start - 16.6f * 30.0f, 2.0f);
    // The rest of the lap: 1006 / 16.6 is about 60.6 s, less the 30 already run, which rounds up
    // to 1837 frames. Rounding up puts the next reading just after the cloud has started over.
    ticks(static_cast<int>(std::ceil((distance / 16.6f - 30.0f) * 60.0f)));
  }
  // One height per lap went into the set, so two entries mean that the second lap drew a new one.
  EXPECT_EQ(heights.size(), 2u);
}

// Lets the clock run out with a ball waiting, a ball flying and a basket waiting. Only the waiting
// ball becomes the final shot at once (state 2); the others stay in state 1 until the next ball is
// handed out.
TEST_F(FlowTest, TimeUpMakesTheNextBallInHandTheFinalShot) {
  enum class Waiting { Ball, BallInFlight, Basket };
  struct Case {
    const char* name;
    Waiting piece;
    int stateAtTimeUp;
  };
  const std::vector<Case> cases = {
      {"a ball waits", Waiting::Ball, 2},
      {"a ball flies", Waiting::BallInFlight, 1},
      {"a basket waits", Waiting::Basket, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLayer();
    PlayerData::getInstance()->setData(2, 6);  // a level that counts final shots and bonus seconds
    // Without hung baskets the first piece is certain to be a basket.
    startGame(c.piece != Waiting::Basket);
    layer->timeChange(-58);  // 2 s left
    if (c.piece == Waiting::BallInFlight) {
      // Thrown, then drifting slowly upwards in mid-air while the time runs out.
      drag({300, 600}, {300, 600});
      ticks(30);
      // Overrides the real throw: with no gravity and 0.5 m/s the ball rises only about 1.5 m in
      // the three seconds below, so its flight does not end before the time does.
      BSKUnit* ball = holdAt({300, 500});
      ball->getMainPhy()->SetGravityScale(0.0f);
      ball->getMainPhy()->SetLinearVelocity(b2Vec2(0.0f, 0.5f));
    }
    // 181 frames are just over three seconds, enough for the two that are left.
    ticks(3 * 60 + 1);
    ASSERT_EQ(layer->getTimeCount(), 0);
    EXPECT_EQ(layer->getTimeState(), c.stateAtTimeUp);
    // The final shot is counted when the ball becomes one, not when it is thrown.
    EXPECT_EQ(AchievementData::getInstance()->getGameNum(4), c.stateAtTimeUp == 2 ? 1 : 0);
    EXPECT_EQ(showsFinalShotBanner(), c.stateAtTimeUp == 2);
    if (c.stateAtTimeUp == 2) continue;

    // The piece ends out at a side; a ball comes next (a hung basket makes a ball certain).
    if (c.piece == Waiting::Basket) {
      // A hung basket on each panel rules out another basket as the next piece.
      for (int i = 0; i < 3; ++i) {
        BSKBasket* basket = BSKBasket::create();
        layer->addChild(basket, 25);
        const float x = layer->getPanel(i)->getMainPhy()->GetPosition().x;
        basket->createPhyLink(layer->getPhyWorld(), layer->getPanel(i)->getHangPoint(x));
        layer->getPanel(i)->setLinkBasket(basket, x);
      }
    }
    BSKUnit* last = layer->getThrowUnit();
    // x 801 lies outside the 750 wide view, so the piece drops beside the panels and its throw
    // ends without a goal.
    launch({801, 400}, b2Vec2(0.0f, 0.0f));
    ASSERT_GT(runUntilNextPiece(last), 0);
    EXPECT_EQ(layer->getTimeState(), 2);
    EXPECT_EQ(AchievementData::getInstance()->getGameNum(4), 1);
    EXPECT_TRUE(showsFinalShotBanner());
  }
}

// The bonus is 3 s plus the panel's level, times three for a ball that went over the top: level 2
// gives 5, or 5 x 3 = 15.
TEST_F(FlowTest, CleanGoalBonusGrowsWithThePanelLevelAndTriplesOverTheTop) {
  struct Case {
    int startLevel;
    bool overTop;
    int bonus;
  };
  for (const Case& c : {Case{0, false, 3}, Case{2, false, 5}, Case{0, true, 9}, Case{2, true, 15}}) {
    SCOPED_TRACE(std::to_string(c.startLevel) + (c.overTop ? " over the top" : ""));
    freshLayer();
    PlayerData::getInstance()->setData(2, 6);
    startGame();
    for (int l = 0; l < c.startLevel; ++l) layer->getPanel(0)->plusLevel();
    auto* ball = static_cast<BSKBall*>(layer->getThrowUnit());
    // The flag is set by hand because the launch below starts just over the basket and never
    // passes the top of the view.
    ball->setIsOverTop(c.overTop);
    // Straight down from 60 points above the centre, with no wind, so the ball goes through
    // without touching the rim.
    launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
    ticks(20);
    // The 20 frames since the launch are a third of a second, too short for the countdown to take
    // a second off.
    EXPECT_EQ(layer->getTimeCount(), 60 + c.bonus);
    EXPECT_EQ(AchievementData::getInstance()->getGameNum(1), c.bonus);
  }
}

TEST_F(FlowTest, ScoreKeepsTheBestScoreAndGoldGrowsTheSavedGold) {
  PlayerData* data = PlayerData::getInstance();
  data->setData(2, 14);  // its score task (200) is not reached here
  startGame();
  // Set after the start, so the values compared below are exactly these: 30 points stay under the
  // best of 50, and 25 more make 55 and replace it.
  data->setData(1, 50);
  data->setData(0, 10);
  layer->scoreChange(30);
  EXPECT_EQ(data->getDataInt(1), 50) << "not beaten";
  EXPECT_EQ(AchievementData::getInstance()->getGameNum(0), 50) << "the tracker gets the stored best";
  layer->scoreChange(25);
  EXPECT_EQ(data->getDataInt(1), 55);
  EXPECT_EQ(AchievementData::getInstance()->getGameNum(0), 55);

  for (int coin = 0; coin < 3; ++coin) layer->goldChange(1);
  EXPECT_EQ(data->getDataInt(0), 13);
  // The layer counts the gold of this game from zero, while the save and the label carry the
  // total, 10 + 3.
  EXPECT_EQ(layer->getGoldCount(), 3);
  auto* gold = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Gold"));
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->getString(), "13");
}

TEST_F(FlowTest, GoldAtTheTopOfItsRangeStaysThereOnTheNextGoal) {
  PlayerData* data = PlayerData::getInstance();
  startGame();
  // The largest signed 32-bit value: adding 1 in that type would overflow, so the sum has to be
  // held at the bound.
  data->setData(0, 2147483647);
  layer->goldChange(1);
  EXPECT_EQ(data->getDataInt(0), SaveBounds::kMaxGold);
  auto* gold = dynamic_cast<engine::ui::TextBMFont*>(GameTool::findUINode(layer, "Num_Gold"));
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->getString(), std::to_string(SaveBounds::kMaxGold));
}

}  // namespace
