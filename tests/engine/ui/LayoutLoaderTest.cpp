/*
 * Feeds layout text to LayoutLoader, from files on a test search path or from strings, and checks
 * the node tree that comes back together with the lines the "ui" log sink collected. The checks
 * rest on one contract: a fault in the text yields an empty plain node and a single logged line
 * with file, line number and cause, while a missing picture or font is logged but leaves the tree
 * intact. Since uiLog grows through a test, loops clear it before each load so that counts and the
 * first entry belong to that load. Frames registered in SetUp supply the sizes that loaded widgets
 * are compared with.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutLoaderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Bare names such as cover.csb and broken.csb are resolved through this path.
    FileUtils::getInstance()->addSearchPath(THREEBOARDS_TEST_DATA, true);
    // The sizes are part of later checks: Sprite_BK must measure 700 x 900, Button_Start 100 x 40
    // and Box_Sound 60 x 60.
    addFrame("bk.png", 700, 900);
    addFrame("btn.png", 100, 40);
    addFrame("btn_on.png", 100, 40);
    addFrame("box.png", 60, 60);
    addFrame("tick.png", 60, 60);
  }
  void TearDown() override {
    // Dropping the instance takes the added search path with it, so the next test starts from a
    // fresh one.
    FileUtils::destroyInstance();
    UiFixture::TearDown();
  }

  // Looks a node up by name and checks its type. EXPECT does not end the test, so a failed lookup
  // or cast is reported and null goes back to the caller; a missing name reports twice, because
  // casting null gives null again.
  template <class T>
  T* find(Node* root, const std::string& name) {
    Node* node = LayoutLoader::findNodeByName(root, name);
    EXPECT_NE(node, nullptr) << name;
    T* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr) << name << " has the wrong type";
    return typed;
  }

  // An empty plain node: what a broken layout loads as.
  static bool isEmptyNode(Node* node) {
    // typeid compares the exact type, so a Layout or Sprite root does not pass, as it would with
    // dynamic_cast. A valid layout of one unnamed Node looks the same, which is why the callers
    // check the log as well.
    return node && typeid(*node) == typeid(Node) && node->getChildrenCount() == 0 && node->getName().empty();
  }
};

TEST_F(LayoutLoaderTest, ListsTheFilePicturesALayoutNamesOnceEach) {
  // cover.csb names panel.png twice, besides sheet frames; a layout that does not parse lists nothing.
  EXPECT_EQ(LayoutLoader::filePicturesIn("cover.csb"), std::vector<std::string>{"panel.png"});
  EXPECT_TRUE(LayoutLoader::filePicturesIn("broken.csb").empty());
  EXPECT_TRUE(LayoutLoader::filePicturesIn("absent.csb").empty());
}

TEST_F(LayoutLoaderTest, LoadsTheTreeWithEveryKindAndItsValues) {
  Node* root = LayoutLoader::createNode("cover.csb");
  ASSERT_NE(root, nullptr);
  // One line at most is allowed here, and the check on Num_Gold below requires that line to exist.
  EXPECT_TRUE(uiLog.size() <= 1) << "only the missing font may be reported";

  auto* panel = dynamic_cast<Layout*>(root);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getName(), "UIRoot");
  EXPECT_EQ(panel->getContentSize(), Size(750, 1334));
  EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
  EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);
  EXPECT_TRUE(panel->isTouchEnabled());
  EXPECT_EQ(panel->getChildrenCount(), 6u);

  auto* bk = find<Sprite>(root, "Sprite_BK");
  EXPECT_EQ(bk->getContentSize(), Size(700, 900));
  EXPECT_EQ(bk->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(bk->getLocalZOrder(), 2);

  // The first of two same-named buttons in depth-first order is the direct child of the sprite.
  auto* start = find<Button>(root, "Button_Start");
  EXPECT_EQ(start->getParent(), bk);
  EXPECT_EQ(start->getTag(), 3);
  EXPECT_EQ(start->getPosition(), Vec2(100, 80));
  EXPECT_EQ(start->getContentSize(), Size(100, 40));
  EXPECT_EQ(start->getTitleText(), "Let's \"go\"");
  EXPECT_FLOAT_EQ(start->getTitleFontSize(), 30);
  EXPECT_EQ(start->getTitleColor(), Color3B(10, 20, 30));
  EXPECT_FLOAT_EQ(start->getZoomScale(), 0.1f);
  EXPECT_TRUE(start->isEnabled());
  // A search from the root would stop at the first Button_Start, so the second one is reached by
  // searching from Holder.
  auto* nested = find<Button>(find<Node>(root, "Holder"), "Button_Start");
  EXPECT_FALSE(nested->isEnabled());

  auto* gold = find<TextBMFont>(root, "Num_Gold");
  EXPECT_EQ(gold->getString(), "120");
  EXPECT_TRUE(logged("cover.csb:7:")) << "the missing font names the file and line";

  auto* box = find<CheckBox>(root, "Box_Sound");
  EXPECT_TRUE(box->isSelected());
  EXPECT_FLOAT_EQ(box->getZoomScale(), 0);
  EXPECT_EQ(box->getContentSize(), Size(60, 60));

  auto* info = find<Text>(root, "Text_Info");
  EXPECT_EQ(info->getString(), "two\nlines");
  EXPECT_FLOAT_EQ(info->getFontSize(), 20);
  EXPECT_FLOAT_EQ(info->getTextAreaWidth(), 300);
  EXPECT_EQ(info->getTextHorizontalAlignment(), TextHAlignment::CENTER);
  EXPECT_EQ(info->getColor(), Color3B(0, 0, 0));
  EXPECT_EQ(info->getAnchorPoint(), Vec2(0, 0.5f));

  auto* icon = find<ImageView>(root, "Image_Icon");
  // The picture keeps its own 80 x 60 while the widget is stretched to 200 x 100. The cap insets
  // are in picture space: 10 off each side leaves 80 - 20 = 60 by 60 - 20 = 40.
  EXPECT_EQ(icon->getPictureSize(), Size(80, 60));
  EXPECT_EQ(icon->getContentSize(), Size(200, 100));
  EXPECT_TRUE(icon->isScale9Enabled());
  EXPECT_EQ(icon->getCapInsets(), Rect(10, 10, 60, 40));
  EXPECT_FLOAT_EQ(icon->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(icon->getScaleY(), 2);
  EXPECT_FLOAT_EQ(icon->getRotation(), 15);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(icon->getOpacity(), 128);

  auto* scroll = find<ScrollView>(root, "Scroll_Root");
  EXPECT_EQ(scroll->getContentSize(), Size(670, 500));
  EXPECT_EQ(scroll->getInnerContainerSize(), Size(670, 1200));
  // The view opens at the top of its content: 500 - 1200 = -700 puts the container's top edge on
  // the view's.
  EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, -700);
  EXPECT_FALSE(scroll->isBounceEnabled());
  auto* bar = find<ImageView>(root, "Image_Bar");
  EXPECT_EQ(bar->getParent(), scroll->getInnerContainer());

  auto* imagePanel = find<Layout>(root, "Panel_Img");
  EXPECT_EQ(imagePanel->getContentSize(), Size(80, 60)) << "a panel without a size takes its picture's";

  EXPECT_EQ(LayoutLoader::findNodeByName(root, "UIRoot"), nullptr) << "the root itself is not compared";
  EXPECT_EQ(LayoutLoader::findNodeByName(root, "Nothing"), nullptr);
}

TEST_F(LayoutLoaderTest, ButtonsFromALayoutTakeTouchesOnceShown) {
  Node* root = LayoutLoader::createNode("cover.csb");
  scene->addChild(root);
  auto* start = find<Button>(root, "Button_Start");
  int clicks = 0;
  start->addClickEventListener([&](Ref*) { ++clicks; });
  // The local origin relative to the anchor is the anchor point itself, so the tap lands on the
  // button wherever its parents place it.
  Vec2 at = start->convertToWorldSpaceAR(Vec2());
  tap(at.x, at.y);
  EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutLoaderTest, BrokenLayoutsLoadAsAnEmptyNodeAndNameTheLineAndTheFault) {
  struct Case {
    const char* text;
    // Counted from 1; 0 stands for a fault of the whole text, as when it holds nothing but
    // comments.
    int line;
    const char* fault;
  };
  // A level is two spaces deep, and a child may be one level below the line before it. Three
  // spaces are no whole level, four under a root skip one, and tabs or an indented first line are
  // refused too.
  const Case cases[] = {
      {"Node name=a\n   Node name=b\n", 2, "bad indentation"},
      {"Node name=a\n    Node name=b\n", 2, "bad indentation"},
      {"Node name=a\n\tNode name=b\n", 2, "bad indentation"},
      {"  Node name=a\n", 1, "bad indentation"},
      {"Node name=a\n  Node\nNode name=c\n", 3, "two roots"},
      {"Node\n  Buton name=x\n", 2, "unknown type 'Buton'"},
      {"Node\n  Sprite colour=1,2,3\n", 2, "unknown key 'colour'"},
      {"Sprite touch=1\n", 1, "unknown key 'touch'"},
      {"Node pos=1\n", 1, "bad value for 'pos'"},
      {"Node pos=1,2,3\n", 1, "bad value for 'pos'"},
      {"Node pos=a,b\n", 1, "bad value for 'pos'"},
      {"Node color=0,0,256\n", 1, "bad value for 'color'"},
      {"Node opacity=300\n", 1, "bad value for 'opacity'"},
      {"Node tag=1.5\n", 1, "bad value for 'tag'"},
      {"Node visible=yes\n", 1, "bad value for 'visible'"},
      {"Button normal=btn.png\n", 1, "not frame:NAME or file:PATH"},
      {"Text align=middle\n", 1, "bad value for 'align'"},
      {"ScrollView direction=up\n", 1, "bad value for 'direction'"},
      {"ImageView slice=1,2,-3,4\n", 1, "bad value for 'slice'"},
      {"Button fontSize=8010\n", 1, "'8010' is not from 1 to 256"},
      {"Node\n  Text fontSize=0\n", 2, "'0' is not from 1 to 256"},
      {"Node name=\"open\n", 1, "unterminated quote"},
      {"Node name=a name=b\n", 1, "given twice"},
      {"Node name=a\"b\n", 1, "stray quote"},
      {"Node name\n", 1, "expected key=value"},
      {"Node\n  Node\n    Node\n      Node pos=x\n", 4, "bad value for 'pos'"},
      {"# only a comment\n\n", 0, "no node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uiLog.clear();
    Node* node = LayoutLoader::createNodeFromString(c.text, "res/case.csb");
    EXPECT_TRUE(isEmptyNode(node));
    // ASSERT, because the next checks read uiLog[0]. Exactly one line also shows that a fault is
    // not reported again on the way out.
    ASSERT_EQ(uiLog.size(), 1u);
    EXPECT_NE(uiLog[0].find("res/case.csb:" + std::to_string(c.line) + ":"), std::string::npos) << uiLog[0];
    EXPECT_NE(uiLog[0].find(c.fault), std::string::npos) << uiLog[0];
  }
}

TEST_F(LayoutLoaderTest, NestingIsCappedBeforeItCanExhaustTheStack) {
  // A chain of nodes, each one level below the one before.
  auto chain = [](int depth) {
    std::string text;
    // Level n is indented by 2n spaces, so chain(2) gives three lines indented by 0, 2 and 4, and
    // chain(depth) has depth + 1 lines.
    for (int level = 0; level <= depth; ++level) text += std::string(2 * level, ' ') + "Node name=n\n";
    return text;
  };
  uiLog.clear();
  Node* deepest = LayoutLoader::createNodeFromString(chain(100), "res/deep.csb");
  EXPECT_TRUE(uiLog.empty());
  int levels = 0;
  // The variable holds the root of the chain; each step to the first child counts one level, so
  // 101 nodes give 100.
  for (Node* node = deepest; !node->getChildren().empty(); node = node->getChildren().front()) ++levels;
  EXPECT_EQ(levels, 100);

  for (int depth : {101, 3000}) {
    SCOPED_TRACE(depth);
    uiLog.clear();
    EXPECT_TRUE(isEmptyNode(LayoutLoader::createNodeFromString(chain(depth), "res/deep.csb")));
    ASSERT_EQ(uiLog.size(), 1u);
    EXPECT_NE(uiLog[0].find("res/deep.csb:102: nested deeper than 100 levels"), std::string::npos)
        << uiLog[0];
  }
}

TEST_F(LayoutLoaderTest, BrokenAndMissingFilesAreReportedByName) {
  EXPECT_TRUE(isEmptyNode(LayoutLoader::createNode("broken.csb")));
  EXPECT_TRUE(logged("broken.csb:3: bad value for 'pos'"));
  EXPECT_TRUE(isEmptyNode(LayoutLoader::createNode("res/NoSuch.csb")));
  EXPECT_TRUE(logged("res/NoSuch.csb"));
}

TEST_F(LayoutLoaderTest, CommentsBlankLinesAndWindowsLineEndsAreAccepted) {
  Node* root = LayoutLoader::createNodeFromString(
      "# head\r\nNode name=a\r\n\r\n  # inside\r\n  Node name=b pos=1,2 \r\n    Node name=c\r\n  Node "
      "name=d\r\n",
      "crlf.csb");
  // A carriage return left on a line would end up in the last value, making the name "a\r", or
  // spoil pos=1,2, which also has a trailing space.
  EXPECT_TRUE(uiLog.empty());
  EXPECT_EQ(root->getName(), "a");
  ASSERT_EQ(root->getChildrenCount(), 2u);
  Node* b = LayoutLoader::findNodeByName(root, "b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getPosition(), Vec2(1, 2));
  EXPECT_EQ(LayoutLoader::findNodeByName(b, "c")->getParent(), b);
  // After c at four spaces, d goes back to two and so becomes a sibling of b.
  EXPECT_EQ(LayoutLoader::findNodeByName(root, "d")->getParent(), root);
}

// A well-formed reference to an absent picture costs a log line and no node. A reference without
// frame: or file: is a fault in the text and rejects the whole layout, as the table of broken
// layouts shows.
TEST_F(LayoutLoaderTest, MissingPicturesAreReportedButTheLayoutStillLoads) {
  Node* root = LayoutLoader::createNodeFromString(
      "Node name=root\n  Button name=b normal=frame:nope.png pos=5,5\n  Sprite name=s image=file:nope.png\n",
      "pics.csb");
  EXPECT_EQ(root->getName(), "root");
  EXPECT_NE(LayoutLoader::findNodeByName(root, "b"), nullptr);
  EXPECT_NE(LayoutLoader::findNodeByName(root, "s"), nullptr);
  EXPECT_TRUE(logged("pics.csb:2: normal 'frame:nope.png' not found"));
  EXPECT_TRUE(logged("pics.csb:3: image 'file:nope.png' not found"));
}

// Makes small random edits to a good layout and accepts two outcomes: an empty node with one
// error, or a load without errors.
TEST_F(LayoutLoaderTest, MangledLayoutsEitherLoadOrFailWithOneLine) {
  std::string good = FileUtils::getInstance()->getStringFromFile("cover.csb");
  ASSERT_FALSE(good.empty());
  // Weighted towards characters with a meaning in the format, such as quotes, separators, line
  // ends and tabs, so that edits hit the syntax often.
  const std::string alphabet = " =,\"\\\n#:.-0123456789abcxyzNTBP\t\r";
  // A fixed seed with mt19937, whose sequence the standard defines, makes a failing round
  // repeatable.
  std::mt19937 random(1234);
  for (int round = 0; round < 400; ++round) {
    std::string text = good;
    int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = alphabet[random() % alphabet.size()];
          break;
        case 1:
          // Removes 1 to 8 characters; erase stops at the end of the string when fewer remain.
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
      }
      // The next edit takes a remainder by text.size(), which must not be zero.
      if (text.empty()) text = "#";
    }
    uiLog.clear();
    Node* node = LayoutLoader::createNodeFromString(text, "m.csb");
    ASSERT_NE(node, nullptr);
    size_t errors = 0;
    // Counts faults in the text. Reports of pictures or fonts that are "not found" or "not loaded"
    // are left out, since the layout still loads with them.
    for (const auto& line : uiLog)
      errors += line.find("m.csb:") == 0 && line.find("not found") == std::string::npos &&
                line.find("not loaded") == std::string::npos;
    if (isEmptyNode(node) && errors == 1) continue;
    EXPECT_EQ(errors, 0u) << text;
    // Releases the round's autoreleased nodes so that trees do not pile up over the loop; node
    // must not be used after this.
    AutoreleasePool::getInstance().clear();
  }
}

}  // namespace
