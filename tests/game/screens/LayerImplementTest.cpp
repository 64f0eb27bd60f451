#include <gtest/gtest.h>

#include "LayerImplement.h"
#include "PlayerData.h"
#include "engine/engine.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A screen of the usual shape: an engine layer first, the popup mix-in second, and a button-like
// touch listener that records what reaches it.
class TestScreen : public Layer, public LayerImplement {
 public:
  // The parent is the layer to lock. The flag is set when that parent is not on screen yet and its
  // lock has to hold once it is shown.
  static TestScreen* create(LayerImplement* parent, bool flag) { return createScreen<TestScreen>(parent, flag); }
  // The mix-in is no engine node itself, so it reaches the node it is part of through this.
  Node* self() override { return this; }
  bool init() override {
    Layer::init();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
      ++touches;
      return true;
    };
    // The listener is tied to this node, so pausing the node's input silences it; that is how the
    // touch count reveals a lock.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
  }
  int touches = 0;
};

class LayerImplementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set first, so that whatever the player data saves during a test lands in the temporary
    // folder.
    FileUtils::getInstance()->setWritablePath(::testing::TempDir() + "layerimpl");
    auto* view = View::createWithFrameSize(Size(750, 1334));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    Director::getInstance()->setView(view);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    game = TestScreen::create(nullptr, false);
    scene->addChild(game);
    // One frame makes the scene the running one before a test sends its first touch.
    tick();
  }
  void TearDown() override {
    Director::destroyInstance();
    // The player data is a singleton and would carry gold and item counts over into the next test.
    PlayerData::purge();
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) Director::getInstance()->tick();
  }
  void touchAt(float x, float y) {
    View* view = Director::getInstance()->getView();
    // Window coordinates run down from the top while the tests count up from the bottom, so y is
    // flipped: 100 becomes 1234. Frame and design size are equal, so no scaling is needed.
    view->handleTouchesBegin({1}, {Vec2(x, 1334 - y)});
    view->handleTouchesEnd({1}, {Vec2(x, 1334 - y)});
  }
  TestScreen* open(LayerImplement* parent, int z = 10) {
    TestScreen* popup = TestScreen::create(parent, false);
    popup->setVisible(false);  // hidden popups still lock; they just don't take the touch here
    scene->addChild(popup, z);
    return popup;
  }

  Scene* scene = nullptr;
  TestScreen* game = nullptr;
};

TEST_F(LayerImplementTest, PopupLocksItsParentUntilTheFrameAfterItCloses) {
  TestScreen* popup = open(game);
  touchAt(100, 100);
  EXPECT_EQ(game->touches, 0);
  bool closed = false;
  popup->setOverFunc([&] { closed = true; });
  popup->removeOnNext();
  EXPECT_FALSE(closed);
  tick();  // the close runs: call-back, unlock (decision pending), removal
  EXPECT_TRUE(closed);
  EXPECT_EQ(popup->getParent(), nullptr);
  tick();  // the parent's decision resumes its input
  touchAt(100, 100);
  EXPECT_EQ(game->touches, 1);
}

// The locks add up to 2. The first close brings the count to 1, which must keep the parent locked
// however many frames pass.
TEST_F(LayerImplementTest, ParentResumesOnlyAfterBothPopupsClose) {
  TestScreen* first = open(game);
  TestScreen* second = open(game);
  first->removeOnNext();
  tick(3);
  touchAt(100, 100);
  EXPECT_EQ(game->touches, 0);
  EXPECT_EQ(game->lockCount, 1);
  second->removeOnNext();
  tick(3);
  touchAt(100, 100);
  EXPECT_EQ(game->touches, 1);
}

TEST_F(LayerImplementTest, ClosingOneAndOpeningAnotherInOneFrameNeverResumes) {
  TestScreen* revive = open(game);
  // The call-back runs before the unlock, so the count goes 1, 2, 1 and is not 0 when the parent
  // decides whether to resume.
  revive->setOverFunc([this] { open(game); });  // the game-over screen replaces the revive offer
  revive->removeOnNext();
  for (int i = 0; i < 4; ++i) {
    tick();
    // A touch in each frame would catch even a single frame of open input.
    touchAt(100, 100);
  }
  EXPECT_EQ(game->touches, 0);
  EXPECT_EQ(game->lockCount, 1);
}

TEST_F(LayerImplementTest, DeferredLockOfALayerNotYetShownHolds) {
  TestScreen* fresh = TestScreen::create(nullptr, false);
  // The parent is in no scene at this point, so a lock applied at once could be undone when the
  // layer enters one.
  TestScreen* cover = TestScreen::create(fresh, true);
  Scene* next = Scene::create();
  next->addChild(fresh);
  next->addChild(cover, 10);
  cover->setVisible(false);
  Director::getInstance()->replaceScene(next);
  tick(2);
  touchAt(100, 100);
  EXPECT_EQ(fresh->touches, 0);
  EXPECT_EQ(cover->touches, 1);  // the cover itself takes input
}

// An unlock without a matching lock takes the count to -1, and that must still count as open, not
// as locked.
TEST_F(LayerImplementTest, UnlockBelowZeroResumes) {
  game->unlockInput();
  tick();
  EXPECT_EQ(game->lockCount, -1);
  touchAt(100, 100);
  EXPECT_EQ(game->touches, 1);
}

TEST_F(LayerImplementTest, BlackMaskTakesTouchesBeneathThePopup) {
  // Made without a parent, so no lock is involved and the mask alone is looked at.
  TestScreen* popup = TestScreen::create(nullptr, false);
  popup->createBlackMask(150);
  scene->addChild(popup, 10);
  Node* mask = popup->getChildren().front();
  // The low order puts the mask behind the popup's other children, and its size covers the whole
  // design area.
  EXPECT_EQ(mask->getLocalZOrder(), -100);
  EXPECT_EQ(mask->getContentSize(), Size(750, 1334));
}

TEST_F(LayerImplementTest, GoldAndItemRefreshWalkTheParentChain) {
  auto* hudGold = ui::TextBMFont::create();
  auto* hudItem = ui::TextBMFont::create();
  game->addChild(hudGold);
  game->addChild(hudItem);
  game->goldLabel = hudGold;
  // Item label 1 goes with saved key 101, that is, 100 plus the index.
  game->itemLabels[1] = hudItem;
  TestScreen* shop = open(game);
  TestScreen* pack = open(shop, 20);  // no labels of its own
  PlayerData::getInstance()->setData(0, 75);
  PlayerData::getInstance()->setData(101, 4);
  // The call starts two popups up, and neither has labels, so the new values reach the game's
  // labels only by climbing from pack to shop to game.
  pack->goldNumUpdate();
  pack->itemNumUpdate();
  EXPECT_EQ(hudGold->getString(), "75");
  EXPECT_EQ(hudItem->getString(), "4");
}

}  // namespace
