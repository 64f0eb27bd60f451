/*
 * Drives buttons, check boxes, panels and image views with touches sent through the view, and
 * checks what their handlers report, what reaches listeners behind them and what a clone carries
 * over. Most tests place a button with addButton, whose handlers append strings to the shared
 * events list, so one comparison covers both which events came and in what order. Tests with
 * several phases clear that list before the phase they judge. Touch points are given with y
 * upwards, as node positions are, and the fixture turns them over for the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Gives the word that addButton's handler writes after the tag, as in "b:began". There is no
// default branch, so compilers that check switches over enums can point out an enumerator added
// later; a value outside the four falls through to "?".
const char* name(Widget::TouchEventType type) {
  switch (type) {
    case Widget::TouchEventType::BEGAN:
      return "began";
    case Widget::TouchEventType::MOVED:
      return "moved";
    case Widget::TouchEventType::ENDED:
      return "ended";
    case Widget::TouchEventType::CANCELED:
      return "canceled";
  }
  return "?";
}

class WidgetTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Both pictures have the same size, so the button's rectangle does not depend on which of them
    // is loaded.
    addFrame("btn.png", 100, 40);
    addFrame("btn_on.png", 100, 40);
  }

  // A 100 x 40 button centred on (200, 300), recording its events and clicks in `events`.
  Button* addButton(Node* parent, const std::string& tag = "b") {
    // The position is in the parent's space, so the button covers x 150 to 250 and y 280 to 320 on
    // screen just when the parent sits at the origin. The returned pointer is for access; the
    // parent keeps the button alive.
    Button* button = Button::create("btn.png", "btn_on.png", "", TextureResType::PLIST);
    button->setPosition(Vec2(200, 300));
    // The tag is captured by value because the handler outlives this call; the list is reached
    // through the fixture.
    button->addTouchEventListener(
        [this, tag](Ref*, Widget::TouchEventType type) { events.push_back(tag + ":" + name(type)); });
    button->addClickEventListener([this, tag](Ref*) { events.push_back(tag + ":click"); });
    parent->addChild(button);
    return button;
  }

  std::vector<std::string> events;
};

TEST_F(WidgetTest, ButtonTakesItsPictureSizeAndReportsAPressReleasedInside) {
  Button* button = addButton(scene);
  EXPECT_EQ(button->getContentSize(), Size(100, 40));
  // Press and release are off centre but inside the rectangle, so the whole area is tested and not
  // just the middle.
  touchBegin(160, 290);
  EXPECT_TRUE(button->isHighlighted());
  touchMove(170, 295);
  touchEnd(170, 295);
  EXPECT_FALSE(button->isHighlighted());
  // The click comes after the ended event, an order that handlers closing a panel on ENDED depend
  // on.
  EXPECT_EQ(events, (std::vector<std::string>{"b:began", "b:moved", "b:ended", "b:click"}));
}

TEST_F(WidgetTest, ButtonPressDraggedOutsideIsCanceledAndBackInsideStillClicks) {
  Button* button = addButton(scene);
  touchBegin(200, 300);
  // x = 400 is well past the right edge at 250. The button still gets the move, since it claimed
  // the touch when it began, but loses its highlight.
  touchMove(400, 300);
  EXPECT_FALSE(button->isHighlighted());
  touchEnd(400, 300);
  // A release outside gives canceled in place of ended, and no click.
  EXPECT_EQ(events, (std::vector<std::string>{"b:began", "b:moved", "b:canceled"}));

  events.clear();
  touchBegin(200, 300);
  touchMove(400, 300);
  // Coming back inside restores the highlight, so leaving the rectangle does not end the press for
  // good.
  touchMove(210, 310);
  EXPECT_TRUE(button->isHighlighted());
  touchEnd(210, 310);
  EXPECT_EQ(events.back(), "b:click");
}

TEST_F(WidgetTest, TouchesThatMustNotReachAButtonFallThroughToTheLayerBehind) {
  // A claiming listener behind the button, on the scene itself.
  int behind = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  // Returning true claims the touch, so the counter shows whether a touch got past the button.
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++behind;
    return true;
  };
  // Scene graph priority offers a touch to nodes drawn in front first, so the scene's own listener
  // comes after the button's.
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*prepare)(Button*);
  };
  const Case cases[] = {
      {"disabled", [](Button* b) { b->setEnabled(false); }},
      {"touch off", [](Button* b) { b->setTouchEnabled(false); }},
      {"hidden", [](Button* b) { b->setVisible(false); }},
      {"parent hidden", [](Button* b) { b->getParent()->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* holder = Node::create();
    scene->addChild(holder, 1);
    Button* button = addButton(holder);
    // Runs after the button has its parent, which the "parent hidden" case reaches through
    // getParent().
    c.prepare(button);
    events.clear();
    behind = 0;
    tap(200, 300);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(behind, 1);
    // Takes this case's button away, so that it cannot affect the next case at the same spot.
    holder->removeFromParent();
  }

  // Outside the button's rectangle (just past its right edge at x = 250).
  addButton(scene);
  events.clear();
  behind = 0;
  tap(251, 300);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(behind, 1);
}

TEST_F(WidgetTest, SwallowingKeepsTheTouchFromTheListenerBehind) {
  int behind = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++behind;
    return true;
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  Button* button = addButton(scene);

  tap(200, 300);
  // The button swallows touches without being told to, so the listener sees nothing until that is
  // switched off.
  EXPECT_EQ(behind, 0);
  button->setSwallowTouches(false);
  tap(200, 300);
  EXPECT_EQ(behind, 1);
  // Both taps clicked: letting the touch through does not take it from the button.
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:click"), 2);
}

TEST_F(WidgetTest, TouchPanelSwallowsWhatLandsOnItButNotBeyondIt) {
  Button* button = addButton(scene);
  Layout* mask = Layout::create();
  mask->setContentSize(Size(750, 600));
  mask->setTouchEnabled(true);
  scene->addChild(mask, 5);  // covers y 0..600, over the button
  // The point lies in both rectangles, and the mask's z-order of 5 puts it in front. It needs no
  // handler to stop the touch.
  tap(200, 300);
  EXPECT_TRUE(events.empty());

  // At y = 900 the button covers 880 to 920, clear of the mask's upper edge at 600.
  button->setPosition(Vec2(200, 900));
  tap(200, 900);
  EXPECT_EQ(events.back(), "b:click");
}

TEST_F(WidgetTest, HandlerMayRemoveItsOwnPanelDuringTheEndedEvent) {
  Layout* panel = Layout::create();
  panel->setContentSize(Size(750, 1334));
  scene->addChild(panel);
  Button* button = addButton(panel);
  // This replaces the touch handler set by addButton, which is why no "b:began" is expected; the
  // click handler is separate and stays.
  button->addTouchEventListener([&](Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    events.push_back("closing");
    panel->removeFromParent();  // the last reference to the panel and the button
  });
  size_t listenersBefore = director->getEventDispatcher()->getListenerCount();
  tap(200, 300);
  ticks(1);
  // The click still arrives after the panel has been removed, so the button has to stay alive
  // until its touch handling is finished.
  EXPECT_EQ(events, (std::vector<std::string>{"closing", "b:click"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // Fewer listeners than before the tap shows that the removed button's listener went with it.
  EXPECT_LT(director->getEventDispatcher()->getListenerCount(), listenersBefore);
  tap(200, 300);  // nothing left to receive it
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTest, ButtonLooksAndTitle) {
  Button* button = addButton(scene);
  button->setTitleText("Buy");
  button->setTitleColor(Color3B::BLACK);
  EXPECT_EQ(button->getTitleText(), "Buy");
  ASSERT_NE(button->getTitleRenderer(), nullptr);
  // The title sits at the centre of the button: half of 100 x 40 here, and half of 300 x 80 after
  // the resize below.
  EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(50, 20));

  button->setBright(false);  // looks disabled, still takes touches
  tap(200, 300);
  EXPECT_EQ(events.back(), "b:click");

  button->setContentSize(Size(300, 80));  // a set size stays when pictures change
  // The new picture is 100 x 40, so a button that followed its picture would shrink back.
  button->loadTextureNormal("btn_on.png", TextureResType::PLIST);
  EXPECT_EQ(button->getContentSize(), Size(300, 80));
  EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(150, 40));
}

TEST_F(WidgetTest, CheckBoxTogglesOnATapAndReportsTheNewState) {
  addFrame("box.png", 60, 60);
  addFrame("tick.png", 60, 60);
  CheckBox* box = CheckBox::create("box.png", "tick.png", TextureResType::PLIST);
  box->setPosition(Vec2(100, 100));
  scene->addChild(box);
  std::vector<std::string> seen;
  box->addEventListener([&](Ref*, CheckBox::EventType type) {
    seen.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
  });
  EXPECT_EQ(box->getContentSize(), Size(60, 60));

  tap(100, 100);
  EXPECT_TRUE(box->isSelected());
  tap(100, 100);
  EXPECT_FALSE(box->isSelected());
  box->setSelected(true);  // set by code: not reported
  touchBegin(100, 100);
  // The box covers 70 to 130 on both axes, so (300, 300) is a release outside.
  touchEnd(300, 300);  // released outside: no toggle
  EXPECT_TRUE(box->isSelected());
  // Two entries for two taps: neither the call to setSelected nor the canceled press added one.
  EXPECT_EQ(seen, (std::vector<std::string>{"selected", "unselected"}));

  // A tab handler that selects its box on ENDED keeps it selected even when it was already.
  box->addTouchEventListener([](Ref* sender, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) static_cast<CheckBox*>(sender)->setSelected(true);
  });
  // The box is selected at this point, so the tap alone would clear it. It stays selected because
  // the handler's setSelected(true) has the last word over the toggle.
  tap(100, 100);
  EXPECT_TRUE(box->isSelected());
}

TEST_F(WidgetTest, CloneCopiesTheWholeSubtreeWithNamesTagsAndPictures) {
  addFrame("bar.png", 600, 120);
  ImageView* bar = ImageView::create("bar.png", TextureResType::PLIST);
  bar->setName("Image_Bar");
  bar->setTag(7);
  bar->setPosition(Vec2(300, 180));
  Button* buy = addButton(bar, "buy");
  buy->setName("Button_Buy");
  buy->setTitleText("Buy");
  buy->setZoomScale(0.3f);
  Text* label = Text::create("Player", "Arial", 30);
  label->setName("Text_Name");
  bar->addChild(label, 3);
  // A sprite is a render node placed among widgets, so the clone has to handle both kinds.
  Sprite* lock = Sprite::createWithSpriteFrameName("btn.png");
  lock->setName("Image_Lock");
  lock->setVisible(false);
  bar->addChild(lock, 2);
  Node* plain = Node::create();
  plain->setName("Holder");
  plain->addChild(TextBMFont::create());  // a child of a plain node is copied too
  bar->addChild(plain);
  scene->addChild(bar);

  // The cast checks that the clone keeps the concrete type and is not just a base widget.
  auto* copy = dynamic_cast<ImageView*>(bar->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getName(), "Image_Bar");
  EXPECT_EQ(copy->getTag(), 7);
  EXPECT_EQ(copy->getPosition(), Vec2(300, 180));
  EXPECT_EQ(copy->getContentSize(), Size(600, 120));
  // Direct children are counted: button, text, sprite and Holder. The font node inside Holder is
  // checked separately below.
  ASSERT_EQ(copy->getChildrenCount(), 4u);

  auto* buyCopy = dynamic_cast<Button*>(LayoutLoader::findNodeByName(copy, "Button_Buy"));
  ASSERT_NE(buyCopy, nullptr);
  // Guards against a clone that shares its children with the original, which the comparisons of
  // values alone would not notice.
  EXPECT_NE(buyCopy, buy);
  EXPECT_EQ(buyCopy->getTitleText(), "Buy");
  EXPECT_FLOAT_EQ(buyCopy->getZoomScale(), 0.3f);
  EXPECT_EQ(buyCopy->getContentSize(), Size(100, 40));
  auto* labelCopy = dynamic_cast<Text*>(LayoutLoader::findNodeByName(copy, "Text_Name"));
  ASSERT_NE(labelCopy, nullptr);
  EXPECT_EQ(labelCopy->getString(), "Player");
  EXPECT_EQ(labelCopy->getLocalZOrder(), 3);
  auto* lockCopy = dynamic_cast<Sprite*>(LayoutLoader::findNodeByName(copy, "Image_Lock"));
  ASSERT_NE(lockCopy, nullptr);
  EXPECT_FALSE(lockCopy->isVisible());
  EXPECT_EQ(lockCopy->getContentSize(), Size(100, 40));
  Node* holderCopy = LayoutLoader::findNodeByName(copy, "Holder");
  ASSERT_NE(holderCopy, nullptr);
  EXPECT_EQ(holderCopy->getChildrenCount(), 1u);

  // The copy is independent and takes touches of its own, without the original's handlers.
  copy->setPosition(Vec2(300, 700));
  labelCopy->setString("Other");
  EXPECT_EQ(label->getString(), "Player");
  scene->addChild(copy);
  int copyClicks = 0;
  buyCopy->addClickEventListener([&](Ref*) { ++copyClicks; });
  Vec2 at = buyCopy->convertToWorldSpaceAR(Vec2());
  events.clear();
  tap(at.x, at.y);
  EXPECT_EQ(copyClicks, 1);
  // The copied button was clicked, yet nothing was recorded under "buy", so the handlers were not
  // copied.
  EXPECT_TRUE(events.empty());
}

}  // namespace
