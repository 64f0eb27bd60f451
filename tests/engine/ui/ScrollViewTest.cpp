#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollViewTest : public UiFixture {
 protected:
  // A 400 x 500 vertical view at (100, 100) with an inner container 400 x 1500, showing its top.
  void SetUp() override {
    UiFixture::SetUp();
    scroll = ScrollView::create();
    scroll->setContentSize(Size(400, 500));
    scroll->setPosition(Vec2(100, 100));
    scroll->setInnerContainerSize(Size(400, 1500));
    scene->addChild(scroll);
  }

  float innerY() const { return scroll->getInnerContainerPosition().y; }

  // Drags from (x, y0) upwards by `step` points per tick, `steps` times, then lifts.
  void flickUp(float x, float y0, float step, int steps) {
    touchBegin(x, y0);
    float y = y0;
    for (int i = 0; i < steps; ++i) {
      ticks(1);
      y += step;
      touchMove(x, y);
    }
    touchEnd(x, y);
  }

  ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, InnerContainerStartsAtTheTopAndChildrenGoIntoIt) {
  EXPECT_FLOAT_EQ(innerY(), -1000);  // its top edge at the view's top edge
  Node* row = Node::create();
  scroll->addChild(row);
  EXPECT_EQ(row->getParent(), scroll->getInnerContainer());
  scroll->removeChild(row);
  EXPECT_EQ(scroll->getInnerContainer()->getChildrenCount(), 0u);

  scroll->setInnerContainerSize(Size(400, 100));  // never smaller than the view
  EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 500));
  EXPECT_FLOAT_EQ(innerY(), 0);
}

TEST_F(ScrollViewTest, JumpsAndTimedScrollsReachTheirEnds) {
  scroll->jumpToBottom();
  EXPECT_FLOAT_EQ(innerY(), 0);
  scroll->jumpToTop();
  EXPECT_FLOAT_EQ(innerY(), -1000);
  scroll->scrollToPercentVertical(50, 0, false);
  EXPECT_FLOAT_EQ(innerY(), -500);

  scroll->scrollToPercentVertical(100, 0.5f, true);
  ticks(15);
  EXPECT_GT(innerY(), -500);
  EXPECT_LT(innerY(), 0);
  ticks(15);
  EXPECT_FLOAT_EQ(innerY(), 0);
  EXPECT_FALSE(scroll->isScrolling());
}

TEST_F(ScrollViewTest, DragMovesTheContentAndAFlickGlidesOnThenStops) {
  // A slow drag with a pause before lifting: the content follows the finger and stays.
  touchBegin(300, 200);
  touchMove(300, 300);
  ticks(30);
  touchEnd(300, 300);
  EXPECT_FLOAT_EQ(innerY(), -900);
  ticks(10);
  EXPECT_FLOAT_EQ(innerY(), -900);

  // A flick: 20 points per tick, then the content keeps going and slows to a stop.
  flickUp(300, 200, 20, 5);
  float released = innerY();
  EXPECT_FLOAT_EQ(released, -800);
  ticks(1);
  float firstGlide = innerY() - released;
  EXPECT_GT(firstGlide, 10);
  ticks(1);
  EXPECT_LT(innerY() - released - firstGlide, firstGlide);  // slowing down
  ticks(300);
  EXPECT_FALSE(scroll->isScrolling());
  float rest = innerY();
  EXPECT_GT(rest, -800 + 100);
  EXPECT_LE(rest, 0);

  // Without inertia the content stops where the finger lifted.
  scroll->jumpToTop();
  scroll->setInertiaScrollEnabled(false);
  flickUp(300, 200, 20, 5);
  ticks(30);
  EXPECT_FLOAT_EQ(innerY(), -900);
}

TEST_F(ScrollViewTest, DirectionLimitsTheAxesADragMoves) {
  struct Case {
    ScrollView::Direction direction;
    Vec2 expected;
  };
  const Case cases[] = {
      {ScrollView::Direction::VERTICAL, Vec2(0, -950)},
      {ScrollView::Direction::HORIZONTAL, Vec2(-50, -1000)},
      {ScrollView::Direction::BOTH, Vec2(-50, -950)},
      {ScrollView::Direction::NONE, Vec2(0, -1000)},
  };
  scroll->setInnerContainerSize(Size(800, 1500));
  scroll->setInertiaScrollEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    scroll->setDirection(c.direction);
    scroll->setInnerContainerPosition(Vec2(0, -1000));
    touchBegin(300, 300);
    touchMove(250, 350);  // left and up
    touchEnd(250, 350);
    EXPECT_EQ(scroll->getInnerContainerPosition(), c.expected);
  }
  scroll->scrollToPercentHorizontal(100, 0, false);
  EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().x, -400);
}

TEST_F(ScrollViewTest, PullingPastAnEdgeBouncesBackOrStopsAtTheEdge) {
  // Pulling down at the top: the content follows at half speed, then returns to the edge.
  touchBegin(300, 300);
  ticks(1);
  touchMove(300, 200);
  EXPECT_FLOAT_EQ(innerY(), -1050);
  ticks(20);
  touchEnd(300, 200);
  EXPECT_TRUE(scroll->isScrolling());
  ticks(120);
  EXPECT_FLOAT_EQ(innerY(), -1000);
  EXPECT_FALSE(scroll->isScrolling());

  // A fast flick past the bottom end comes back to it too.
  flickUp(300, 120, 90, 10);
  ticks(300);
  EXPECT_FLOAT_EQ(innerY(), 0);

  // Without bounce the content never leaves its range.
  scroll->jumpToTop();
  scroll->setBounceEnabled(false);
  touchBegin(300, 300);
  touchMove(300, 200);
  EXPECT_FLOAT_EQ(innerY(), -1000);
  touchEnd(300, 200);
  flickUp(300, 120, 90, 10);
  for (int i = 0; i < 60; ++i) {
    ticks(1);
    ASSERT_LE(innerY(), 0);
  }
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsAndCancelsThePress) {
  addFrame("row.png", 300, 80);
  Button* button = Button::create("row.png", "", "", TextureResType::PLIST);
  button->setPosition(Vec2(200, 1250));  // inner container space: on screen at (300, 350)
  scroll->addChild(button);
  int clicks = 0;
  button->addClickEventListener([&](Ref*) { ++clicks; });

  tap(300, 350);  // a plain tap still clicks
  EXPECT_EQ(clicks, 1);

  touchBegin(300, 350);
  ticks(1);
  touchMove(300, 355);  // small jitter stays a press
  EXPECT_TRUE(button->isHighlighted());
  ticks(1);
  touchMove(300, 450);
  EXPECT_FALSE(button->isHighlighted());
  ticks(20);
  touchEnd(300, 450);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(innerY(), -1000 + 50);
}

TEST_F(ScrollViewTest, ChildrenScrolledOutOfTheViewTakeNoTouches) {
  addFrame("row.png", 300, 80);
  Button* hidden = Button::create("row.png", "", "", TextureResType::PLIST);
  hidden->setPosition(Vec2(200, 200));  // inner y 200 with the top shown: far below the view
  scroll->addChild(hidden);
  int clicks = 0;
  hidden->addClickEventListener([&](Ref*) { ++clicks; });
  Vec2 at = hidden->convertToWorldSpaceAR(Vec2());
  ASSERT_LT(at.y, 100);  // below the view's bottom edge at y = 100
  tap(at.x, at.y);
  EXPECT_EQ(clicks, 0);
  scroll->jumpToBottom();
  at = hidden->convertToWorldSpaceAR(Vec2());
  tap(at.x, at.y);
  EXPECT_EQ(clicks, 1);
}

// The wheel scrolls the view under the pointer, 80 points a notch, down the list when turned
// towards the player, and stops at the ends; a wheel elsewhere or over a hidden view does nothing.
TEST_F(ScrollViewTest, MouseWheelScrollsTheViewUnderThePointer) {
  auto wheel = [&](float x, float y, float notches) {
    view->handleMouseScroll(Vec2(x, 1334 - y), Vec2(0, notches));
  };
  struct Case {
    const char* what;
    float x, y, notches;
    float expectedY;
  };
  const Case cases[] = {
      {"towards the player shows what lies below", 300, 300, -2, -840},
      {"away from the player goes back up", 300, 300, 1, -920},
      {"past the top stops at the top", 300, 300, 5, -1000},
      {"beside the view", 50, 300, -2, -1000},
      {"above the view", 300, 650, -2, -1000},
      {"a long turn stops at the bottom", 300, 300, -100, 0},
  };
  for (const Case& c : cases) {
    wheel(c.x, c.y, c.notches);
    EXPECT_FLOAT_EQ(innerY(), c.expectedY) << c.what;
  }
  scroll->setVisible(false);
  wheel(300, 300, 3);
  EXPECT_FLOAT_EQ(innerY(), 0) << "hidden";
}

TEST_F(ScrollViewTest, CloneCopiesTheInnerContainerAndItsRows) {
  addFrame("row.png", 300, 80);
  ImageView* row = ImageView::create("row.png", TextureResType::PLIST);
  row->setName("Image_Bar");
  row->setPosition(Vec2(200, 1400));
  scroll->addChild(row);
  scroll->setBounceEnabled(false);

  auto* copy = dynamic_cast<ScrollView*>(scroll->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getInnerContainerSize(), Size(400, 1500));
  EXPECT_FLOAT_EQ(copy->getInnerContainerPosition().y, -1000);
  EXPECT_FALSE(copy->isBounceEnabled());
  ASSERT_EQ(copy->getInnerContainer()->getChildrenCount(), 1u);
  Node* rowCopy = LayoutLoader::findNodeByName(copy, "Image_Bar");
  ASSERT_NE(rowCopy, nullptr);
  EXPECT_EQ(rowCopy->getParent(), copy->getInnerContainer());
  EXPECT_EQ(rowCopy->getPosition(), Vec2(200, 1400));
}

}  // namespace
