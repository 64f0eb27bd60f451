// The toast card: drawn by the game over every screen near the bottom, gone after about two
// seconds, never in the way of a touch.
#include "PlatformFunc.h"
#include "ScreenFixture.h"
#include "Toast.h"
#include "ToastReader.h"

namespace {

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
  EXPECT_LT(box.getMaxY(), 1334 * 0.25f);
  EXPECT_GT(box.getMinY(), 0.0f);
  EXPECT_NEAR(box.getMidX(), 375.0f, 1.0f);

  ticks(115);  // 1.9 s: still fully shown
  EXPECT_EQ(card()->getOpacity(), 255);
  ticks(15);   // fading
  ASSERT_NE(card(), nullptr);
  EXPECT_LT(card()->getOpacity(), 255);
  ticks(30);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(shownToast(), "");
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
