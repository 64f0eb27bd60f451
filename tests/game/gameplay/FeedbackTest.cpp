// The game layer's feedback, frame by frame: rising notes, coins that carry gold into the save,
// the banner in the middle of the screen, the screen shake, and the spectators who arrive,
// cheer (counted for the day or night cheer task) and leave.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameplayFixture.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

// Drives the game layer frame by frame and checks what it shows, plays and saves, mostly by
// searching its children by draw order, name, texture or tag. A typical test starts a game, calls
// a note or spectator method or throws a piece, and then advances with ticks, of which 60 make
// about a second. Nodes leave the layer on their own, so a test that looks at one afterwards holds
// it in a RefPtr. The save data and the time zone outlive a layer, and tests set them before
// building the layer or starting the game that has to read them.
constexpr int kNoteZ = 80;
constexpr int kCoinZ = 100;
constexpr float kNear = 0.5f;

bool showsFrame(engine::Node* node, const std::string& frame) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && wanted && sprite->isFrameDisplayed(wanted);
}

// Compares texture pointers, which works as long as sprites made from one file share a texture.
// Asking has a side effect: a sprite is created from the named file, so this does not suit a test
// about which textures are loaded.
bool showsFile(engine::Node* node, const std::string& file) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  engine::Sprite* reference = engine::Sprite::create(file);
  return sprite && reference && sprite->getTexture() == reference->getTexture();
}

std::vector<engine::Node*> childrenAtZ(engine::Node* parent, int z) {
  std::vector<engine::Node*> found;
  for (engine::Node* child : parent->getChildren()) {
    if (child->getLocalZOrder() == z) found.push_back(child);
  }
  return found;
}

std::vector<engine::Node*> childrenShowing(engine::Node* parent, const std::string& file) {
  std::vector<engine::Node*> found;
  for (engine::Node* child : parent->getChildren()) {
    if (showsFile(child, file)) found.push_back(child);
  }
  return found;
}

void expectAt(const engine::Node* node, const engine::Vec2& at) {
  EXPECT_NEAR(node->getPosition().x, at.x, kNear);
  EXPECT_NEAR(node->getPosition().y, at.y, kNear);
}

// A node that is no armature, such as an animal peeping over a panel, gives -1, which matches none
// of the movements checked here: 0 for walking, 1 or 2 for idling.
int armatureMovement(engine::Node* node) {
  auto* armature = dynamic_cast<engine::Armature*>(node);
  return armature ? armature->getAnimation()->getCurrentMovementIndex() : -1;
}

std::string armatureName(engine::Node* node) {
  auto* armature = dynamic_cast<engine::Armature*>(node);
  return armature && armature->getArmatureData() ? armature->getArmatureData()->name : "";
}

}  // namespace

// Adds control of the local hour and some counting helpers to the game fixture. The spectator
// helpers lean on tags: 0 to 9 is the tenth of the ground that a walker holds, and 10 to 15 are
// the six places on the panels, two to a panel.
class FeedbackTest : public GameplayTest {
 protected:
  void TearDown() override {
    if (hadTz) {
      setenv("TZ", savedTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    GameplayTest::TearDown();
  }

  // Makes the local clock read `hour` o'clock and builds a new game layer, which takes day or
  // night from it.
  void layerAtLocalHour(int hour) {
    const char* tz = std::getenv("TZ");
    if (tz && !changedTz) {
      hadTz = true;
      savedTz = tz;
    }
    changedTz = true;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Brings the difference into 0 to 23 even when it is negative: for hour 0 at 20 UTC, -20
    // becomes 4. Anything over 12 then turns into hours behind, so hour 18 at 3 UTC gives 15, then
    // -9, written as LTZ9. The result stays between -11 and 12.
    int ahead = ((hour - utc.tm_hour) % 24 + 24) % 24;
    if (ahead > 12) ahead -= 24;
    // A POSIX zone west of UTC has a positive offset: "LTZ-5" is five hours ahead.
    setenv("TZ", ("LTZ" + std::to_string(-ahead)).c_str(), 1);
    // The C library is only certain to take up a changed TZ after tzset, so this has to come
    // before the new layer asks for the hour.
    tzset();
    freshLayer();
  }

  int gold() const { return PlayerData::getInstance()->getDataInt(0); }

  // Effects started since the last call (the audio engine numbers them in order). Every effect
  // is stopped first, so the probe always finds a free channel.
  int soundsStarted() {
    engine::AudioEngine::getInstance()->stopAllEffects();
    // The probe is an effect too, so the number of others is the gap less one: a last probe of 10
    // and a new one of 13 mean two, 11 and 12. The first call in a test has nothing to compare
    // with and returns 0; tests use such a call to set the starting point just before the action
    // they measure.
    const unsigned probe = GameTool::checkToPlaySound("button", false);
    EXPECT_NE(probe, GameTool::kNoSound);
    const int started = lastProbe ? static_cast<int>(probe - lastProbe) - 1 : 0;
    lastProbe = probe;
    return started;
  }

  // Half the ground (points) kept clear around the player's figure.
  static constexpr float kPlayerClearance = 90.0f;

  float playerX() const { return layer->getPlayerFigure()->getPositionX(); }

  // Tenths of the ground a walker may stand in: those that keep clear of the player's figure.
  size_t freeTenths() const {
    // A tenth is 75 points wide and is free if all of it lies outside the strip kept clear. With
    // the player at 375 that strip runs from 285 to 465, which leaves tenths 0 to 2 and 7 to 9,
    // six in all.
    size_t free = 0;
    for (int s = 0; s < 10; ++s)
      free += 75.0f * (s + 1) <= playerX() - kPlayerClearance || 75.0f * s >= playerX() + kPlayerClearance;
    return free;
  }

  // Every walking spectator, animals and people.
  std::vector<engine::Node*> walkers() const {
    std::vector<engine::Node*> all = walkingAnimals();
    all.insert(all.end(), layer->getPeople().begin(), layer->getPeople().end());
    return all;
  }

  std::vector<engine::Node*> walkingAnimals() const {
    std::vector<engine::Node*> walking;
    for (engine::Node* animal : layer->getAnimals()) {
      if (animal->getTag() < 10) walking.push_back(animal);
    }
    return walking;
  }

  bool hadTz = false;
  bool changedTz = false;  // the zone saved is the one from before the first change
  std::string savedTz;
  unsigned lastProbe = 0;
};

TEST_F(FeedbackTest, BasketNotesRiseAndCoinsAddOneGoldEachOnLanding) {
  startGame();
  const int goldBefore = gold();
  const engine::Vec2 basket(300.0f, 700.0f);
  layer->noteScore(basket, 2, 3);

  const std::vector<engine::Node*> notes = childrenAtZ(layer, kNoteZ);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_TRUE(showsFrame(notes[0], "plusscore_2.png"));
  expectAt(notes[0], basket + engine::Vec2(0, 30));
  EXPECT_TRUE(showsFrame(notes[1], "plusgold_3.png"));
  expectAt(notes[1], basket + engine::Vec2(0, -20));
  const std::vector<engine::Node*> coins = childrenAtZ(layer, kCoinZ);
  ASSERT_EQ(coins.size(), 3u);
  for (engine::Node* coin : coins) {
    EXPECT_TRUE(showsFile(coin, "res/common/gold.png"));
    expectAt(coin, basket);
    EXPECT_FLOAT_EQ(coin->getScale(), 0.8f);
  }

  // Coins leave 0.1 s apart and fly half a second: one gold at a time, six frames apart,
  // written into the save data as each lands. The notes rise 100 points in their second.
  engine::RefPtr<engine::Node> points(notes[0]);
  std::vector<int> landings;
  float pointsY = 0.0f;
  for (int frame = 1; frame <= 64; ++frame) {
    const int before = gold();
    ticks(1);
    EXPECT_LE(gold() - before, 1);
    if (gold() > before) landings.push_back(frame);
    if (frame == 58) pointsY = points->getPosition().y;
  }
  ASSERT_EQ(landings.size(), 3u);
  // Half a second is 30 frames, with one frame of leeway for when the first coin's flight begins.
  // The gaps are exact, because that leeway shifts all three landings alike.
  EXPECT_NEAR(landings[0], 30, 1);
  EXPECT_EQ(landings[1] - landings[0], 6);
  EXPECT_EQ(landings[2] - landings[1], 6);
  EXPECT_EQ(gold(), goldBefore + 3);
  EXPECT_EQ(layer->getGoldCount(), 3);
  EXPECT_TRUE(childrenAtZ(layer, kCoinZ).empty());
  EXPECT_NEAR(pointsY, basket.y + 30 + 100, 5.0f);
  EXPECT_EQ(points->getParent(), nullptr);
  EXPECT_TRUE(childrenAtZ(layer, kNoteZ).empty());
}

TEST_F(FeedbackTest, CoinsStillFlyingWhenThePlayerLeavesAreNotLost) {
  startGame();
  const int goldBefore = gold();
  layer->noteScore({300, 700}, 3, 3);
  ticks(33);  // the first coin has landed, two are on their way
  ASSERT_EQ(gold(), goldBefore + 1);
  // Landings fall near frames 30, 36 and 42, so after 33 ticks two coins are unpaid. Replacing the
  // layer has to pay them at once, and the further 60 ticks show that they are not paid a second
  // time.
  freshLayer();
  EXPECT_EQ(gold(), goldBefore + 3);
  ticks(60);
  EXPECT_EQ(gold(), goldBefore + 3);
}

TEST_F(FeedbackTest, BasketWithoutGoldShowsOnlyItsPoints) {
  startGame();
  layer->noteScore({200, 600}, 1, 0);
  const std::vector<engine::Node*> notes = childrenAtZ(layer, kNoteZ);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(showsFrame(notes[0], "plusscore_1.png"));
  EXPECT_TRUE(childrenAtZ(layer, kCoinZ).empty());
}

TEST_F(FeedbackTest, ItemNoteRisesAndLeaves) {
  startGame();
  layer->noteItem({120, 300});
  const std::vector<engine::Node*> notes = childrenAtZ(layer, kNoteZ);
  ASSERT_EQ(notes.size(), 1u);
  engine::RefPtr<engine::Node> label(notes[0]);
  expectAt(label.get(), {120, 300});
  ticks(58);
  EXPECT_NEAR(label->getPosition().y, 400.0f, 5.0f);
  ticks(4);
  EXPECT_EQ(label->getParent(), nullptr);
}

// One row of the banner test. An empty picture list means that no banner may appear at all.
// Positions are measured on the note, so they hold wherever the note stands.
struct BannerCase {
  const char* what;
  std::function<void(BSKGameScene*)> show;
  std::vector<std::pair<const char*, engine::Vec2>> pictures;  // frame, position on the note
  int coins;
  engine::Vec2 coinsFrom;  // on the note
};

TEST_F(FeedbackTest, BannersShowTheirPicturesAndCoins) {
  // In noteCombo the baskets come first and the bonus gold second. No basket is a miss, and the 3
  // gold passed with it brings no coins; one basket shows a banner only if there is gold. Gold
  // beside a combo moves the combo picture from 375 to 275 and adds a second picture at 475. That
  // picture's number is not the coin count, as the row with 4 gold shows notegold3.
  const std::vector<BannerCase> cases = {
      {"time bonus",
       [](BSKGameScene* l) { l->noteTime(5); },
       {{"plustimebk.png", {375, 40}}, {"plustime_5.png", {400, 42}}},
       0,
       {}},
      {"over the top", [](BSKGameScene* l) { l->noteOverShoot(); }, {{"noteover.png", {375, 40}}}, 0, {}},
      {"final shot",
       [](BSKGameScene* l) { l->noteFinalShoot(); },
       {{"notefinalshoot.png", {375, 40}}},
       0,
       {}},
      {"miss", [](BSKGameScene* l) { l->noteCombo(0, 3); }, {{"notemiss.png", {375, 40}}}, 0, {}},
      {"one basket, no bonus", [](BSKGameScene* l) { l->noteCombo(1, 0); }, {}, 0, {}},
      {"one basket with bonus gold",
       [](BSKGameScene* l) { l->noteCombo(1, 3); },
       {{"noteover.png", {375, 40}}},
       3,
       {375, 40}},
      {"combo, no gold", [](BSKGameScene* l) { l->noteCombo(2, 0); }, {{"notecombo2.png", {375, 40}}}, 0, {}},
      {"combo with gold",
       [](BSKGameScene* l) { l->noteCombo(3, 4); },
       {{"notecombo3.png", {275, 40}}, {"notegold3.png", {475, 40}}},
       4,
       {425, 40}},
  };
  startGame();
  for (const BannerCase& c : cases) {
    SCOPED_TRACE(c.what);
    layer->clearAnimalAndPeople();
    ticks(120);  // earlier banners and coins are gone
    ASSERT_EQ(layer->getChildByName("CenterNote"), nullptr);
    c.show(layer);
    engine::Node* note = layer->getChildByName("CenterNote");
    if (c.pictures.empty()) {
      EXPECT_EQ(note, nullptr);
      EXPECT_TRUE(childrenAtZ(layer, kCoinZ).empty());
      continue;
    }
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(showsFrame(note, "notebk.png"));
    EXPECT_EQ(note->getLocalZOrder(), kNoteZ);
    expectAt(note, {375.0f, 1334.0f * 0.6f});
    ASSERT_EQ(note->getChildrenCount(), c.pictures.size());
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      EXPECT_TRUE(showsFrame(note->getChildren()[i], c.pictures[i].first)) << c.pictures[i].first;
      expectAt(note->getChildren()[i], c.pictures[i].second);
    }
    const std::vector<engine::Node*> coins = childrenAtZ(layer, kCoinZ);
    ASSERT_EQ(static_cast<int>(coins.size()), c.coins);
    // Coins are children of the layer while coinsFrom is a place on the note, so it is converted
    // first. World and layer positions agree while the layer stands at the origin.
    for (engine::Node* coin : coins) expectAt(coin, note->convertToWorldSpace(c.coinsFrom));
  }
}

TEST_F(FeedbackTest, NewBannerReplacesTheShownOneAtOnceAndLeavesAfterOneAndAHalfSeconds) {
  startGame();
  layer->noteCombo(2, 0);
  engine::RefPtr<engine::Node> combo(layer->getChildByName("CenterNote"));
  ticks(30);
  layer->noteTime(3);
  // There is no tick in between: the old banner must be gone when noteTime returns, or two
  // children would share the name CenterNote and the lookup below could find the wrong one.
  EXPECT_EQ(combo->getParent(), nullptr);
  int banners = 0;
  for (engine::Node* child : layer->getChildren()) banners += child->getName() == "CenterNote" ? 1 : 0;
  EXPECT_EQ(banners, 1);
  engine::RefPtr<engine::Node> bonus(layer->getChildByName("CenterNote"));
  EXPECT_TRUE(showsFrame(bonus->getChildren()[0], "plustimebk.png"));
  // The new banner gets its own full 90 frames, not the 60 that the old one had left: it is still
  // there at 87 and gone at 92.
  ticks(87);
  EXPECT_EQ(bonus->getParent(), layer);
  ticks(5);
  EXPECT_EQ(bonus->getParent(), nullptr);
}

TEST_F(FeedbackTest, ShakeJittersInAFourPointSquareOnceUntilTheThrowEnds) {
  startGame();
  BSKBall* ball = static_cast<BSKBall*>(layer->getThrowUnit());
  const size_t actionsBefore = layer->getNumberOfRunningActions();
  launch({300, 1420}, b2Vec2(0.0f, 0.0f));  // above the top: over-the-top shot
  ball->getMainPhy()->SetGravityScale(0.0f);
  ticks(1);
  ASSERT_TRUE(ball->getIsOverTop());
  layer->shockScreen();  // a second call in the same throw
  EXPECT_EQ(layer->getNumberOfRunningActions(), actionsBefore + 1);
  ASSERT_NE(layer->getActionByTag(BSKGameScene::kShakeTag), nullptr);
  engine::Node* banner = layer->getChildByName("CenterNote");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(showsFrame(banner->getChildren()[0], "noteover.png"));

  std::set<std::pair<float, float>> corners;
  for (int i = 0; i < 30; ++i) {
    ticks(1);
    corners.insert({layer->getPosition().x, layer->getPosition().y});
  }
  // These are exact values: the layer jumps from corner to corner and is not seen on the way or at
  // the origin. Comparing whole sets also demands that all four corners turn up within the 30
  // frames.
  const std::set<std::pair<float, float>> square = {{-2, 2}, {-2, -2}, {2, -2}, {2, 2}};
  EXPECT_EQ(corners, square);

  ball->getMainPhy()->SetTransform(GameTool::pix2phy(900, 1400), 0.0f);
  ASSERT_GT(runUntilNextPiece(ball), 0);
  EXPECT_EQ(layer->getActionByTag(BSKGameScene::kShakeTag), nullptr);
  EXPECT_FLOAT_EQ(layer->getPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(layer->getPosition().y, 0.0f);
}

TEST_F(FeedbackTest, AnimalsTakeThePanelsAndTheTenthsClearOfThePlayerAndSettle) {
  startGame();
  for (int i = 0; i < 17; ++i) layer->pushAnimal();
  const std::vector<engine::Node*>& animals = layer->getAnimals();
  ASSERT_EQ(animals.size(), 6u + freeTenths());
  std::set<int> slots;
  for (engine::Node* animal : animals) slots.insert(animal->getTag());
  EXPECT_EQ(slots.size(), animals.size());
  for (int s = 10; s < 16; ++s) EXPECT_EQ(slots.count(s), 1u) << s;

  const float width = 750.0f;
  for (engine::Node* animal : animals) {
    const int s = animal->getTag();
    SCOPED_TRACE(s);
    if (s > 9) {
      // Each panel has two places: slot 13 is peep 3, which means panel 1 and its second place, x
      // 44 + 88 = 132. The animal starts at height 60 and stands at 140 once it has risen.
      const int peep = s - 10;
      engine::Sprite* panel = BSKUnit::getBodySprite(layer->getPanel(peep / 2)->getMainPhy());
      EXPECT_EQ(animal->getParent(), panel);
      EXPECT_EQ(animal->getLocalZOrder(), -1);
      expectAt(animal, {44.0f + 88.0f * static_cast<float>(peep % 2), 60.0f});
    } else {
      EXPECT_EQ(animal->getParent(), layer);
      EXPECT_EQ(animal->getLocalZOrder(), 1);
      EXPECT_EQ(armatureName(animal), layer->getIsDay() ? "animal1" : "animal0");
      EXPECT_FLOAT_EQ(animal->getScaleX(), s > 4 ? 1.0f : -1.0f);
      expectAt(animal, {s > 4 ? width + 50 : -50.0f, 150.0f});
      EXPECT_EQ(armatureMovement(animal), 0);
    }
  }

  ticks(300);  // the longest walk, 800 points at 200 a second, is done
  for (engine::Node* animal : animals) {
    const int s = animal->getTag();
    SCOPED_TRACE(s);
    if (s > 9) {
      EXPECT_NEAR(animal->getPosition().y, 140.0f, kNear);
    } else {
      // A walker stops somewhere in the middle three fifths of its tenth: slot 3 covers 225 to
      // 300, so it must end between 240 and 285. That margin also keeps it strictly further from
      // the player than the clearance.
      EXPECT_GE(animal->getPosition().x, width * 0.1f * (s + 0.2f) - kNear);
      EXPECT_LE(animal->getPosition().x, width * 0.1f * (s + 0.8f) + kNear);
      EXPECT_NEAR(animal->getPosition().y, 150.0f, kNear);
      EXPECT_GT(std::fabs(animal->getPositionX() - playerX()), kPlayerClearance);
      const int idle = armatureMovement(animal);
      EXPECT_TRUE(idle == 1 || idle == 2) << idle;
    }
  }
}

TEST_F(FeedbackTest, PeopleTakeTheTenthsNoAnimalHoldsFacingTheOtherWaySilently) {
  startGame();
  while (walkingAnimals().size() < 2) layer->pushAnimal();
  // Called only to set the starting point once the two animals have come, so that anything they
  // played is not put down to the people.
  soundsStarted();
  for (int i = 0; i < 11; ++i) layer->pushPeople();
  EXPECT_EQ(soundsStarted(), 0);
  const std::vector<engine::Node*>& people = layer->getPeople();
  ASSERT_EQ(people.size(), freeTenths() - 2);
  std::set<int> tenths;
  for (engine::Node* walker : walkers()) tenths.insert(walker->getTag());
  EXPECT_EQ(tenths.size(), people.size() + 2);  // one walker per tenth of the ground
  for (engine::Node* person : people) {
    const int s = person->getTag();
    EXPECT_EQ(person->getParent(), layer);
    EXPECT_EQ(person->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(person->getScaleX(), s > 4 ? -1.0f : 1.0f);
    const std::string name = armatureName(person);
    EXPECT_TRUE(name == "animal2" || name == "animal3" || name == "animal4") << name;
  }
}

// Late in a long game the crowd stays a crowd: a full ground takes nobody more, neighbours never
// look alike, and a player who moves under the crowd gets the ground cleared around them.
TEST_F(FeedbackTest, FullCrowdStaysClearOfThePlayerAndNeighboursDiffer) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    startGame();
    for (int i = 0; i < 12; ++i) {
      layer->pushAnimal();
      layer->pushPeople();
    }
    ASSERT_EQ(walkers().size(), freeTenths());
    std::vector<engine::Node*> row = walkers();
    std::sort(row.begin(), row.end(),
              [](engine::Node* a, engine::Node* b) { return a->getTag() < b->getTag(); });
    for (size_t i = 1; i < row.size(); ++i) {
      // Next in the sorted row is not always next on the ground: with the player at 375, tenth 2
      // is followed by tenth 7, and those two may look alike.
      if (row[i]->getTag() != row[i - 1]->getTag() + 1) continue;
      EXPECT_FALSE(armatureName(row[i]) == armatureName(row[i - 1]) &&
                   row[i]->getColor() == row[i - 1]->getColor())
          << "tenths " << row[i - 1]->getTag() << " and " << row[i]->getTag();
    }
    ticks(300);

    // The next throw hands out the piece somewhere else: whoever stands there makes room.
    layer->getPlayerFigure()->setPositionX(row[row.size() / 2]->getPositionX());
    layer->makeRoomForPlayer();
    ticks(300);
    EXPECT_LE(walkers().size(), freeTenths());
    for (engine::Node* walker : walkers())
      EXPECT_GT(std::fabs(walker->getPositionX() - playerX()), kPlayerClearance);
    layer->clearAnimalAndPeople();
    ticks(2);
  }
}

TEST_F(FeedbackTest, FullCrowdTakesNoMoreButStillCheers) {
  PlayerData::getInstance()->setData(2, 4);
  startGame();
  for (int i = 0; i < 16; ++i) layer->pushAnimal();
  soundsStarted();
  layer->pushAnimal();
  EXPECT_EQ(soundsStarted(), 0);
  EXPECT_EQ(layer->getAnimals().size(), 6u + freeTenths());
  layer->amazeAnimal();
  EXPECT_EQ(childrenShowing(layer, "animal/cheer.png").size(), layer->getAnimals().size());
  // A full crowd can exceed the task's target of 10, so a count above zero is enough here; the
  // next test checks the exact number with a smaller crowd.
  EXPECT_GT(AchievementData::getInstance()->getGameNum(layer->getIsDay() ? 2 : 3), 0);
}

TEST_F(FeedbackTest, CheeringAnimalsCountForTheDayOrNightTask) {
  struct Case {
    int hour;
    bool day;
    int task;
    int otherTask;
  };
  for (const Case c : {Case{12, true, 2, 3}, Case{0, false, 3, 2}}) {
    SCOPED_TRACE(c.hour);
    PlayerData::getInstance()->setData(2, 4);  // the level whose tasks count cheering animals
    layerAtLocalHour(c.hour);
    ASSERT_EQ(layer->getIsDay(), c.day);
    startGame();
    // The two counts are equal while all the animals are walkers, and also at zero, so this pushes
    // at least once and stops at the first animal on a panel.
    while (walkingAnimals().size() == layer->getAnimals().size())
      layer->pushAnimal();  // one peeps over a panel
    ticks(300);
    const int present = static_cast<int>(layer->getAnimals().size());
    ASSERT_LT(present, 10);  // below the task's target
    soundsStarted();
    layer->amazeAnimal();
    EXPECT_EQ(soundsStarted(), 1);
    EXPECT_EQ(AchievementData::getInstance()->getGameNum(c.task), present);
    // In the second round the other task is the one that the first round counted for, so its
    // number must also be back at zero by now.
    EXPECT_EQ(AchievementData::getInstance()->getGameNum(c.otherTask), 0);

    std::vector<engine::Node*> cheers = childrenShowing(layer, "animal/cheer.png");
    ASSERT_EQ(static_cast<int>(cheers.size()), present);
    for (engine::Node* animal : layer->getAnimals()) {
      // A walker is a child of the layer, so its own position will do, and its cheer hangs 80
      // above it at order 1. A panel animal is placed on the panel's sprite, so its position is
      // converted first, and its cheer hangs 20 above at order 30.
      engine::Vec2 expected = animal->getPosition() + engine::Vec2(0, 80);
      int z = 1;
      if (animal->getTag() > 9) {
        EXPECT_TRUE(showsFile(animal, c.day ? "animal/animal1_panel.png" : "animal/animal0_panel.png"));
        expected = animal->getParent()->convertToWorldSpace(animal->getPosition()) + engine::Vec2(0, 20);
        z = 30;
      } else {
        EXPECT_EQ(armatureName(animal), c.day ? "animal1" : "animal0");
      }
      bool found = false;
      for (engine::Node* cheer : cheers) {
        found = found || (cheer->getLocalZOrder() == z && cheer->getPosition().distance(expected) < kNear);
      }
      EXPECT_TRUE(found) << "slot " << animal->getTag();
    }
    ticks(32);
    EXPECT_TRUE(childrenShowing(layer, "animal/cheer.png").empty());
  }
}

TEST_F(FeedbackTest, MissSendsEverybodyAwayAndFreesTheirSlotsAtOnce) {
  struct Case {
    int animals;
    int people;
    int missSounds;
  };
  for (const Case c : {Case{5, 3, 1}, Case{0, 4, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.animals << " animals, " << c.people << " people");
    startGame();
    ticks(10);
    for (int i = 0; i < c.animals; ++i) layer->pushAnimal();
    for (int i = 0; i < c.people; ++i) layer->pushPeople();
    ticks(300);
    // popAnimalAndPeople empties the layer's lists, so the leavers and the way they face are noted
    // first. The references keep them readable after the layer has let them go.
    std::vector<engine::RefPtr<engine::Node>> leaving;
    std::vector<float> scales;
    for (engine::Node* n : layer->getAnimals()) leaving.emplace_back(n);
    for (engine::Node* n : layer->getPeople()) leaving.emplace_back(n);
    for (const auto& n : leaving) scales.push_back(n->getScaleX());
    soundsStarted();
    layer->popAnimalAndPeople();
    EXPECT_EQ(soundsStarted(), c.missSounds);
    EXPECT_TRUE(layer->getAnimals().empty());
    EXPECT_TRUE(layer->getPeople().empty());

    ticks(2);
    for (size_t i = 0; i < leaving.size(); ++i) {
      engine::Node* n = leaving[i].get();
      if (n->getTag() > 9) continue;  // a panel animal sinks rather than walks
      EXPECT_FLOAT_EQ(n->getScaleX(), -scales[i]);
      EXPECT_EQ(armatureMovement(n), 0);
    }
    // Newcomers take the freed slots while the leavers are still on their way out.
    for (int i = 0; i < 16; ++i) layer->pushAnimal();
    EXPECT_EQ(layer->getAnimals().size(), 6u + freeTenths());
    ticks(300);
    for (const auto& n : leaving) EXPECT_EQ(n->getParent(), nullptr);
  }
}

TEST_F(FeedbackTest, SpectatorLeavingWhileArrivingKeepsWalkingOff) {
  startGame();
  while (walkingAnimals().empty()) layer->pushAnimal();
  engine::RefPtr<engine::Node> animal(walkingAnimals().front());
  // Five ticks are far too few for the walk in, so the arrival is still under way when the walker
  // is told to leave. The change to an idle movement that would have followed must be dropped, or
  // the walker would glide off the screen without walking.
  ticks(5);
  layer->popAnimalAndPeople();
  for (int i = 0; i < 300 && animal->getParent(); ++i) {
    ticks(1);
    EXPECT_EQ(armatureMovement(animal.get()), 0);
  }
  EXPECT_EQ(animal->getParent(), nullptr);
}

TEST_F(FeedbackTest, NewGameClearsTheSpectators) {
  startGame();
  for (int i = 0; i < 6; ++i) {
    layer->pushAnimal();
    layer->pushPeople();
  }
  std::vector<engine::RefPtr<engine::Node>> present;
  for (engine::Node* n : layer->getAnimals()) present.emplace_back(n);
  for (engine::Node* n : layer->getPeople()) present.emplace_back(n);
  startGame();
  EXPECT_TRUE(layer->getAnimals().empty());
  EXPECT_TRUE(layer->getPeople().empty());
  for (const auto& n : present) EXPECT_EQ(n->getParent(), nullptr);
}

TEST_F(FeedbackTest, GoalBringsAnAnimalAndItsNotesAndAMissSendsItAway) {
  startGame();
  BSKUnit* ball = layer->getThrowUnit();
  launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
  int frames = 0;
  while (layer->getScore() == 0 && frames++ < 120) ticks(1);
  ASSERT_GT(layer->getScore(), 0);
  EXPECT_EQ(layer->getAnimals().size(), 1u);
  EXPECT_FALSE(childrenAtZ(layer, kNoteZ).empty());
  ASSERT_GT(runUntilNextPiece(ball), 0);

  // A throw that scores nothing: straight down beside the baskets.
  BSKUnit* miss = layer->getThrowUnit();
  launch({60, 400}, b2Vec2(0.0f, -5.0f));
  ASSERT_GT(runUntilNextPiece(miss), 0);
  EXPECT_TRUE(layer->getAnimals().empty());
  engine::Node* banner = layer->getChildByName("CenterNote");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(showsFrame(banner->getChildren()[0], "notemiss.png"));
}

// The scenery follows the save and the local clock: key 300 names the background (0 picks one
// of the owned ones at random for each game), the hour picks the day or night pictures, and
// only the night sky has stars.
TEST_F(FeedbackTest, SceneryFollowsTheChosenBackgroundAndTheLocalHour) {
  struct Case {
    int hour;
    bool day;
  };
  // The scenery is looked up on each call, since layerAtLocalHour replaces the layer and a node
  // kept from before would belong to the old one.
  const auto scenery = [this] { return childrenAtZ(layer, -2).at(0); };
  // The hours lie on both sides of the two changes: day runs from 6 to 17, night from 18 to 5.
  for (const Case c : {Case{5, false}, Case{6, true}, Case{17, true}, Case{18, false}}) {
    SCOPED_TRACE(c.hour);
    PlayerData::getInstance()->setData(300, 2);
    layerAtLocalHour(c.hour);
    engine::Node* back = scenery();
    const std::string day = c.day ? "d" : "n";
    EXPECT_EQ(childrenShowing(back, "bk/bkfold2/bk_" + day + "0.png").size(), 1u);
    EXPECT_EQ(childrenShowing(back, "bk/bkfold2/bk_" + day + "1.png").size(), 1u);
    int stars = 0;
    for (engine::Node* child : back->getChildren())
      stars += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
    EXPECT_EQ(stars, c.day ? 0 : 1);
  }

  // Only backgrounds 2 and 4 owned, none chosen: every game shows one of them, both come up.
  PlayerData* save = PlayerData::getInstance();
  save->setData(300, 0);
  for (int i = 1; i < ShopData::getInstance()->getBackgroundCount(); ++i)
    save->setData(301 + i, i == 2 || i == 4);
  std::set<int> shown;
  // If both backgrounds are equally likely, twelve games miss one of them with a chance of 2 /
  // 4096, about one in two thousand.
  for (int game = 0; game < 12; ++game) {
    layerAtLocalHour(12);
    int pictures = 0;
    for (int i = 1; i < ShopData::getInstance()->getBackgroundCount(); ++i) {
      const size_t found = childrenShowing(scenery(), "bk/bkfold" + std::to_string(i) + "/bk_d0.png").size();
      if (found) shown.insert(i);
      pictures += static_cast<int>(found);
    }
    EXPECT_EQ(pictures, 1) << "game " << game;
  }
  EXPECT_EQ(shown, (std::set<int>{2, 4}));
}

// The summary reads ahead every background the next game may draw; the next game's scene keeps the
// one it draws and lets the others go at once, rather than holding them through its game.
TEST_F(FeedbackTest, BackgroundsReadAheadButNotDrawnAreLetGo) {
  PlayerData* save = PlayerData::getInstance();
  // The first scene is built on background 1, so it shows no picture of 2 or 3. The save is
  // switched to a random draw only after that scene exists.
  save->setData(300, 1);
  layerAtLocalHour(12);
  save->setData(300, 0);
  for (int i = 1; i < ShopData::getInstance()->getBackgroundCount(); ++i)
    save->setData(301 + i, i == 2 || i == 3);
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  BSKGameScene::preloadNextScenery();
  // The worker decodes in order: once a picture queued after them is in, so are they.
  const std::string queuedLast = "bk/bkfold1/bk_n0.png";
  cache->preloadImages({queuedLast});
  ASSERT_NE(cache->addImage(queuedLast), nullptr);

  layerAtLocalHour(12);
  cache->preloadImages({});  // takes in what the worker still holds
  // The paths are read from the textures in use and not asked for with showsFile, which would load
  // the very files whose absence is checked below.
  std::set<std::string> drawn;
  for (engine::Node* child : childrenAtZ(layer, -2).at(0)->getChildren()) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) drawn.insert(sprite->getTexture()->getPath());
  }
  int readAheadAndDrawn = 0;
  for (const char* file :
       {"bk/bkfold2/bk_d0.png", "bk/bkfold2/bk_d1.png", "bk/bkfold3/bk_d0.png", "bk/bkfold3/bk_d1.png"}) {
    const bool shown = drawn.count(engine::FileUtils::getInstance()->fullPathForFilename(file)) > 0;
    readAheadAndDrawn += shown ? 1 : 0;
    EXPECT_EQ(cache->getTextureForKey(file) != nullptr, shown) << file;
  }
  // Two of the four files means both day pictures of a single background. Without this check, a
  // scene that drew neither background would pass the loop with all four textures gone.
  EXPECT_EQ(readAheadAndDrawn, 2);
}
