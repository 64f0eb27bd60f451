/*
 * Draws UI widgets with SDL's software renderer and checks the colour of chosen pixels. Each test
 * builds small pictures with addFrame(), lets a widget find them by frame name, draws it with
 * render() or renderToTarget(), and probes the result through at() and near(). Both drawing
 * helpers replace the same pixel buffer and its recorded size, so a probe refers to the latest
 * drawing. Probe points are worked out by hand from the widget's position, size and picture.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "LabelFonts.h"
#include "engine/engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kSize = 200;
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// Widgets drawn by the software renderer into a surface and read back (design y up, 1 point = 1 pixel).
class DrawingTest : public ::testing::Test {
 protected:
  // A fatal failure in here makes gtest skip the test body, so the tests use the renderer without
  // checking it again.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<Renderer>(sdl_, surface_);  // composited on the CPU, as headless runs draw
    // Maps design y to 200 - y: the bottom edge, y = 0, lands at pixel row edge 200 and the top, y
    // = 200, at 0. at() undoes the same flip when it reads.
    AffineTransform flip;
    flip.d = -1;
    flip.ty = kSize;
    renderer_->setDesignToPixel(flip);
    useLabelFonts();
  }
  // Goes from users to what they use: the engine's singletons and pooled objects first, then the
  // Renderer, then the SDL renderer it wraps, then the surface that one draws into, and SDL itself
  // last. Dropping the singletons also keeps frames and state from reaching the next test.
  void TearDown() override {
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    SDL_Quit();
  }

  // A w x h picture coloured by `color(x, y)` (pixels, origin top left), cached as frame `name`.
  static void addFrame(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& color) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Color4B c = color(x, y);
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    }
    Texture2D* texture = Texture2D::createWithPixels(rgba.data(), w, h);
    // Without smoothing, a stretched picture keeps hard colour borders, so probes a few points
    // from a border still read a pure colour.
    texture->setAntiAlias(false);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
  }

  // Through a render target, as screen pictures and off-screen frames are drawn.
  void renderToTarget(Node* node, int width, int height) {
    RenderTexture* target = RenderTexture::create(renderer_.get(), width, height);
    ASSERT_NE(target, nullptr);
    // Opaque black, the same background render() starts from, so undrawn points compare equal to
    // kBlack in either case.
    target->beginWithClear(0, 0, 0, 1);
    target->drawNode(node);
    target->end();
    pixels_ = target->readPixels();
    wide_ = width;
    high_ = height;
    ASSERT_EQ(pixels_.size(), size_t(width * height * 4));
  }

  void render(Node* node) {
    // Tests draw the same widget several times; without clearing, the red that shows outside the
    // panel before clipping would still be there afterwards.
    renderer_->clear(kBlack);
    node->visit(renderer_.get(), AffineTransform::IDENTITY);
    // Drawing that is still queued has to reach the surface before it is read back.
    renderer_->flush();
    wide_ = high_ = kSize;
    ASSERT_TRUE(renderer_->readPixels(0, 0, kSize, kSize, pixels_));
  }

  // The pixel under design point (x, y).
  Color4B at(int x, int y) const {
    // Rows are stored top first, four bytes a pixel. On the 200 x 200 surface, at(0, 0) is row
    // 199, column 0, so byte 199 * 200 * 4 = 159200. There is no range check: x and y must lie
    // inside the last drawing.
    const std::uint8_t* p = &pixels_[size_t((high_ - 1 - y) * wide_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
  }

  // Compares red, green and blue, each within the tolerance, to absorb rounding in blending; alpha
  // is ignored. Returning an AssertionResult lets EXPECT_TRUE print both colours on failure.
  static ::testing::AssertionResult near(const Color4B& got, const Color4B& want, int tolerance = 10) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
           << "," << int(want.g) << "," << int(want.b) << ")";
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  // Must change together with pixels_, since at() computes its row offset from them.
  int wide_ = kSize, high_ = kSize;  // the size of what pixels_ holds
};

TEST_F(DrawingTest, ButtonStretchesItsPictureAndShowsThePressedOneWhileHeld) {
  // Normal: red left half, green right half. Pressed: all blue.
  addFrame("n.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
  addFrame("p.png", 10, 10, [](int, int) { return kBlue; });
  Button* button = Button::create("n.png", "p.png", "", TextureResType::PLIST);
  button->setContentSize(Size(100, 50));
  button->setZoomScale(0);
  button->setAnchorPoint(Vec2(0, 0));
  button->setPosition(Vec2(50, 50));

  render(button);
  // The button covers x 50 to 150 and y 50 to 100. Ten columns stretched to 100 points make each
  // 10 wide, so red turns to green at x = 50 + 5 * 10 = 100.
  EXPECT_TRUE(near(at(51, 51), kRed));
  EXPECT_TRUE(near(at(90, 98), kRed));
  EXPECT_TRUE(near(at(115, 51), kGreen));
  EXPECT_TRUE(near(at(148, 98), kGreen));
  EXPECT_TRUE(near(at(48, 75), kBlack)) << "nothing before the left edge";
  EXPECT_TRUE(near(at(152, 75), kBlack)) << "nothing past the content size";

  button->setHighlighted(true);
  render(button);
  EXPECT_TRUE(near(at(75, 75), kBlue));

  button->setHighlighted(false);
  button->setEnabled(false);  // no disabled picture: the normal one, darkened
  render(button);
  EXPECT_TRUE(near(at(75, 75), Color4B(166, 0, 0, 255)));
}

TEST_F(DrawingTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
  // 30 x 30: a red 10-pixel frame around a green middle.
  addFrame("frame.png", 30, 30, [](int x, int y) {
    bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
    return edge ? kRed : kGreen;
  });
  ImageView* view = ImageView::create("frame.png", TextureResType::PLIST);
  view->setScale9Enabled(true);
  // The insets give the stretchable centre, leaving 10 pixels fixed on each side. In a 160 x 100
  // view at (20, 20), green should span x 30 to 170 and y 30 to 110, and the probes sit just
  // either side of those limits.
  view->setCapInsets(Rect(10, 10, 10, 10));
  view->setContentSize(Size(160, 100));
  view->setAnchorPoint(Vec2(0, 0));
  view->setPosition(Vec2(20, 20));

  render(view);
  EXPECT_TRUE(near(at(25, 25), kRed)) << "corner";
  EXPECT_TRUE(near(at(28, 70), kRed)) << "left edge keeps 10 points";
  EXPECT_TRUE(near(at(33, 70), kGreen)) << "middle starts after the edge";
  EXPECT_TRUE(near(at(100, 115), kRed)) << "top edge";
  EXPECT_TRUE(near(at(100, 105), kGreen));
  EXPECT_TRUE(near(at(175, 70), kRed)) << "right edge";
  EXPECT_TRUE(near(at(165, 70), kGreen));
}

TEST_F(DrawingTest, NineSliceWithAnEmptyMiddleStretchesThePixelsAtTheCapLines) {
  // 20 x 20: a blue 4-pixel border around green; the caps meet in the middle.
  addFrame("round.png", 20, 20, [](int x, int y) {
    bool border = x < 4 || x >= 16 || y < 4 || y >= 16;
    return border ? kBlue : kGreen;
  });
  ImageView* view = ImageView::create("round.png", TextureResType::PLIST);
  view->setScale9Enabled(true);
  // A centre of zero size leaves two 10-pixel caps per axis and no pixels of its own to stretch,
  // yet 1060 - 20 = 1040 points between the caps must be filled across.
  view->setCapInsets(Rect(10, 10, 0, 0));
  view->setContentSize(Size(1060, 100));  // wide enough to be drawn in pieces
  view->setAnchorPoint(Vec2(0, 0));
  view->setPosition(Vec2(20, 20));

  // The view ends at x = 1080, far beyond the 200-pixel surface, so it needs a target of its own.
  renderToTarget(view, 1100, kSize);
  struct Probe {
    int x, y;
    Color4B want;
    const char* where;
  };
  const Probe probes[] = {
      {100, 118, kBlue, "top edge keeps its border"},
      {100, 110, kGreen, "below the top border"},
      {100, 22, kBlue, "bottom edge keeps its border"},
      {100, 30, kGreen, "above the bottom border"},
      {22, 70, kBlue, "left edge keeps its border"},
      {30, 70, kGreen, "right of the left border"},
      {1078, 70, kBlue, "right edge keeps its border"},
      {1070, 70, kGreen, "left of the right border"},
      {100, 70, kGreen, "the middle is the pixel at the cap lines"},
      {900, 118, kBlue, "top edge keeps its border far along"},
      {900, 110, kGreen, "below it"},
  };
  for (const Probe& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.want)) << p.where;
}

TEST_F(DrawingTest, PanelDrawsItsColourAndClipsItsChildren) {
  Layout* panel = Layout::create();
  panel->setContentSize(Size(100, 100));
  panel->setPosition(Vec2(50, 50));
  panel->setBackGroundColor(Color3B(0, 0, 255));
  panel->setBackGroundColorOpacity(128);
  addFrame("red.png", 10, 10, [](int, int) { return kRed; });
  ImageView* big = ImageView::create("red.png", TextureResType::PLIST);
  big->setContentSize(Size(180, 20));  // wider than the panel on both sides
  // Relative to the panel's lower left corner at (50, 50), so the child is centred on (100, 70)
  // and covers x 10 to 190, y 60 to 80. The probes at x = 30 and 170 hit it outside the panel,
  // which spans 50 to 150.
  big->setPosition(Vec2(50, 20));
  panel->addChild(big);

  render(panel);
  // Taken above the child, where only the background shows: 255 * 128 / 255 = 128.
  EXPECT_TRUE(near(at(100, 120), Color4B(0, 0, 128, 255))) << "half-transparent blue over black";
  EXPECT_TRUE(near(at(30, 70), kRed)) << "not clipped yet";
  panel->setClippingEnabled(true);
  render(panel);
  EXPECT_TRUE(near(at(60, 70), kRed));
  EXPECT_TRUE(near(at(30, 70), kBlack)) << "clipped away";
  EXPECT_TRUE(near(at(170, 70), kBlack)) << "clipped away";
}

TEST_F(DrawingTest, CheckBoxDrawsItsCrossOnlyWhileSelected) {
  addFrame("box.png", 20, 20, [](int, int) { return kRed; });
  // The clear right half lets one drawing show both the cross and the box beneath it.
  addFrame("cross.png", 20, 20, [](int x, int) { return x < 10 ? kGreen : Color4B(0, 0, 0, 0); });
  CheckBox* box = CheckBox::create("box.png", "cross.png", TextureResType::PLIST);
  // The box is centred here and covers 90 to 110, so x = 95 falls on the cross's green half and x
  // = 105 on its clear half.
  box->setPosition(Vec2(100, 100));
  render(box);
  EXPECT_TRUE(near(at(95, 100), kRed));
  box->setSelected(true);
  render(box);
  EXPECT_TRUE(near(at(95, 100), kGreen));
  EXPECT_TRUE(near(at(105, 100), kRed));
}

TEST_F(DrawingTest, TextSizesItselfToItsStringAndDrawsInsideThatBox) {
  Text* text = Text::create("HH", "Arial", 40);
  ASSERT_NE(text->getLabel(), nullptr);
  Size size = text->getContentSize();
  EXPECT_GT(size.width, 20);
  EXPECT_GT(size.height, 20);
  text->setString("HHHH");
  // Twice the letters should give about twice the width; 1.5 leaves room for spacing and padding
  // that do not grow with the text.
  EXPECT_GT(text->getContentSize().width, size.width * 1.5f);

  text->setAnchorPoint(Vec2(0, 0));
  text->setPosition(Vec2(10, 10));
  render(text);
  int lit = 0, outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Skips the background and the dim fringe of smoothed glyph edges, counting only clearly lit
      // pixels.
      if (at(x, y).r < 128) continue;
      // The extra point allows for a content size that is not a whole number.
      bool inBox = x >= 10 && x < 10 + text->getContentSize().width + 1 && y >= 10 &&
                   y < 10 + text->getContentSize().height + 1;
      (inBox ? lit : outside) += 1;
    }
  }
  // Guards the next check, which a blank picture would also pass.
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
}

}  // namespace
