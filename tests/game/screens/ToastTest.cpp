// The toast card: drawn by the game over every screen near the bottom, gone after about two
// seconds, never in the way of a touch.
#include <box2d/box2d.h>

#include "BSKUnit.h"
#include "PlatformFunc.h"
#include "ScreenFixture.h"
#include "Toast.h"
#include "ToastReader.h"

namespace {

// The scene box of everything drawn under `node` (the union of its pictures' boxes).
engine::Rect drawnBox(engine::Node* node) {
  engine::Rect box = node->getContentSize().width > 0
                         ? sceneBox(node, engine::Rect(engine::Vec2(), node->getContentSize()))
                         : engine::Rect();
  for (engine::Node* child : node->getChildren()) {
    if (!child->isVisible()) continue;
    const engine::Rect inner = drawnBox(child);
    if (inner.size.width <= 0) continue;
    box = box.size.width <= 0 ? inner : box.unionWithRect(inner);
  }
  return box;
}

class ToastTest : public ScreenTest {
 protected:
  engine::Node* card() const { return director->getRunningScene()->getChildByName(Toast::kNodeName); }
};

TEST_F(ToastTest, ShowsNearTheBottomOverEverythingAndFadesAfterTwoSeconds) {
  launch(true);
  PlatformFunc::showToast("First words");
  PlatformFunc::showToast("Second words");  // replaces the first at once
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(shownToast(), "Second words");
  int cards = 0;
  for (engine::Node* child : director->getRunningScene()->getChildren()) {
    cards += child->getName() == Toast::kNodeName;
    if (child != card()) {
      EXPECT_LT(child->getLocalZOrder(), card()->getLocalZOrder());
    }
  }
  EXPECT_EQ(cards, 1);
  const engine::Rect box = card()->getBoundingBox();
  EXPECT_LT(box.getMaxY(), 1334 * 0.6f);
  EXPECT_GT(box.getMinY(), 0.0f);
  EXPECT_NEAR(box.getMidX(), 375.0f, 1.0f);
  for (const engine::Rect& button : shownButtonBoxes())
    EXPECT_FALSE(box.intersectsRect(button)) << "covers a button";

  ticks(115);  // 1.9 s: still fully shown
  EXPECT_EQ(card()->getOpacity(), 255);
  ticks(15);  // fading
  ASSERT_NE(card(), nullptr);
  EXPECT_LT(card()->getOpacity(), 255);
  ticks(30);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(shownToast(), "");
}

// A press's answer during a game stays off the figure, the piece in its hands and the buttons,
// wherever the figure stands.
TEST_F(ToastTest, TheShieldsAnswerLeavesTheThrowingAreaAndTheButtonsUncovered) {
  launch(false);
  for (float x : {100.0f, 225.0f, 350.0f}) {
    SCOPED_TRACE(x);
    ticks(30);
    engine::Node* figure = game()->getPlayerFigure();
    ASSERT_NE(figure, nullptr);
    figure->setPosition(x, 70.0f);
    game()->setWindArrow(0.0f);
    tap(game(), "Button_Item2");
    ASSERT_EQ(shownToast(), "No wind to block on this throw");
    const engine::Rect box = toastBox();
    // The figure as drawn, and the ball in hand (shown or about to be).
    std::vector<engine::Rect> clear = shownButtonBoxes();
    clear.push_back(drawnBox(figure));
    ASSERT_GT(clear.back().size.height, 100.0f) << "the figure is drawn";
    BSKUnit* piece = game()->getThrowUnit();
    ASSERT_NE(piece, nullptr);
    const engine::Vec2 at = GameTool::phy2pix(piece->getMainPhy()->GetPosition());
    clear.push_back(engine::Rect(at.x - 40.0f, at.y - 40.0f, 80.0f, 80.0f));
    for (const engine::Rect& other : clear) {
      EXPECT_FALSE(box.intersectsRect(other))
          << "toast " << box.getMinX() << "," << box.getMinY() << " " << box.size.width << "x"
          << box.size.height << " covers " << other.getMinX() << "," << other.getMinY() << " "
          << other.size.width << "x" << other.size.height;
    }
  }
}

TEST_F(ToastTest, ATouchOnTheCardReachesTheGameBeneath) {
  launch(false);
  ticks(30);
  PlatformFunc::showToast("Press through me");
  const engine::Vec2 centre(card()->getBoundingBox().getMidX(), card()->getBoundingBox().getMidY());
  view->handleTouchesBegin({0}, {view->designToFramePixel(centre)});
  EXPECT_TRUE(game()->getIsAiming());
}

}  // namespace
