// The tasks of the current level during a game: the column of icons, their tips and counters,
// the stamp on each finished task, and the reward screen of a level-up.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "engine/core/Action.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kNear = 0.5f;

// A node's box in design points on the screen.
engine::Rect worldBox(const engine::Node* node) {
  return node->getNodeToWorldTransform().apply(engine::Rect(engine::Vec2(), node->getContentSize()));
}

bool showsFrame(engine::Node* node, const std::string& frame) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && wanted && sprite->isFrameDisplayed(wanted);
}

engine::Node* childAtZ(engine::Node* parent, int z) {
  for (engine::Node* child : parent->getChildren()) {
    if (child->getLocalZOrder() == z) return child;
  }
  return nullptr;
}

void expectAt(const engine::Node* node, const engine::Vec2& at) {
  EXPECT_NEAR(node->getPosition().x, at.x, kNear);
  EXPECT_NEAR(node->getPosition().y, at.y, kNear);
}

class TaskTrackingTest : public GameplayTest {
 protected:
  // A game at appellation `level` with the tasks of `doneMask` finished in earlier games.
  void startAtLevel(int level, int doneMask) {
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, doneMask);
    AchievementData::getInstance()->setUpdateLayer(layer);
    startGame();
  }

  AchievementData* tasks() const { return AchievementData::getInstance(); }

  std::vector<int> shownIds() const {
    std::vector<int> ids;
    for (engine::ui::TextBMFont* label : layer->getTaskLabels()) ids.push_back(label->getTag());
    return ids;
  }

  engine::ui::TextBMFont* counter(int id) const {
    for (engine::ui::TextBMFont* label : layer->getTaskLabels()) {
      if (label->getTag() == id) return label;
    }
    return nullptr;
  }

  engine::ui::Button* icon(int id) const {
    engine::ui::TextBMFont* label = counter(id);
    return label ? dynamic_cast<engine::ui::Button*>(label->getParent()) : nullptr;
  }

  // Task icons present in the heads-up layout (leaving ones included).
  int iconsInHud() const {
    int n = 0;
    for (engine::Node* child : layer->getChildByName("GameHighUI")->getChildren()) {
      n += dynamic_cast<engine::ui::Button*>(child) && child->getLocalZOrder() == -1 && childAtZ(child, 1) &&
           showsFrame(childAtZ(child, 1), "task" + std::to_string(child->getTag()) + "_icon.png");
    }
    return n;
  }

  void tapAt(const engine::Vec2& design) {
    const engine::Vec2 pixel = director->getView()->designToFramePixel(design);
    director->getView()->handleTouchesBegin({1}, {pixel});
    director->getView()->handleTouchesEnd({1}, {pixel});
  }

  void tap(engine::Node* node) {
    tapAt(node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2}));
  }

  int seconds(float s) const { return static_cast<int>(s * 60.0f + 0.5f); }

  // The text of the tip showing on an icon (inside its clip), or null.
  static engine::Label* tipText(engine::Node* icon) {
    engine::Node* clip = childAtZ(icon, 6);
    return clip && clip->getChildrenCount() == 1 ? dynamic_cast<engine::Label*>(clip->getChildren().front())
                                                 : nullptr;
  }
};

TEST_F(TaskTrackingTest, ColumnShowsTheUnfinishedTasksTopDown) {
  struct Case {
    int level, mask;
    std::vector<int> ids;
  };
  // Level 6 sets tasks 1, 4, 8 and 9; level 0 sets 0 and 6.
  const std::vector<Case> cases = {{6, 0, {1, 4, 8, 9}}, {6, 0b0101, {4, 9}}, {0, 0b01, {6}}, {0, 0b11, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " mask " + std::to_string(c.mask));
    freshLayer();
    startAtLevel(c.level, c.mask);
    ASSERT_EQ(shownIds(), c.ids);
    for (size_t row = 0; row < c.ids.size(); ++row) {
      engine::ui::Button* button = icon(c.ids[row]);
      EXPECT_EQ(button->getParent(), layer->getChildByName("GameHighUI"));
      EXPECT_EQ(button->getTag(), c.ids[row]);
      expectAt(button, {42.0f, 1185.0f - 116.0f * row});
      engine::ui::TextBMFont* label = counter(c.ids[row]);
      EXPECT_EQ(label->getString(), "0");
      EXPECT_EQ(label->getFntFile(), "res/font/cheertext.fnt");
      EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
      // At its target the count stays inside its icon's frame, as on the tasks screen.
      label->setString(std::to_string(tasks()->getGameMaxNum(c.ids[row])));
      const engine::Rect frame = worldBox(button), count = worldBox(label);
      EXPECT_TRUE(frame.containsPoint(count.origin) &&
                  frame.containsPoint({count.getMaxX(), count.getMaxY()}))
          << label->getString() << " at (" << count.getMinX() << ", " << count.getMinY() << ")-("
          << count.getMaxX() << ", " << count.getMaxY() << ") in the frame (" << frame.getMinX() << ", "
          << frame.getMinY() << ")-(" << frame.getMaxX() << ", " << frame.getMaxY() << ")";
    }
    EXPECT_EQ(iconsInHud(), static_cast<int>(c.ids.size()));
  }

  // A new game rebuilds the column; the old icons go on the next frame.
  startGame();
  ticks(1);
  EXPECT_EQ(iconsInHud(), 0);
  freshLayer();
  startAtLevel(6, 0);
  startGame();
  ticks(1);
  EXPECT_EQ(iconsInHud(), 4);
}

TEST_F(TaskTrackingTest, TipsOpenOneAfterAnotherAndIconsIgnoreTapsWhileTheyShow) {
  startAtLevel(6, 0b0101);  // tasks 4 (position 1) and 9 (position 3) to do
  engine::ui::Button* first = icon(4);
  engine::ui::Button* last = icon(9);
  // startGame's settling frames ran 0.5 s: both tips are out, opened 0.2 s and 0.4 s after the start.
  for (engine::ui::Button* button : {first, last}) {
    ASSERT_NE(childAtZ(button, 5), nullptr);
    EXPECT_FALSE(button->isEnabled());
  }
  EXPECT_GT(childAtZ(first, 5)->getScaleX(), childAtZ(last, 5)->getScaleX()) << "the upper tip opened first";
  engine::Label* text = tipText(first);
  ASSERT_NE(text, nullptr);
  const std::string line = text->getString();
  EXPECT_NE(line.find(std::to_string(tasks()->getGameMaxNum(4))), std::string::npos) << line;
  EXPECT_EQ(line.find("@n"), std::string::npos) << line;
  EXPECT_EQ(line.find("\\n"), std::string::npos) << line;

  tap(first);
  ticks(1);
  EXPECT_EQ(first->getChildrenCount(), 4u) << "picture, counter, one tip background and its text";

  ticks(seconds(3.6f));
  EXPECT_TRUE(first->isEnabled());
  EXPECT_EQ(first->getChildrenCount(), 2u) << "the tip and its text are gone";
  tap(first);
  EXPECT_NE(childAtZ(first, 5), nullptr);
  EXPECT_FALSE(first->isEnabled());
}

TEST_F(TaskTrackingTest, TipsReadRightForTheirTargetAndFitTheirBandClearOfTheClockAndTheWind) {
  struct Case {
    int level, id;
    std::string tip;  // "" where only the fit is checked
  };
  std::vector<Case> cases = {{2, 4, "Play 1 final shot"},    {6, 4, "Play 2 final shots"},
                             {3, 5, "Get 1 combo of three"}, {7, 5, "Get 2 combos of three"},
                             {2, 8, "Sink 1 trick basket"},  {1, 1, "Win 9 bonus seconds"}};
  for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) cases.push_back({level, -1, ""});
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    freshLayer();
    startAtLevel(c.level, 0);
    ticks(seconds(0.5f));  // the fourth tip opens 0.4 s after the start, in 0.3 s
    const engine::Rect clock = worldBox(GameTool::findUINode(layer, "Sprite_Time"));
    std::vector<engine::Rect> arrows;
    for (float wind : {-1.0f, 1.0f}) {
      layer->setWindArrow(wind);
      arrows.push_back(worldBox(layer->getWindArrow()));
    }
    for (engine::ui::TextBMFont* label : layer->getTaskLabels()) {
      engine::Node* button = label->getParent();
      engine::Node* band = childAtZ(button, 5);
      engine::Label* text = tipText(button);
      ASSERT_TRUE(band && text) << "task " << button->getTag();
      if (button->getTag() == c.id) {
        EXPECT_EQ(text->getString(), c.tip);
      }
      ASSERT_FLOAT_EQ(band->getScaleX(), 11.0f) << "the tip is open";
      const engine::Rect shown = worldBox(band), words = worldBox(text);
      EXPECT_LE(words.getMaxX(), shown.getMaxX()) << text->getString();
      EXPECT_GE(words.getMinY(), shown.getMinY()) << text->getString();
      EXPECT_LE(words.getMaxY(), shown.getMaxY()) << text->getString();
      EXPECT_FALSE(shown.intersectsRect(clock)) << "task " << button->getTag() << "'s tip covers the clock";
      for (const engine::Rect& arrow : arrows) {
        EXPECT_FALSE(shown.intersectsRect(arrow))
            << "task " << button->getTag() << "'s tip covers the wind arrow";
      }
    }
  }
}

TEST_F(TaskTrackingTest, TipTextShowsOnlyWhereItsBandIsWhileItOpensAndCloses) {
  startAtLevel(1, 0);  // "Win 9 bonus seconds" on the second icon
  engine::ui::Button* button = icon(1);
  ticks(seconds(3.7f));  // the opening tips have closed
  ASSERT_TRUE(button->isEnabled());
  tap(button);

  // The icon drawn alone over a plain colour: nothing of the tip may show right of its band.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    engine::Renderer renderer(sdl);
    engine::AffineTransform flip;
    flip.d = -1.0f;
    flip.ty = 1334.0f;
    renderer.setDesignToPixel(flip);
    const engine::Color4B ground(255, 0, 255, 255);
    int sampled = 0;
    for (int frame = 1; frame <= seconds(3.6f); ++frame) {
      ticks(1);
      engine::Node* band = childAtZ(button, 5);
      engine::Label* text = tipText(button);
      if (!band || !text) break;
      const float scale = band->getScaleX();
      if (scale >= 11.0f || text->getOpacity() == 0)
        continue;  // only a growing or shrinking band with its text
      ++sampled;
      renderer.clear(ground);
      button->visit(&renderer, button->getParent()->getNodeToWorldTransform());
      renderer.flush();
      const engine::Rect shown = worldBox(band);
      const int right = static_cast<int>(shown.getMaxX()) + 2;
      const int top = 1334 - static_cast<int>(shown.getMaxY()),
                bottom = 1334 - static_cast<int>(shown.getMinY());
      int spilled = 0;
      for (int y = std::max(0, top); y < std::min(1334, bottom); ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = std::max(0, right); x < 750; ++x) {
          spilled += row[4 * x] != ground.r || row[4 * x + 1] != ground.g || row[4 * x + 2] != ground.b;
        }
      }
      EXPECT_EQ(spilled, 0) << "frame " << frame << ", band at " << scale << " of 11";
    }
    EXPECT_GE(sampled, 20) << "the opening and the closing were both drawn";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(TaskTrackingTest, CountersFollowTheGameAndPulseOnlyWhenTheyGrow) {
  startAtLevel(0, 0);  // task 0: score 10; task 6: 3 clean baskets
  BSKUnit* ball = layer->getThrowUnit();
  launch(basketCentre(0) + engine::Vec2(0, 60), b2Vec2(0.0f, -8.0f));
  for (int frame = 0; frame < 40 && layer->getScore() == 0; ++frame) ticks(1);
  ASSERT_EQ(layer->getScore(), 3);
  EXPECT_EQ(counter(6)->getString(), "1");
  EXPECT_EQ(counter(0)->getString(), "3");
  for (int id : {0, 6}) EXPECT_NE(counter(id)->getActionByTag(BSKGameScene::kTaskPulseTag), nullptr) << id;
  runUntilNextPiece(ball);

  // A refresh that finds nothing grown rewrites the counters without a pulse.
  layer->taskChange();
  EXPECT_EQ(counter(6)->getString(), "1");
  EXPECT_EQ(counter(6)->getActionByTag(BSKGameScene::kTaskPulseTag), nullptr);

  // A second growth mid-pulse restarts it from the resting size.
  engine::ui::TextBMFont* clean = counter(6);
  tasks()->plusAchieve(6, 1);
  ticks(5);
  ASSERT_GT(clean->getScale(), 0.6f);
  tasks()->plusAchieve(6, 1);
  EXPECT_EQ(clean->getString(), "3");
  EXPECT_FLOAT_EQ(clean->getScale(), 0.5f);
  EXPECT_NE(clean->getActionByTag(BSKGameScene::kTaskPulseTag), nullptr);
}

TEST_F(TaskTrackingTest, FinishedTasksAreStampedOneEveryThreeSeconds) {
  startAtLevel(6, 0);  // tasks 1, 4, 8, 9 in rows 0 to 3
  engine::RefPtr<engine::ui::Button> second(icon(4)), third(icon(8)), fourth(icon(9));
  // One basket finishing three tasks at once.
  tasks()->plusAchieve(4, 2);
  tasks()->plusAchieve(8, 3);
  tasks()->plusAchieve(9, 1);
  EXPECT_EQ(shownIds(), (std::vector<int>{1, 8, 9}));
  engine::Node* stamp = childAtZ(second.get(), 2);
  ASSERT_NE(stamp, nullptr);
  EXPECT_TRUE(showsFrame(stamp, "tasksign.png"));
  expectAt(stamp, {40.0f, 41.0f});
  EXPECT_EQ(childAtZ(third.get(), 2), nullptr);

  ticks(seconds(2.05f));
  EXPECT_EQ(second->getParent(), nullptr) << "the stamped icon has left";
  expectAt(third.get(), {42.0f, 1185.0f - 116.0f});
  expectAt(fourth.get(), {42.0f, 1185.0f - 232.0f});

  ticks(seconds(1.0f));  // 3 s after the first stamp
  EXPECT_NE(childAtZ(third.get(), 2), nullptr);
  EXPECT_EQ(shownIds(), (std::vector<int>{1, 9}));
  ticks(seconds(3.0f));
  EXPECT_NE(childAtZ(fourth.get(), 2), nullptr) << "the third finished task is reached too";
  EXPECT_EQ(shownIds(), (std::vector<int>{1}));
  ticks(seconds(2.5f));
  EXPECT_EQ(iconsInHud(), 1);
  expectAt(icon(1), {42.0f, 1185.0f});
  ticks(seconds(0.6f));  // the last repeat finds nothing and arms no other
  EXPECT_EQ(layer->getActionByTag(BSKGameScene::kTaskFinishTag), nullptr);
  EXPECT_EQ(layer->getChildByName("RewardPanel"), nullptr);
}

TEST_F(TaskTrackingTest, LevelUpPausesBehindTheRewardAndGrantsItOnce) {
  // Level 2 sets tasks 0, 4 and 8; level 3 gives player figure 1.
  PlayerData::getInstance()->setData(0, 50);
  startAtLevel(2, 0b011);
  layer->timeChange(0);
  tasks()->plusAchieve(8, 1);

  engine::Node* panel = layer->getChildByName("RewardPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 100);
  engine::Node* background = childAtZ(panel, 2);
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(showsFrame(background, "rewardbk.png"));
  expectAt(background, {375.0f, 1334.0f * 0.6f});
  EXPECT_TRUE(showsFrame(childAtZ(background, 2), "taskbt_player1.png"));
  EXPECT_TRUE(showsFrame(childAtZ(background, 3), "appellation3_circle.png"));
  PlayerData* data = PlayerData::getInstance();
  EXPECT_EQ(data->getDataInt(2), 3);
  EXPECT_EQ(data->getDataInt(3), 0);
  EXPECT_TRUE(data->getDataBool(202));
  EXPECT_EQ(data->getDataInt(0), 50);

  // Paused until the button is pressed: the clock stands, the light turns, the pause button
  // beneath the panel opens nothing.
  const size_t sceneChildren = scene->getChildrenCount();
  ticks(seconds(2.0f));
  EXPECT_EQ(layer->getTimeCount(), 60);
  EXPECT_NEAR(childAtZ(background, 1)->getRotation(), 180.0f, 2.0f);
  EXPECT_FLOAT_EQ(background->getScale(), 1.0f);
  tap(GameTool::findUINode(layer->getChildByName("GameHighUI"), "Button_Pause"));
  ticks(1);
  EXPECT_EQ(scene->getChildrenCount(), sceneChildren);
  EXPECT_EQ(tasks()->getGameNum(8), 1) << "the finished level still answers";

  engine::Node* close = GameTool::findUINode(panel, "Button_RewardBack");
  ASSERT_NE(close, nullptr);
  expectAt(close, {375.0f, 100.0f});
  tap(close);
  tap(close);  // a second tap, or the back key, before the panel has gone changes nothing
  engine::EventKeyboard back(engine::KeyCode::Back, false);
  director->getEventDispatcher()->dispatchEvent(&back);
  ticks(1);
  EXPECT_EQ(layer->getChildByName("RewardPanel"), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), sceneChildren) << "nor does the key open the pause screen";
  EXPECT_EQ(shownIds(), (std::vector<int>{0, 1, 5}));
  ticks(seconds(1.0f));
  EXPECT_EQ(layer->getTimeCount(), 59) << "play resumed";
  EXPECT_EQ(iconsInHud(), 3);

  tasks()->plusAchieve(5, 1);
  EXPECT_EQ(data->getDataInt(2), 3);
  EXPECT_EQ(data->getDataInt(0), 50) << "no second reward";
  EXPECT_EQ(layer->getChildByName("RewardPanel"), nullptr);
}

// A level-up while the finger is down pauses the scene, so the lift never reaches the game: the
// aim is dropped with the pause instead of staying open with no finger behind it.
TEST_F(TaskTrackingTest, ALevelUpDuringAnAimDropsTheAim) {
  startAtLevel(2, 0b011);
  const engine::Vec2 hand = GameTool::phy2pix(layer->getThrowUnit()->getMainPhy()->GetPosition());
  touch(engine::EventTouch::Phase::Began, hand);
  ASSERT_TRUE(layer->getIsAiming());
  tasks()->plusAchieve(8, 1);
  engine::Node* panel = layer->getChildByName("RewardPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(layer->getIsAiming());
  EXPECT_FALSE(layer->getLineNode()->isVisible());
  touch(engine::EventTouch::Phase::Ended, hand + engine::Vec2(100, 200));  // lifted behind the panel
  tap(GameTool::findUINode(panel, "Button_RewardBack"));
  ticks(2);
  EXPECT_FALSE(layer->getIsAiming());
  EXPECT_FALSE(layer->getIsThrowing());
  drag(hand, hand + engine::Vec2(100, 200));
  EXPECT_TRUE(layer->getIsThrowing()) << "the next drag throws";
}

TEST_F(TaskTrackingTest, TaskDataCallsOnlyTheLiveGameScene) {
  director->replaceScene(BSKGameScene::createScene(false));
  ticks(1);
  AchievementListener* registered = tasks()->getUpdateLayer();
  ASSERT_NE(registered, nullptr);
  EXPECT_NE(registered, static_cast<AchievementListener*>(layer));
  freshLayer();  // the scene of createScene goes, and nothing new registered
  EXPECT_EQ(tasks()->getUpdateLayer(), nullptr);
  tasks()->plusAchieve(6, 1);
}

}  // namespace
