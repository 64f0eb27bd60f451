// Render module, drawn headless with SDL's software renderer and checked by reading pixels back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CaseDirectory.h"
#include "LabelFonts.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

constexpr int kSize = 64;  // the test screen: 64 x 64 pixels, one design point per pixel

// Channels are plain ints so a brace initialiser may hold a value worked out at run time, such as
// `x < 4 ? 255 : 8`, which would be a narrowing error with bytes. The alpha is carried for
// writePng, but near() does not compare it.
struct Rgba {
  int r, g, b, a;
};

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// A picture of `w` x `h` filled by `color(x, y)` (origin top left), written as PNG.
template <class F>
void writePng(const std::string& path, int w, int h, F color) {
  // RGBA32 is the SDL format whose bytes lie in memory as R, G, B, A whatever the machine's byte
  // order, which is why the loop below can write p[0] to p[3] directly.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgba c = color(x, y);
      // Rows are stepped by the surface's pitch and not by w * 4, since SDL may pad a row.
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b), p[3] = std::uint8_t(c.a);
    }
  }
  // A fatal assertion returns from this helper alone, so after a failed save the calling test
  // still runs on and may report further failures that follow from the absent picture.
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// Binary mode keeps each "\n" one byte on every platform. The stream is a temporary, closed at the
// end of the statement, so the file is complete on disk before a test loads it.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Quadrants of an 8 x 8 picture: red top left, green top right, blue bottom left, white bottom right.
Rgba quadrant(int x, int y) { return y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite); }

// Every case runs on SDL's software renderer (drawing its triangles, or composited on the CPU as headless
// runs draw), on a window's software renderer (composited into the window's surface, as a window without
// a GPU draws) and on the OpenGL one (windows).
class RenderTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Builds the backend named by the test parameter, then a Renderer over it, then the design
  // mapping, the log sink and the shared picture. A failure or a skip on the way returns early,
  // and gtest still calls TearDown, so TearDown has to cope with handles that were not made.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    dir_ = freshCaseDirectory().string() + "/";
    // Bare names such as "quad.png" are looked up from here, and what a test saves lands under
    // out/, apart from the pictures it reads.
    FileUtils::getInstance()->setResourceRoot(dir_);
    FileUtils::getInstance()->setWritablePath(dir_ + "out/");
    // These two backends share the same SDL objects. What tells them apart is the Renderer's
    // constructor below: given surface_ as well it composites on the CPU, given sdl_ alone it
    // draws through SDL.
    if (GetParam() == "software" || GetParam() == "composited") {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
      sdl_ = SDL_CreateSoftwareRenderer(surface_);
      ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    } else {
      const bool window = GetParam() == "window";
      // SDL reads this hint while it creates a renderer, so it has to be set before
      // SDL_CreateRenderer. Any parameter other than the three handled by name is passed on as
      // SDL's own driver name, as "opengl" is.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, window ? "software" : GetParam().c_str());
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION,
                  "0");  // a window's surface in memory, as the game has it
      window_ = SDL_CreateWindow("render test", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
      sdl_ = window_
                 ? SDL_CreateRenderer(window_, -1, window ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
                 : nullptr;
      int w = 0, h = 0;
      // The sizes start at 0 and stay so without a renderer. An output of another size would break
      // the one point per pixel on which every sample position in these tests rests, so such a
      // backend is skipped like an absent one.
      if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
      if (!sdl_ || w != kSize || h != kSize)
        GTEST_SKIP() << GetParam() << " renderer unavailable: " << SDL_GetError();
    }
    if (GetParam() == "composited")
      renderer_ = std::make_unique<Renderer>(sdl_, surface_);
    else if (GetParam() == "window")
      renderer_ = std::make_unique<Renderer>(sdl_, window_);
    else
      renderer_ = std::make_unique<Renderer>(sdl_);
    // Guards the tests that branch on composited(): were the Renderer to pick another way of
    // drawing than the parameter asks for, their expectations would be the wrong ones.
    ASSERT_EQ(renderer_->compositesOnCpu(), composited());
    // Design y up, pixels y down.
    AffineTransform flip;
    // Pixel y = 64 - design y: the design origin lands on the lower edge of the frame and design y
    // 64 on its upper edge. x is left as it is.
    flip.d = -1;
    flip.ty = kSize;
    renderer_->setDesignToPixel(flip);
    // Each message becomes one line "module: message" in logs_, which tests search and clear. The
    // lambda holds `this`, so the sink must be removed before the fixture goes away.
    sink_ = addLogSink([this](LogLevel, const std::string& module, const std::string& message) {
      logs_ += module + ": " + message + "\n";
    });
    writePng(dir_ + "quad.png", 8, 8, quadrant);
  }

  // The order matters. The sink goes first because it points at this fixture. The caches and the
  // autorelease pool let go of their textures and nodes while the Renderer is still there, the
  // Renderer goes before the SDL renderer it was built on, and that one goes before the surface or
  // window it draws into.
  void TearDown() override {
    removeLogSink(sink_);
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    BMFont::clearCache();
    // Objects from the create() functions are held by this pool until it is cleared, so without
    // this line textures of one test would live on past its renderer.
    AutoreleasePool::getInstance().clear();
    renderer_.reset();
    // Each handle is tested because software backends have no window, windowed ones have no
    // surface, and a skipped set-up may have neither a renderer nor a window.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    FileUtils::destroyInstance();
    SDL_Quit();
  }

  // True for the two backends whose Renderer was given a surface or a window next to the SDL
  // renderer. Tests use it where the CPU path differs in what it batches, keeps in memory or
  // uploads.
  bool composited() const { return GetParam() == "composited" || GetParam() == "window"; }

  // Clears to black, draws `node` and reads the screen back.
  void render(Node* node, Rgba background = kBlack) {
    // The background's alpha is replaced by 255, so nodes are drawn over an opaque frame whatever
    // colour a test passes.
    renderer_->clear(
        Color4B(std::uint8_t(background.r), std::uint8_t(background.g), std::uint8_t(background.b), 255));
    // The node is visited from the identity, so its own position is in design points of the
    // screen. The turn from y up to y down is done later by the Renderer's design mapping.
    node->visit(renderer_.get(), AffineTransform::IDENTITY);
    // Fills pixels_ with rows from the top, four bytes a pixel, which at() and the direct loops
    // over pixels_ rely on. It must run before the next render, which overwrites both the frame
    // and the buffer.
    ASSERT_TRUE(renderer_->readPixels(0, 0, kSize, kSize, pixels_));
  }

  // The pixel under design point (x, y).
  Rgba at(int x, int y) const {
    // Turns y up into rows from the top: (24, 40) is row 63 - 40 = 23, so pixel 23 * 64 + 24 =
    // 1496 and byte 5984. There is no range check, so x and y must both lie in 0 to 63, and a
    // render must have filled pixels_ before.
    const std::uint8_t* p = &pixels_[size_t((kSize - 1 - y) * kSize + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  }

  std::string dir_;
  // Made for "software" and "composited" alone. A software renderer draws into the surface without
  // owning it, so TearDown frees it separately, after the renderer.
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  // Everything logged since the set-up or since a test last cleared it. Tests that look for a
  // message from one step clear it first, or an older message could satisfy the search.
  std::string logs_;
  int sink_ = 0;
};

::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 8) {
  // Each channel is compared on its own and alpha is left out. The default tolerance of 8 takes in
  // rounding, such as half of 255 coming out as 127 or 128; pass 0 where the colour must be exact.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                       << want.r << "," << want.g << "," << want.b << ")";
}

// Samples the four quadrants of a 32 x 32 area centred on (32, 32): top left, top right, bottom left, bottom
// right.
void expectQuadrants(const std::function<Rgba(int, int)>& at, const Rgba (&want)[4]) {
  // The samples lie 8 points from the centre on each axis, the middle of each 16 x 16 quadrant,
  // well away from edges that scaling may blend. The checks are not fatal, so a wrong orientation
  // shows all four colours at once, which tells a flip from a turn.
  EXPECT_TRUE(near(at(24, 40), want[0])) << "top left";
  EXPECT_TRUE(near(at(40, 40), want[1])) << "top right";
  EXPECT_TRUE(near(at(24, 24), want[2])) << "bottom left";
  EXPECT_TRUE(near(at(40, 24), want[3])) << "bottom right";
}

// The wanted colours are listed as top left, top right, bottom left, bottom right. A flip across x
// swaps the columns, both flips together amount to half a turn, and a clockwise quarter turn
// brings the blue of the bottom left up to the top left and the red over to the top right.
TEST_P(RenderTest, SpriteOrientationFollowsFlipsAndRotation) {
  struct Case {
    bool flipX, flipY;
    float rotation;
    Rgba want[4];
  } cases[] = {
      {false, false, 0, {kRed, kGreen, kBlue, kWhite}},  {true, false, 0, {kGreen, kRed, kWhite, kBlue}},
      {false, true, 0, {kBlue, kWhite, kRed, kGreen}},   {true, true, 0, {kWhite, kBlue, kGreen, kRed}},
      {false, false, 90, {kBlue, kRed, kWhite, kGreen}},  // clockwise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " rotation "
                                    << c.rotation);
    Sprite* sprite = Sprite::create("quad.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(32, 32);
    // 8 pixels times 4 gives the 32 x 32 area centred on (32, 32), x and y from 16 to 48, that
    // expectQuadrants samples.
    sprite->setScale(4);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setRotation(c.rotation);
    render(sprite);
    expectQuadrants([this](int x, int y) { return at(x, y); }, c.want);
  }
}

TEST_P(RenderTest, AnchorPlacesTheSpriteAroundItsPosition) {
  struct Case {
    Vec2 anchor;
    Vec2 inside, outside;
  } cases[] = {
      {Vec2(0, 0), Vec2(33, 33), Vec2(31, 31)},
      {Vec2(1, 1), Vec2(31, 31), Vec2(33, 33)},
      {Vec2(0.5f, 0.5f), Vec2(28, 28), Vec2(20, 20)},
  };
  // The sprite is drawn unscaled, 8 x 8. Anchor (0, 0) makes it cover 32 to 40, anchor (1, 1)
  // covers 24 to 32 and the middle anchor covers 28 to 36, so the points tested lie just inside or
  // clearly outside those ranges.
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::create("quad.png");
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(32, 32);
    render(sprite);
    // Which quadrant is hit depends on the anchor, so the channels are summed: each of the four
    // colours has at least one full channel, and the black background adds up to 0.
    EXPECT_NE(at(int(c.inside.x), int(c.inside.y)).r + at(int(c.inside.x), int(c.inside.y)).g +
                  at(int(c.inside.x), int(c.inside.y)).b,
              0);
    EXPECT_TRUE(near(at(int(c.outside.x), int(c.outside.y)), kBlack));
  }
}

TEST_P(RenderTest, OpacityAndColourTintThroughTheTree) {
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  struct Case {
    std::uint8_t parentOpacity, opacity;
    Color3B color;
    Rgba want;
  } cases[] = {
      {255, 255, Color3B::WHITE, kWhite},
      {255, 128, Color3B::WHITE, {128, 128, 128, 255}},
      {128, 255, Color3B::WHITE, {128, 128, 128, 255}},
      {255, 255, Color3B(255, 0, 0), kRed},
  };
  // The parent's opacity is set before the child is added and the child's own afterwards, so the
  // two must combine whichever came first. 255 * 128 / 255 over black gives the grey 128, whether
  // the fading comes from the parent or from the child.
  for (const Case& c : cases) {
    Node* parent = Node::create();
    parent->setOpacity(c.parentOpacity);
    Sprite* sprite = Sprite::create("white.png");
    sprite->setPosition(32, 32);
    sprite->setScale(8);
    parent->addChild(sprite);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.color);
    render(parent);
    EXPECT_TRUE(near(at(32, 32), c.want)) << int(c.parentOpacity) << " " << int(c.opacity);
  }
}

// All sprites cover the same 32 x 32 area, so the one pixel sampled in the middle tells which was
// drawn last, or how two of them added up.
TEST_P(RenderTest, ZOrderAndAdditiveBlending) {
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  Node* root = Node::create();
  Sprite* low = Sprite::create("white.png");
  low->setColor(Color3B(255, 0, 0));
  Sprite* high = Sprite::create("white.png");
  high->setColor(Color3B(0, 0, 255));
  for (Sprite* s : {low, high}) {
    s->setPosition(32, 32);
    s->setScale(8);
  }
  root->addChild(high, 1);  // added first but drawn last
  root->addChild(low, 0);
  render(root);
  EXPECT_TRUE(near(at(32, 32), kBlue));

  high->setColor(Color3B(0, 255, 0));
  // Red and green added give yellow. With normal blending the opaque green would have hidden the
  // red.
  high->setAdditiveBlending(true);
  render(root);
  EXPECT_TRUE(near(at(32, 32), Rgba{255, 255, 0, 255})) << "red plus green";

  // A child below z 0 goes under its parent.
  Sprite* under = Sprite::create("white.png");
  under->setColor(Color3B(0, 255, 0));
  // (2, 2) is the middle of the parent's 4 x 4 box, so the child lies right across the parent.
  // Drawn after it, the green would show at the sampled point.
  under->setPosition(2, 2);
  low->addChild(under, -1);
  // The green sprite on top must be out of the way, or it would add its colour to the pixel that
  // decides between the parent and its child.
  high->setVisible(false);
  render(root);
  EXPECT_TRUE(near(at(32, 32), kRed));
}

// Quads are gathered while texture and blend mode stay the same, and a change of either starts a
// new draw call. Sprites of one file can share a call because they share one cached texture.
TEST_P(RenderTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
  if (composited()) GTEST_SKIP() << "the CPU compositor draws each quad as it comes";
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  Node* root = Node::create();
  const char* files[] = {"quad.png", "quad.png", "quad.png", "white.png", "quad.png"};
  for (const char* file : files) root->addChild(Sprite::create(file));
  // The count adds up over renders, so it is set to zero before each one that is measured.
  renderer_->resetStats();
  render(root);
  EXPECT_EQ(renderer_->getDrawCalls(), 3);  // quad x3, white, quad

  // Hiding the second sprite leaves quad, quad, white, quad. Making the third additive then parts
  // the first two by blend mode although their texture is the same, which gives four runs.
  root->getChildren()[1]->setVisible(false);
  Sprite* additive = static_cast<Sprite*>(root->getChildren()[2]);
  additive->setAdditiveBlending(true);
  renderer_->resetStats();
  render(root);
  EXPECT_EQ(renderer_->getDrawCalls(), 4);  // quad, quad additive, white, quad
}

// A sheet with a plain frame, a frame stored turned clockwise and a trimmed frame.
class SpriteSheetTest : public RenderTest {
 protected:
  // The base set-up comes first, since it makes dir_ and starts SDL. If it skips, only the base
  // returns early and this one goes on to write its files, which needs nothing of the renderer.
  void SetUp() override {
    RenderTest::SetUp();
    // 16 x 8 sheet: x 0-7 the quadrant picture; x 8-9 rows 0-3 the rotated 4 x 2 picture
    // (red left half, green right half; stored: red top half, green bottom); x 12-15 rows 0-3 blue.
    writePng(dir_ + "sheet.png", 16, 8, [](int x, int y) {
      // The turned frame is 4 wide and 2 high when upright but takes 2 columns and 4 rows here.
      // Turned clockwise, its left half comes to lie on top, so the stored red rows must show on
      // the left once drawn.
      if (x < 8) return quadrant(x, y);
      if (x < 10 && y < 4) return y < 2 ? kRed : kGreen;
      if (x >= 12 && y < 4) return kBlue;
      return Rgba{0, 0, 0, 0};
    });
    writeText(dir_ + "sheet.plist", sheetPlist());
  }

  // One frame of the property list. `rect` gives the corner in the sheet from the top left and
  // then the upright size, also for a turned frame, whose stored area has width and height
  // swapped. `offset` moves the kept part's centre from the centre of the untrimmed box, with y
  // up.
  static std::string frameEntry(const std::string& name, const std::string& rect, bool rotated,
                                const std::string& offset, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source +
           "</string></dict>\n";
  }

  // The trimmed frame keeps 4 x 4 of an 8 x 8 source. Its offset of (2, 2) puts the kept part's
  // centre at (4 + 2, 4 + 2), so it fills 4 to 8 on both axes, the upper right quarter.
  static std::string sheetPlist() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>\n" +
           frameEntry("quad.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}") +
           frameEntry("turned.png", "{{8,0},{4,2}}", true, "{0,0}", "{4,2}") +
           frameEntry("trimmed.png", "{{12,0},{4,4}}", false, "{2,2}", "{8,8}") +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>sheet.png</string><key>size</key><string>{16,8}</string>"
           "</dict></dict></plist>\n";
  }
};

TEST_P(SpriteSheetTest, FramesDrawUprightAndInTheirUntrimmedBox) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));

  Sprite* plain = Sprite::createWithSpriteFrameName("quad.png");
  ASSERT_NE(plain, nullptr);
  plain->setPosition(32, 32);
  plain->setScale(4);
  render(plain);
  expectQuadrants([this](int x, int y) { return at(x, y); }, {kRed, kGreen, kBlue, kWhite});

  Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
  ASSERT_NE(turned, nullptr);
  // The size is the upright one, not the 2 x 4 that the frame takes in the sheet. Scaled by 8 and
  // centred, the sprite covers x 16 to 48 and y 24 to 40, with the two colours meeting at x 32.
  EXPECT_EQ(turned->getContentSize(), Size(4, 2));
  turned->setPosition(32, 32);
  turned->setScale(8);
  render(turned);
  EXPECT_TRUE(near(at(24, 32), kRed));
  EXPECT_TRUE(near(at(40, 32), kGreen));

  Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->getContentSize(), Size(8, 8));
  // From the corner and scaled by 4, the 8 x 8 box covers 0 to 32 and the kept part 16 to 32. The
  // flip across x moves that part to x 0 to 16 with y unchanged, so (8, 24) turns blue.
  trimmed->setAnchorPoint(Vec2(0, 0));
  trimmed->setScale(4);
  render(trimmed);
  EXPECT_TRUE(near(at(24, 24), kBlue)) << "upper right of the source box";
  EXPECT_TRUE(near(at(8, 8), kBlack));
  trimmed->setFlippedX(true);
  render(trimmed);
  EXPECT_TRUE(near(at(8, 24), kBlue)) << "the trim offset mirrors with the flip";

  // Switching frames on a sprite, and dropping the sheet.
  plain->setSpriteFrame("trimmed.png");
  // The rectangle is in sheet pixels from the top left, without the trim offset, so it shows
  // directly which frame the sprite has taken.
  EXPECT_EQ(plain->getTextureRect(), Rect(12, 0, 4, 4));
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sheet.plist");
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("quad.png"), nullptr);
}

TEST_P(SpriteSheetTest, BrokenInputsAreLoggedWithTheirNameAndGiveNothing) {
  // The file starts with the right PNG signature and then holds plain text, so it can be taken for
  // a PNG by its first bytes and must fail in decoding.
  writeText(dir_ + "corrupt.png", "\x89PNG\r\n\x1a\n this is not a picture");
  std::string sheet = sheetPlist();
  writeText(dir_ + "truncated.plist", sheet.substr(0, sheet.size() / 2));
  // The frame entry itself is well formed; the sheet fails because its texture does not exist. The
  // end of the test checks that a.png was not kept all the same.
  writeText(dir_ + "notexture.plist", "<plist><dict><key>frames</key><dict>" +
                                          frameEntry("a.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}") +
                                          "</dict><key>metadata</key><dict><key>textureFileName</key>"
                                          "<string>gone.png</string></dict></dict></plist>");
  // The rectangle has its corner but no size, so reading it must fail as a whole and not leave a
  // frame with half its values.
  writeText(dir_ + "badrect.plist", "<plist><dict><key>frames</key><dict>" +
                                        frameEntry("b.png", "{{0,0}}", false, "{0,0}", "{2,2}") +
                                        "</dict></dict></plist>");
  // "-nan" is text that C's number parsing accepts, so a check that a number was read is not
  // enough. The value has to be tested as well.
  writeText(dir_ + "nanrect.plist", "<plist><dict><key>frames</key><dict>" +
                                        frameEntry("c.png", "{{-nan,0},{2,2}}", false, "{0,0}", "{2,2}") +
                                        "</dict></dict></plist>");
  // Each loader returns true when it got something, so every row must come out false. `logged` is
  // the part of the message that names the culprit: for the sheet without its texture that is the
  // picture, not the sheet.
  struct Case {
    const char* what;
    std::function<bool()> loads;
    const char* logged;
  } cases[] = {
      {"corrupt picture", [] { return Sprite::create("corrupt.png") != nullptr; }, "corrupt.png"},
      {"missing picture", [] { return Sprite::create("missing.png") != nullptr; }, "missing.png"},
      {"truncated sheet",
       [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("truncated.plist"); },
       "truncated.plist"},
      {"sheet without its texture",
       [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("notexture.plist"); },
       "gone.png"},
      {"frame without a rectangle",
       [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("badrect.plist"); },
       "badrect.plist"},
      {"frame whose rectangle is not a number",
       [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nanrect.plist"); },
       "'c.png' has no valid rectangle"},
      {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nosuch.png") != nullptr; },
       "nosuch.png"},
  };
  for (const Case& c : cases) {
    // Without this a message left by an earlier row could satisfy the search of the next one.
    logs_.clear();
    EXPECT_FALSE(c.loads()) << c.what;
    EXPECT_NE(logs_.find(c.logged), std::string::npos) << c.what << " logged: " << logs_;
  }
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
  // The first half of the truncated sheet still holds the complete entry of quad.png, so this
  // shows that a sheet which fails later on leaves no frames behind.
  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("quad.png"), nullptr);
}

// Three frames of 0.1 seconds played twice make 0.6 seconds and six equal slots. update() takes
// progress from 0 to 1: 0.2 * 6 = 1.2 is slot 1, 0.45 * 6 = 2.7 is slot 2, and 0.55 * 6 = 3.3 is
// slot 3, the first frame of the second round. Progress 1 would be slot 6, past the end, and must
// hold the last frame.
TEST_P(SpriteSheetTest, AnimateShowsEachFrameInTurn) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  Animation* animation =
      Animation::createWithSpriteFrameNames({"quad.png", "turned.png", "trimmed.png"}, 0.1f, 2);
  Animate* animate = Animate::create(animation);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
  Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
  RefPtr<Sprite> keep(sprite);
  // The action has to be given its target before update() can change that sprite's frame.
  animate->startWithTarget(sprite);
  struct Step {
    float t;
    Rect rect;
  } steps[] = {{0.0f, Rect(0, 0, 8, 8)},
               {0.2f, Rect(8, 0, 4, 2)},
               {0.45f, Rect(12, 0, 4, 4)},
               {0.55f, Rect(0, 0, 8, 8)},
               {1.0f, Rect(12, 0, 4, 4)}};
  for (const Step& s : steps) {
    animate->update(s.t);
    EXPECT_EQ(sprite->getTextureRect(), s.rect) << "t = " << s.t;
  }
}

// A font of three glyphs on one 16 x 16 page: "A" (advance 6), "B" (advance 5), " " (advance 3),
// "é" (advance 4); "AB" kerns by -2; lines are 10 high.
class BMFontTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The page is all white, so a glyph shows as a plain block of the label's colour and a test
    // needs to know no letter shapes.
    writePng(dir_ + "font.png", 16, 16, [](int, int) { return kWhite; });
    writeText(dir_ + "font.fnt", kFont);
  }
  // The four advances all differ (6, 5, 3 and 4), so the place of a later glyph tells which glyphs
  // were counted before it. The blank has an advance but no area.
  static constexpr const char* kFont =
      "info face=\"Test\" size=10 bold=0 italic=0 charset=\"\" unicode=1\n"
      "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
      "page id=0 file=\"font.png\"\n"
      "chars count=4\n"
      "char id=65 x=0 y=0 width=5 height=8 xoffset=0 yoffset=1 xadvance=6 page=0 chnl=15\n"
      "char id=66 x=5 y=0 width=4 height=8 xoffset=1 yoffset=1 xadvance=5 page=0 chnl=15\n"
      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
      "char id=233 x=9 y=0 width=3 height=8 xoffset=0 yoffset=1 xadvance=4 page=0 chnl=15\n"
      "kernings count=1\n"
      "kerning first=65 second=66 amount=-2\n";
};

// "AB" is 9 wide: A moves the pen to 6, the kerning takes it back to 4, and B's advance of 5 ends
// the line at 9. Glyph boxes are measured with y up from the bottom of the text, so the first of
// two lines has its top at 20 and the second at 10.
TEST_P(BMFontTest, LayoutAppliesKerningLinesAndAlignment) {
  Label* label = Label::createWithBMFont("font.fnt", "AB");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->getGlyphs().size(), 2u);
  EXPECT_FLOAT_EQ(label->getGlyphs()[1].quad.origin.x, 6 - 2 + 1);  // advance A, kerning, B's offset
  EXPECT_EQ(label->getContentSize(), Size(9, 10));

  label->setString("AB\nA");
  ASSERT_EQ(label->getStringNumLines(), 2);
  const auto& two = label->getGlyphs();
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(label->getContentSize(), Size(9, 20));
  EXPECT_FLOAT_EQ(two[0].quad.getMaxY(), 19);  // top of the first line minus yoffset
  EXPECT_FLOAT_EQ(two[2].quad.getMaxY(), 9);
  EXPECT_FLOAT_EQ(two[2].quad.origin.x, 0);

  struct Case {
    TextHAlignment align;
    float secondLineX;
  } cases[] = {{TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 1.5f}, {TextHAlignment::RIGHT, 3}};
  // The second line is a single A, 6 wide in a text 9 wide, so 3 points are left over: none of
  // them go before it on the left, half when centred and all on the right. Glyph 2 is that A,
  // since the line break gives no glyph.
  for (const Case& c : cases) {
    label->setAlignment(c.align);
    EXPECT_FLOAT_EQ(label->getGlyphs()[2].quad.origin.x, c.secondLineX);
  }
}

// A text's code points its font lacks, each once, so a test can name the boxes a player would see.
TEST_P(BMFontTest, MissingGlyphsAreTheCodePointsTheFontLacks) {
  writeLabelFonts(dir_);
  // Missing code points come in the order they first appear: in "AZBZq" Z is reported once, ahead
  // of q, and the second Chinese sample repeats its first character. Line breaks, blanks and the
  // no-break space must not be reported.
  const struct {
    bool bitmap;
    const char* text;
    std::u32string missing;
  } cases[] = {
      {true, "AB\xC3\xA9 B", U""},
      {true, "AZBZq", U"Zq"},
      {false, "Hello, \xD0\x9C\xD0\xB8\xD1\x80!\nCaf\xC3\xA9 \xC2\xA0", U""},
      {false, "\xE4\xB8\xAD A \xE6\x96\x87\xE4\xB8\xAD", U"\u4E2D\u6587"},
  };
  for (const auto& c : cases) {
    // Both kinds of label answer the same question, so one table covers them. The system font
    // needs the files written by writeLabelFonts above, while font.fnt comes from the fixture.
    Label* label = c.bitmap ? Label::createWithBMFont("font.fnt", c.text)
                            : Label::createWithSystemFont(c.text, "Arial", 20);
    ASSERT_NE(label, nullptr) << c.text;
    EXPECT_EQ(label->missingGlyphs(), c.missing) << c.text;
  }
}

TEST_P(BMFontTest, WrapsAtBlanksAndDecodesUtf8) {
  Label* label = Label::createWithBMFont("font.fnt", "AA AA AA", TextHAlignment::LEFT, 14);
  ASSERT_NE(label, nullptr);
  // "AA" is 12 wide and a blank adds 3, so at a limit of 14 no second word fits and each gets its
  // own line. The content width is then the limit, 14, and not the 12 of the longest line.
  EXPECT_EQ(label->getStringNumLines(), 3);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 14);

  // A limit of 0 switches wrapping off, so the next string is laid out on one line.
  label->setMaxLineWidth(0);
  // The literal is split because a hex escape takes as many hex digits as follow it, and the next
  // letter, A, is one of them.
  label->setString(
      "A\xC3\xA9"
      "A\xFF");  // "AéA" and a stray byte that has no glyph
  ASSERT_EQ(label->getGlyphs().size(), 3u);
  // The two bytes C3 A9 must become one code point, 233. The A after it starts at 6 + 4 = 10, the
  // advances of A and é, as only the pair AB is kerned.
  EXPECT_EQ(label->getGlyphs()[1].codePoint, char32_t(233));
  EXPECT_FLOAT_EQ(label->getGlyphs()[2].quad.origin.x, 10);

  // The glyphs draw where laid out, tinted by the label's colour.
  label->setString("A");
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(10, 10);
  label->setScale(2);
  label->setColor(Color3B(0, 255, 0));
  render(label);
  // At twice its size and from (10, 10), the 5 x 8 glyph covers x 10 to 20 and y 12 to 28. (14,
  // 20) lies inside it and (30, 20) to its right.
  EXPECT_TRUE(near(at(14, 20), kGreen));
  EXPECT_TRUE(near(at(30, 20), kBlack));
}

TEST_P(BMFontTest, BrokenFontsAreLoggedWithFileAndLine) {
  writeText(dir_ + "nocommon.fnt", "info face=\"x\"\npage id=0 file=\"font.png\"\n");
  // The faulty line is the third one of the file, which is what the message must say. The value
  // "zz" is not a number and must not be read as 0.
  writeText(dir_ + "badchar.fnt",
            "common lineHeight=10 base=8\npage id=0 file=\"font.png\"\nchar id=65 x=zz\n");
  writeText(dir_ + "nopage.fnt", "common lineHeight=10 base=8\npage id=0 file=\"gone.png\"\n");
  // 2^32 + 65 and page 2^32 would wrap onto 'A' and page 0.
  writeText(dir_ + "wrapped.fnt",
            "common lineHeight=10 base=8\npage id=0 file=\"font.png\"\n"
            "char id=4294967361 x=0 y=0 width=1 height=1 xadvance=1 page=4294967296\n");
  struct Case {
    const char* file;
    const char* logged;
  } cases[] = {{"nocommon.fnt", "nocommon.fnt"},
               {"badchar.fnt", "badchar.fnt' line 3"},
               {"nopage.fnt", "gone.png"},
               {"wrapped.fnt", "wrapped.fnt' line 3"},
               {"absent.fnt", "absent.fnt"}};
  for (const Case& c : cases) {
    logs_.clear();
    EXPECT_EQ(Label::createWithBMFont(c.file, "A"), nullptr) << c.file;
    EXPECT_NE(logs_.find(c.logged), std::string::npos) << logs_;
  }
  Label* label = Label::createWithBMFont("font.fnt", "A");
  // A font that fails to load must leave the label with the one it had, so the path still names
  // font.fnt afterwards.
  EXPECT_FALSE(label->setBMFontFilePath("badchar.fnt"));
  EXPECT_EQ(label->getBMFontFilePath(), "font.fnt");
}

TEST_P(RenderTest, SystemFontLabelsRenderAndWrap) {
  // A line starting with # goes ahead of the table, so the test also shows that such a line does
  // not upset its reading.
  writeLabelFonts(dir_, std::string("# label fonts\n") + kLabelFontTable);
  Label* label = Label::createWithSystemFont("Hello", "Arial", 20);
  ASSERT_NE(label, nullptr);
  Size one = label->getContentSize();
  EXPECT_GT(one.width, 20);
  EXPECT_GT(one.height, 10);
  label->setPosition(32, 32);
  render(label);
  // Counts pixels by their red byte, one in four. The shape of the letters depends on the font, so
  // a number of bright pixels is tested and not certain points.
  int lit = 0;
  for (size_t p = 0; p < pixels_.size(); p += 4) lit += pixels_[p] > 128;
  EXPECT_GT(lit, 20);

  label->setString("Hello Hello Hello");
  label->setMaxLineWidth(80);
  // As with bitmap fonts, a wrapped label is as wide as its limit and not as its longest line.
  EXPECT_GE(label->getStringNumLines(), 2);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 80);

  // On a denser screen the text renders with more pixels but keeps its size in points.
  AffineTransform dense;
  dense.a = 2;
  dense.d = -2;
  dense.ty = kSize;
  renderer_->setDesignToPixel(dense);
  Label* sharp = Label::createWithSystemFont("Hello", "Arial", 20);
  // The two sizes may differ by a point or two, since text set at twice the pixels can round its
  // advances in another way.
  EXPECT_NEAR(sharp->getContentSize().width, one.width, 2);
  EXPECT_NEAR(sharp->getContentSize().height, one.height, 2);

  Label* fallback = Label::createWithSystemFont("x", "No Such Family 123", 12);
  ASSERT_NE(fallback, nullptr);
  EXPECT_GT(fallback->getContentSize().width, 0);

  // Long text wrapped at a tiny width in a huge font would need gigabytes: it stays blank, logged.
  std::string wall;
  for (int i = 0; i < 2000; ++i) wall += "W ";
  // Two words do not fit in a width of 1, so this asks for some 2000 lines of 256 points each,
  // over half a million rows of pixels. The label must come back as an object all the same, with
  // no lines, so callers need not expect null.
  Label* huge = Label::createWithSystemFont(wall, "Arial", 256, Size(1, 0));
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->getStringNumLines(), 0);
  EXPECT_NE(logs_.find("too large to draw"), std::string::npos);
}

// Fonts come only from the content's table and files: a family it lacks takes the fallback, and
// with no table or no fallback a label has no font (logged) rather than one from the machine.
TEST_P(RenderTest, SystemFontsComeFromTheContentTable) {
  // The rows cover a family found whatever its case, a file path given in place of a name, a bad
  // line that is logged while the lines after it still count, and a family whose own file is
  // missing. That last one is not drawn even though a fallback is named.
  struct Case {
    const char* table;  // nullptr: no table shipped
    const char* family;
    bool drawn;
    const char* logged;
  } cases[] = {
      {"Arial = Sans.ttf\n* = Sans.ttf\n", "ARIAL", true, ""},
      {"Arial = Sans.ttf\n* = Sans.ttf\n", "fonts/Sans.ttf", true, ""},
      {"broken line\n* = Sans.ttf\n", "Arial", true, "expected \"family = file\""},
      {"Arial = Sans.ttf\n", "Serif", false, "names no fallback font"},
      {"Arial = Missing.ttf\n* = Sans.ttf\n", "Arial", false, "missing file 'fonts/Missing.ttf'"},
      {nullptr, "Arial", false, "names no fallback font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table ? c.table : "no table") + " / " + c.family);
    // Each row gets a directory of its own, named by its index in the table, so no font table or
    // file of an earlier row can be found by a later one.
    const std::string root = dir_ + std::to_string(&c - cases) + "/";
    std::filesystem::create_directories(root);
    if (c.table) writeLabelFonts(root, c.table);
    FileUtils::getInstance()->setResourceRoot(root);
    // Cleared once the new root is set, so the messages come from making this row's label.
    logs_.clear();
    Label* label = Label::createWithSystemFont("Hello", c.family, 20);
    // A label may be null or may exist without any text drawn. Both count as not drawn.
    const bool drawn = label && label->getContentSize().width > 20;
    EXPECT_EQ(drawn, c.drawn) << logs_;
    // An empty string is found at position 0 of any text, so for rows with nothing to log this
    // check passes by itself.
    EXPECT_NE(logs_.find(c.logged), std::string::npos) << logs_;
  }
}

TEST_P(RenderTest, ClippingNodeShowsContentOnlyWhereTheStencilPasses) {
  // Stencil: left half opaque, right half almost clear (below the 0.05 threshold).
  writePng(dir_ + "stencil.png", 8, 8, [](int x, int) { return Rgba{255, 255, 255, x < 4 ? 255 : 8}; });
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  struct Case {
    bool inverted;
    Rgba left, right;
  } cases[] = {{false, kRed, kBlack}, {true, kBlack, kRed}};
  for (const Case& c : cases) {
    Sprite* stencil = Sprite::create("stencil.png");
    stencil->setPosition(32, 32);
    stencil->setScale(4);
    ClippingNode* clip = ClippingNode::create(stencil);
    // 0.05 of 255 is 12.75, so the right half's alpha of 8 lies below the threshold and the left
    // half's 255 above it. The stencil covers x 16 to 48, with its two halves meeting at 32.
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(c.inverted);
    Sprite* content = Sprite::create("white.png");
    content->setColor(Color3B(255, 0, 0));
    content->setPosition(32, 32);
    content->setScale(6);  // 24 x 24, inside the 32 x 32 stencil
    clip->addChild(content);
    render(clip);
    // The content covers 20 to 44, so x 26 and x 38 are both inside it, one under each half of the
    // stencil. Black there comes from the clipping and not from content that ends too early.
    EXPECT_TRUE(near(at(26, 32), c.left)) << "inverted " << c.inverted;
    EXPECT_TRUE(near(at(38, 32), c.right)) << "inverted " << c.inverted;
    EXPECT_TRUE(near(at(2, 2), kBlack)) << "outside the content";
  }

  // The stencil turned 45 degrees: its opaque half lies up left, and the corners of its bounding
  // box outside the diamond keep nothing.
  Sprite* stencil = Sprite::create("stencil.png");
  stencil->setPosition(32, 32);
  stencil->setScale(4);
  // A clockwise turn takes the opaque left half to the upper left. The diamond reaches about 22.6
  // points from the centre along the axes, so its bounding box starts near 9.4. (14, 14) is inside
  // that box, but 18 + 18 = 36 is more than 22.6, so it is outside the diamond.
  stencil->setRotation(45);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0.05f);
  Sprite* content = Sprite::create("white.png");
  content->setColor(Color3B(255, 0, 0));
  content->setPosition(32, 32);
  // 48 points wide, the content covers 8 to 56 and so reaches (14, 14). Unclipped, that point
  // would be red.
  content->setScale(12);
  clip->addChild(content);
  render(clip);
  EXPECT_TRUE(near(at(26, 38), kRed));
  EXPECT_TRUE(near(at(38, 26), kBlack));
  EXPECT_TRUE(near(at(14, 14), kBlack)) << "inside the bounding box, outside the stencil";
}

TEST_P(RenderTest, ClippingNodeSwitchesBetweenPictureAndShapeStencils) {
  // A picture stencil, then a shape stencil (masked through read-back), then the picture again:
  // each pass keeps or rebuilds its own textures without touching freed ones.
  writePng(dir_ + "stencil.png", 8, 8, [](int, int) { return kWhite; });
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  RefPtr<Sprite> picture(Sprite::create("stencil.png"));
  picture->setPosition(32, 32);
  picture->setScale(4);
  // The pool still holds references from the create calls. They must go before the count is taken,
  // or the count at the end would be lower for a reason that has nothing to do with the clipping
  // node.
  AutoreleasePool::getInstance().clear();
  Texture2D* texture = picture->getTexture();
  const unsigned held = texture->getReferenceCount();
  DrawNode* shape = DrawNode::create();
  // The same square from 16 to 48 that the picture stencil covers, so the expected pixels are the
  // same in all three passes.
  shape->drawSolidRect(Vec2(16, 16), Vec2(48, 48), Color4F(1, 1, 1, 1));
  RefPtr<ClippingNode> clip(ClippingNode::create(picture.get()));
  Sprite* content = Sprite::create("white.png");
  content->setColor(Color3B(255, 0, 0));
  content->setPosition(32, 32);
  content->setScale(6);
  clip->addChild(content);
  // The shape is not held by a RefPtr. It outlives the moment it is replaced as stencil because
  // the autorelease pool is not cleared until the loop is over.
  for (Node* stencil : std::vector<Node*>{picture.get(), shape, picture.get()}) {
    clip->setStencil(stencil);
    render(clip.get());
    EXPECT_TRUE(near(at(32, 32), kRed));
    EXPECT_TRUE(near(at(2, 2), kBlack));
  }
  // The node goes first and the pool is cleared after it, so that releases put off to the pool are
  // done too before the references are counted.
  clip.reset();
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(texture->getReferenceCount(), held) << "the clipping node gives back exactly what it took";
}

TEST_P(RenderTest, RectangleClippingCutsAtTheEdges) {
  LayerColor* fill = LayerColor::create(Color4B(0, 0, 255, 255), kSize, kSize);
  struct Case {
    float rotation;
  } cases[] = {{0}, {90}};  // 90 degrees takes the off-screen path
  for (const Case& c : cases) {
    // The rectangle is in the node's own points, 8 to each side of its position, so on screen it
    // is 24 to 40 on both axes. A quarter turn maps that square onto itself, which is why both
    // rows expect the same pixels.
    ClippingNode* clip = ClippingNode::createWithRect(Rect(-8, -8, 16, 16));
    clip->setPosition(32, 32);
    clip->setRotation(c.rotation);
    // The same fill serves both rows. A node has one parent at a time, so it is taken out of the
    // first clipping node before the second gets it.
    if (fill->getParent()) fill->removeFromParent();
    // Placed so that it covers the whole screen for either rotation. The black samples are
    // therefore cut off by the clip and not by the end of the fill.
    fill->setPosition(-32, -32);
    clip->addChild(fill);
    render(clip);
    EXPECT_TRUE(near(at(32, 32), kBlue)) << c.rotation;
    EXPECT_TRUE(near(at(38, 26), kBlue)) << c.rotation;
    EXPECT_TRUE(near(at(42, 32), kBlack)) << c.rotation;
    EXPECT_TRUE(near(at(32, 20), kBlack)) << c.rotation;
  }
}

TEST_P(RenderTest, ClearingFillsTheWholeFrameWithTheColour) {
  const Rgba colour{10, 200, 30, 255};
  // The node is empty, so every pixel read back comes from the clear. The tolerance of 0 below
  // asks for the exact colour, in the corners as well as inside.
  render(Node::create(), colour);
  for (const Vec2& p :
       {Vec2(0, 0), Vec2(kSize - 1, 0), Vec2(0, kSize - 1), Vec2(kSize - 1, kSize - 1), Vec2(31, 17)})
    EXPECT_TRUE(near(at(int(p.x), int(p.y)), colour, 0)) << p.x << "," << p.y;
}

// A 20 x 20 piece turned by 30 degrees reaches 10 * (cos 30 + sin 30), about 13.7 points, from its
// centre. At (1, 1) and (62, 62) it therefore runs off the frame, and in the other rows the edge
// of the clip at 30 or 34 cuts through it.
TEST_P(RenderTest, TurnedPiecesStopAtTheFrameAndTheClip) {
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  struct Case {
    const char* name;
    Vec2 position;
    bool additive;
    Color3B color;
    std::uint8_t opacity;
    Rect clip;
    Vec2 inside, cutOff;  // a point of the piece drawn, and one of the piece outside the clip
    Rgba want;
  } cases[] = {
      {"over the bottom left corner", Vec2(1, 1), false, Color3B::WHITE, 255, Rect(0, 0, kSize, kSize),
       Vec2(3, 3), Vec2(-1, -1), kWhite},
      {"over the top right corner, tinted, additive", Vec2(62, 62), true, Color3B(0, 255, 0), 255,
       Rect(0, 0, kSize, kSize), Vec2(60, 60), Vec2(-1, -1), kGreen},
      {"half in the clip, tinted and faded", Vec2(26, 32), false, Color3B(255, 0, 0), 128,
       Rect(30, 0, 34, kSize), Vec2(32, 32), Vec2(22, 32), Rgba{128, 0, 0, 255}},
      {"half in the clip, additive and faded", Vec2(38, 32), true, Color3B::WHITE, 128, Rect(0, 0, 34, kSize),
       Vec2(32, 32), Vec2(42, 32), Rgba{128, 128, 128, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippingNode* clip = ClippingNode::createWithRect(c.clip);
    Sprite* piece = Sprite::create("white.png");
    piece->setPosition(c.position);
    piece->setScale(5);
    piece->setRotation(30);
    piece->setColor(c.color);
    piece->setOpacity(c.opacity);
    piece->setAdditiveBlending(c.additive);
    clip->addChild(piece);
    render(clip);
    EXPECT_TRUE(near(at(int(c.inside.x), int(c.inside.y)), c.want));
    // A negative point marks a row without a cut-off sample. It must not reach at(), which would
    // index outside the pixels.
    if (c.cutOff.x >= 0) {
      EXPECT_TRUE(near(at(int(c.cutOff.x), int(c.cutOff.y)), kBlack));
    }
    // Nothing spills beyond the clip's box.
    int outside = 0;
    // Each pixel is judged by its centre, so one next to the clip's edge falls clearly on one
    // side, and outside it must be exactly black. With a clip as large as the frame no pixel
    // counts as outside, so those rows test the drawing along the frame's edge.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (!c.clip.containsPoint(Vec2(x + 0.5f, y + 0.5f)) && !near(at(x, y), kBlack, 0)) ++outside;
    EXPECT_EQ(outside, 0);
  }
}

TEST_P(RenderTest, AnUprightPictureStopsAtTheClipOnEveryFrame) {
  // Drawn at one size frame after frame, a picture comes from its copy at drawn size on the CPU; an
  // opaque one is copied straight onto the frame, a see-through one blended.
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  writePng(dir_ + "faint.png", 4, 4, [](int, int) { return Rgba{255, 255, 255, 128}; });
  for (const char* name : {"white.png", "faint.png"}) {
    SCOPED_TRACE(name);
    ClippingNode* clip = ClippingNode::createWithRect(Rect(20, 20, 24, 24));
    Sprite* picture = Sprite::create(name);
    picture->setPosition(32, 32);
    // The picture covers 12 to 52 and the clip 20 to 44, so (18, 32) and (32, 45) lie on the
    // picture but outside the clip. Blue there shows that the cut holds.
    picture->setScale(10);
    clip->addChild(picture);
    for (int frame = 0; frame < 3; ++frame) {
      render(clip, kBlue);
      // White at alpha 128 over blue lifts red and green to about 128 and leaves blue full. The
      // same pixel is wanted in every round, whether it was scaled anew or came from a copy.
      EXPECT_TRUE(near(at(32, 32), name[0] == 'w' ? kWhite : Rgba{128, 128, 255, 255})) << frame;
      EXPECT_TRUE(near(at(18, 32), kBlue)) << frame;
      EXPECT_TRUE(near(at(32, 45), kBlue)) << frame;
    }
  }
}

TEST_P(RenderTest, RenderTextureCropsScalesAndSavesUpright) {
  RenderTexture* target = RenderTexture::create(renderer_.get(), 16, 16);
  ASSERT_NE(target, nullptr);
  Sprite* sprite = Sprite::create("quad.png");
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setScale(2);
  // Drawing goes between beginWithClear and end; the pixels are read and saved after that. The
  // clear is fully transparent, and the sprite, 8 * 2 = 16 wide, then fills the whole target.
  target->beginWithClear(0, 0, 0, 0);
  target->drawNode(sprite);
  target->end();

  std::vector<std::uint8_t> px = target->readPixels();
  ASSERT_EQ(px.size(), 16u * 16u * 4u);
  // The rows here count from the top, unlike the points the node was drawn in, so row 2 must show
  // the red upper left.
  auto pixel = [&](int x, int row) {
    return Rgba{px[(row * 16 + x) * 4], px[(row * 16 + x) * 4 + 1], px[(row * 16 + x) * 4 + 2],
                px[(row * 16 + x) * 4 + 3]};
  };
  EXPECT_TRUE(near(pixel(2, 2), kRed)) << "top row first";
  EXPECT_TRUE(near(pixel(13, 13), kWhite));

  // The picture comes back from each format upright; JPEG within its loss.
  struct Case {
    ImageFormat format;
    const char* name;
    int tolerance;
  } cases[] = {{ImageFormat::PNG, "shot.png", 0}, {ImageFormat::JPEG, "shot.jpg", 40}};
  for (const Case& c : cases) {
    ASSERT_TRUE(target->saveToFile(c.name, c.format));
    SDL_Surface* loaded = IMG_Load((dir_ + "out/" + c.name).c_str());
    ASSERT_NE(loaded, nullptr) << c.name;
    // A loaded JPEG has no alpha channel and so another pixel layout. Converting both to RGBA32
    // lets the same byte offsets serve: row 2 and byte 8 are the pixel at (2, 2).
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(rgba->w, 16);
    EXPECT_TRUE(near(Rgba{p[2 * rgba->pitch + 8], p[2 * rgba->pitch + 9], p[2 * rgba->pitch + 10], 255}, kRed,
                     c.tolerance))
        << c.name;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
  }

  // Crop the upper-right quadrant (points, origin bottom left) at half scale: a 4 x 4 green picture.
  ASSERT_TRUE(target->saveToFile("crop.png", ImageFormat::PNG, Rect(8, 8, 8, 8), 0.5f));
  SDL_Surface* crop = IMG_Load((dir_ + "out/crop.png").c_str());
  ASSERT_NE(crop, nullptr);
  // 8 points at a scale of 0.5 give 4 pixels. The rectangle starts at (8, 8) from the bottom left,
  // which is the green quadrant; counted from the top it would be the white one.
  EXPECT_EQ(crop->w, 4);
  EXPECT_EQ(crop->h, 4);
  SDL_Surface* cropRgba = SDL_ConvertSurfaceFormat(crop, SDL_PIXELFORMAT_RGBA32, 0);
  auto* c = static_cast<std::uint8_t*>(cropRgba->pixels);
  EXPECT_TRUE(near(Rgba{c[0], c[1], c[2], c[3]}, kGreen));
  SDL_FreeSurface(cropRgba);
  SDL_FreeSurface(crop);

  // The rectangle lies wholly outside the 16 x 16 target, so there is nothing to save and the call
  // must say so.
  EXPECT_FALSE(target->saveToFile("none.png", ImageFormat::PNG, Rect(40, 40, 8, 8), 1));
}

TEST_P(RenderTest, ScreenSizedPicturesKeepTheirShapeOnLargeScreens) {
  // The software rasteriser (the headless and fallback path) warps big triangles.
  if (GetParam() == "opengl") GTEST_SKIP() << "the CPU paths only";
  // A 750 x 1334 picture split at x 600 (red | green) and y 300 from the top (blue | white above),
  // drawn 1.44 times larger, as a background fills a 1080 x 1920 phone screen.
  constexpr int kW = 750, kH = 1334, kSplitX = 600, kSplitY = 300;
  // 750 * 1.44 = 1080 and 1334 * 1.44 = 1920.96, cut to 1920 below, so the picture is up to a
  // pixel taller than the screen. The samples keep well away from the splits for this and for
  // blended edges.
  constexpr float kScale = 1.44f;
  writePng(dir_ + "screen.png", kW, kH, [](int x, int y) {
    if (y < kSplitY) return x < kSplitX ? kBlue : kWhite;
    return x < kSplitX ? kRed : kGreen;
  });
  const int tw = int(kW * kScale), th = int(kH * kScale);
  // A software screen of that size, design y up.
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  if (!sdl) {
    SDL_FreeSurface(screen);
    GTEST_SKIP() << "no large software screen: " << SDL_GetError();
  }
  std::vector<std::uint8_t> px;
  {
    // The inner block ends the Renderer's life before the SDL renderer under it is destroyed
    // further down.
    Renderer large(sdl);
    AffineTransform designToPixel;
    designToPixel.a = kScale;
    designToPixel.d = -kScale;
    designToPixel.ty = float(th);
    large.setDesignToPixel(designToPixel);
    Sprite* sprite = Sprite::create("screen.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    large.clear(Color4B(0, 0, 0, 255));
    sprite->visit(&large, AffineTransform::IDENTITY);
    ASSERT_TRUE(large.readPixels(0, 0, tw, th, px));
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(screen);
  ASSERT_EQ(px.size(), size_t(tw) * size_t(th) * 4u);
  // The colour at picture point (x, y), top left origin.
  auto picture = [&](float x, float y) {
    // Scales a picture point to a screen pixel: (588, 320) becomes column 846 and row 460. Both
    // are cut to whole numbers, which does not matter 12 points, some 17 pixels, from a split.
    const size_t i = (size_t(y * kScale) * size_t(tw) + size_t(x * kScale)) * 4;
    return Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
  };
  for (float y : {20.0f, 320.0f, 660.0f, 1000.0f, 1310.0f}) {
    const bool top = y < kSplitY;
    EXPECT_TRUE(near(picture(kSplitX - 12, y), top ? kBlue : kRed)) << "left of the split, row " << y;
    EXPECT_TRUE(near(picture(kSplitX + 12, y), top ? kWhite : kGreen)) << "right of the split, row " << y;
  }
  for (float x : {20.0f, 300.0f, 580.0f, 620.0f, 730.0f}) {
    const bool left = x < kSplitX;
    EXPECT_TRUE(near(picture(x, kSplitY - 12), left ? kBlue : kWhite)) << "above the split, column " << x;
    EXPECT_TRUE(near(picture(x, kSplitY + 12), left ? kRed : kGreen)) << "below the split, column " << x;
  }
  // No seam anywhere along a red row and a red column (where pieces of the picture would meet).
  int seams = 0;
  // Walks one row of pixels through the red area, at 1000 * 1.44 = 1440, and stops 4 points before
  // the split so that its blended edge is not taken for a seam. The column after it starts 4
  // points below the other split for the same reason.
  for (int x = 0; x < int((kSplitX - 4) * kScale); ++x) {
    const size_t i = (size_t(1000 * kScale) * size_t(tw) + size_t(x)) * 4;
    seams += !near(Rgba{px[i], px[i + 1], px[i + 2], 255}, kRed);
  }
  for (int y = int((kSplitY + 4) * kScale); y < th; ++y) {
    const size_t i = (size_t(y) * size_t(tw) + size_t(200 * kScale)) * 4;
    seams += !near(Rgba{px[i], px[i + 1], px[i + 2], 255}, kRed);
  }
  EXPECT_EQ(seams, 0);
}

TEST_P(RenderTest, ASpriteOfARenderTextureRectangleComesOutUprightWhenFlipped) {
  // The capture flow: draw a scene off screen, cut a rectangle (rows counted from the bottom),
  // flip it upright and draw it into a second, smaller target.
  RenderTexture* whole = RenderTexture::create(renderer_.get(), kSize, kSize);
  Sprite* scene = Sprite::create("quad.png");
  scene->setPosition(32, 32);
  scene->setScale(4);
  whole->beginWithClear(0, 0, 0, 0);
  whole->drawNode(scene);
  whole->end();

  Sprite* cut =
      Sprite::createWithTexture(whole->getTexture(), Rect(32, 16, 16, 32), false);  // x 32-48, y 16-48
  cut->setAnchorPoint(Vec2(0, 0));
  // The off-screen texture's rows run the other way from a loaded picture's in this flow, so
  // without the flip green and white would change places in the second target.
  cut->setFlippedY(true);
  RenderTexture* part = RenderTexture::create(renderer_.get(), 16, 32);
  part->beginWithClear(0, 0, 0, 0);
  part->drawNode(cut);
  part->end();
  std::vector<std::uint8_t> px = part->readPixels();
  ASSERT_EQ(px.size(), 16u * 32u * 4u);
  auto pixel = [&](int x, int row) {
    return Rgba{px[(row * 16 + x) * 4], px[(row * 16 + x) * 4 + 1], px[(row * 16 + x) * 4 + 2], 255};
  };
  EXPECT_TRUE(near(pixel(8, 4), kGreen)) << "top: the scene's upper right";
  EXPECT_TRUE(near(pixel(8, 28), kWhite)) << "bottom: the scene's lower right";
}

TEST_P(RenderTest, SeeThroughOffScreenPicturesBlendOnceWhereTheRendererCan) {
  // Rests on the blend mode being there: what was drawn off screen already has its colour
  // multiplied by its alpha, and plain blending would multiply it once more.
  if (!renderer_->supportsBlendMode(BlendMode::Premultiplied))
    GTEST_SKIP() << "no custom blending on " << GetParam();
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  RenderTexture* target = RenderTexture::create(renderer_.get(), 16, 16);
  Sprite* half = Sprite::create("white.png");
  half->setAnchorPoint(Vec2(0, 0));
  half->setScale(4);
  half->setOpacity(128);
  target->beginWithClear(0, 0, 0, 0);
  target->drawNode(half);
  target->end();
  target->setPosition(24, 24);
  render(target);
  // White at alpha 128 is stored as 128 and must come out as 128. Blended by its alpha a second
  // time it would be about 64, the value that is right only further down, when the target itself
  // is faded to half.
  EXPECT_TRUE(near(at(32, 32), Rgba{128, 128, 128, 255}));
  target->setOpacity(128);
  render(target);
  EXPECT_TRUE(near(at(32, 32), Rgba{64, 64, 64, 255}));
}

TEST_P(RenderTest, DrawNodeAndLayerColourFillTheirShapes) {
  Node* root = Node::create();
  root->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 32, 64));
  DrawNode* shapes = DrawNode::create();
  shapes->drawSolidRect(Vec2(40, 40), Vec2(60, 60), Color4F(1, 0, 0, 1));
  shapes->drawDot(Vec2(50, 10), 5, Color4F(0, 1, 0, 1));
  // The line lies on the border between two rows of pixels, so either row may take it and the
  // check below accepts both.
  shapes->drawLine(Vec2(0, 2), Vec2(63, 2), Color4F(1, 1, 1, 1));
  root->addChild(shapes);
  render(root);
  EXPECT_TRUE(near(at(10, 30), kBlue));
  EXPECT_TRUE(near(at(40, 30), kBlack));
  EXPECT_TRUE(near(at(50, 50), kRed));
  EXPECT_TRUE(near(at(50, 10), kGreen));
  // 6 across and 6 up from the dot's centre is about 8.5 points away, beyond its radius of 5, so
  // neither the dot nor a square around it may reach there.
  EXPECT_TRUE(near(at(56, 16), kBlack));
  EXPECT_TRUE(near(at(45, 2), kWhite) || near(at(45, 1), kWhite)) << "hairline at least a pixel wide";
  // The line at y 2 is the lowest shape, as the dot ends at 5. The bounds follow the points given,
  // without the width the hairline is drawn with.
  EXPECT_EQ(shapes->getShapesBounds().getMinY(), 2);
}

TEST_P(RenderTest, APictureTheRendererRefusesDrawsNothingAndLogsOnce) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(sdl_, &info);
  // SDL reports 0 where a renderer states no limit, and then there is no width that is sure to be
  // refused.
  if (info.max_texture_width <= 0) GTEST_SKIP() << "no texture size limit on " << GetParam();
  int width = info.max_texture_width + 1;
  std::vector<std::uint8_t> white(size_t(width) * 4, 255);
  Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithPixels(white.data(), width, 1));
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(32, 32);
  // Squeezed across and stretched to 64 points up, the one-row picture would cover the centre of
  // the screen if it were drawn, so black there does mean that nothing was.
  sprite->setScale(1.0f / 64, 64);
  logs_.clear();
  render(sprite);
  render(sprite);
  EXPECT_TRUE(near(at(32, 32), kBlack));
  size_t first = logs_.find("cannot upload");
  EXPECT_NE(first, std::string::npos) << logs_;
  // The search goes on behind the first message, so a second one from the second render would be
  // found.
  EXPECT_EQ(logs_.find("cannot upload", first + 1), std::string::npos) << logs_;
}

TEST_P(RenderTest, OversizedPicturesAreRefusedBeforeTheyAreDecoded) {
  // One-bit grey pictures: a few bytes on disk, up to a gigabyte once decoded to RGBA.
  const struct {
    const char* file;
    bool loads;
  } cases[] = {{"fits.png", true},  {"wide.png", false}, {"many.png", false},
               {"huge.png", false}, {"fits.jpg", true},  {"wide.jpg", false}};
  // JPEG headers are read too: two made here.
  for (const auto& [name, width] : {std::pair<const char*, int>{"fits.jpg", 16}, {"wide.jpg", 8193}}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(IMG_SaveJPG(surface, (dir_ + name).c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The JPEGs were written to the case directory just above, while the PNGs are read from the
    // test data directory.
    const bool made = std::string(c.file).find(".jpg") != std::string::npos;
    std::ifstream in((made ? dir_ : std::string(THREEBOARDS_TEST_DATA) + "/") + c.file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // An empty buffer would be refused as well, and the rows that expect a refusal would then test
    // nothing about size.
    ASSERT_FALSE(bytes.empty());
    logs_.clear();
    Texture2D* texture = Texture2D::createWithImageData(bytes, c.file);
    EXPECT_EQ(texture != nullptr, c.loads);
    // The message must be there exactly when the picture is refused. "render: " in front is the
    // module name that the fixture's sink adds.
    EXPECT_EQ(logs_.find("render: picture '" + std::string(c.file) + "' is ") != std::string::npos, !c.loads)
        << logs_;
  }
}

TEST_P(RenderTest, TextureCacheSharesUntilAPathIsRemoved) {
  writePng(dir_ + "shot.png", 2, 2, [](int, int) { return kRed; });
  TextureCache* cache = TextureCache::getInstance();
  Texture2D* first = cache->addImage("shot.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->addImage("shot.png"), first);
  EXPECT_EQ(cache->addImage(dir_ + "shot.png"), first) << "a full path finds the same entry";

  // A picture rewritten on disk shows only once its cached texture is dropped by full path.
  writePng(dir_ + "shot.png", 2, 2, [](int, int) { return kBlue; });
  // Byte 2 is the blue of the first pixel: 0 in the red picture still cached, 255 once the
  // rewritten file is read.
  EXPECT_EQ(cache->addImage("shot.png")->getPixels()[2], 0);
  cache->removeTextureForKey(dir_ + "shot.png");
  EXPECT_EQ(cache->getTextureForKey("shot.png"), nullptr);
  EXPECT_EQ(cache->addImage("shot.png")->getPixels()[2], 255);
}

TEST_P(RenderTest, PicturesDrawnAgainAfterTheirPixelsChangeShowTheNewPixels) {
  // Frames of a still picture may be drawn from a copy made at its drawn size: a change must show anyway.
  std::vector<std::uint8_t> red(16 * 16 * 4), green(16 * 16 * 4);
  for (size_t p = 0; p < red.size(); p += 4) {
    red[p] = 255, red[p + 3] = 255;
    green[p + 1] = 255, green[p + 3] = 255;
  }
  Texture2D* texture = Texture2D::createWithPixels(red.data(), 16, 16);
  RefPtr<Sprite> sprite(Sprite::createWithTexture(texture));
  sprite->setPosition(32, 32);
  sprite->setScale(2);
  // Several rounds at one size give the CPU path the chance to make its scaled copy and draw from
  // it, so the update below meets a copy that is out of date.
  for (int frame = 0; frame < 3; ++frame) render(sprite.get());
  EXPECT_TRUE(near(at(32, 32), kRed));
  ASSERT_TRUE(texture->updatePixels(green.data()));
  render(sprite.get());
  EXPECT_TRUE(near(at(32, 32), kGreen));
}

TEST_P(RenderTest, UnusedPicturesAreLetGoOneAtATime) {
  writePng(dir_ + "a.png", 2, 2, quadrant);
  writePng(dir_ + "b.png", 2, 2, quadrant);
  writePng(dir_ + "kept.png", 2, 2, quadrant);
  TextureCache* cache = TextureCache::getInstance();
  cache->addImage("a.png");
  cache->addImage("b.png");
  RefPtr<Sprite> user(Sprite::createWithTexture(cache->addImage("kept.png")));
  // Until the pool is cleared it holds the new textures too, and none would count as unused.
  // Afterwards a.png and b.png are held by the cache alone, while kept.png is also held by the
  // sprite.
  AutoreleasePool::getInstance().clear();
  EXPECT_TRUE(cache->removeOneUnusedTexture());
  EXPECT_TRUE(cache->removeOneUnusedTexture());
  // Each call lets go of one picture, so after two the one left is in use and the third call must
  // report that there was nothing to drop.
  EXPECT_FALSE(cache->removeOneUnusedTexture());
  EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
  EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
  EXPECT_NE(cache->getTextureForKey("kept.png"), nullptr);
  cache->removeAllTextures();
}

TEST_P(RenderTest, PreloadedPicturesComeFromTheCacheWithTheirPixels) {
  writePng(dir_ + "early.png", 8, 8, quadrant);
  TextureCache* cache = TextureCache::getInstance();
  // A missing file and an empty name are in the list to show that they do not keep the good
  // picture from being read.
  cache->preloadImages({"early.png", "missing.png", ""});
  Texture2D* texture = cache->addImage("early.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache->addImage("early.png"), texture);
  EXPECT_EQ(texture->getPixelsWide(), 8);
  RefPtr<Sprite> sprite(Sprite::createWithTexture(texture));
  sprite->setPosition(32, 32);
  sprite->setScale(4);
  render(sprite.get());
  expectQuadrants([this](int x, int y) { return at(x, y); }, {kRed, kGreen, kBlue, kWhite});
  cache->removeAllTextures();
}

TEST_P(RenderTest, DroppedReadAheadIsForgottenAndPicturesInUseStay) {
  writePng(dir_ + "ahead.png", 8, 8, quadrant);
  writePng(dir_ + "idle.png", 2, 2, quadrant);
  writePng(dir_ + "shown.png", 2, 2, quadrant);
  TextureCache* cache = TextureCache::getInstance();
  cache->preloadImages({"ahead.png"});
  cache->addImage("idle.png");
  RefPtr<Sprite> user(Sprite::createWithTexture(cache->addImage("shown.png")));
  AutoreleasePool::getInstance().clear();
  // The list mixes a picture read ahead but not asked for, a cached one nobody uses, one held by a
  // sprite, a missing file and an empty name. The one in use must stay, and the last two must do
  // no harm.
  cache->dropPreloaded({"ahead.png", "idle.png", "shown.png", "missing.png", ""});
  EXPECT_EQ(cache->getTextureForKey("idle.png"), nullptr);
  EXPECT_EQ(cache->getTextureForKey("shown.png"), user->getTexture());
  // What was read ahead is gone: asked for now, the picture is read from its file as it is.
  writePng(dir_ + "ahead.png", 4, 4, quadrant);
  Texture2D* again = cache->addImage("ahead.png");
  ASSERT_NE(again, nullptr);
  // The first file was 8 wide. Getting 8 here would mean that the pixels read ahead had been kept.
  EXPECT_EQ(again->getPixelsWide(), 4);
  cache->removeAllTextures();
}

TEST_P(RenderTest, RendererOutlivedByTexturesDropsTheirUpload) {
  RefPtr<Sprite> sprite(Sprite::create("quad.png"));
  sprite->setPosition(32, 32);
  render(sprite.get());
  // SDL's renderers hold the uploaded picture alone (it is read again from its file); the CPU path draws
  // from ours.
  EXPECT_EQ(sprite->getTexture()->getPixels().empty(), !composited());
  renderer_.reset();  // textures must not keep dangling SDL textures
  // The new Renderer gets sdl_ alone, so from here on all backends draw through SDL. A texture
  // that was drawn on the CPU before must then be uploaded for the first time. The design mapping
  // belongs to the Renderer and has to be set again.
  renderer_ = std::make_unique<Renderer>(sdl_);
  AffineTransform flip;
  flip.d = -1;
  flip.ty = kSize;
  renderer_->setDesignToPixel(flip);
  sprite->setScale(4);
  render(sprite.get());
  expectQuadrants([this](int x, int y) { return at(x, y); }, {kRed, kGreen, kBlue, kWhite});
}

TEST_P(RenderTest, AfterALostDevicePicturesUploadAgainAndTargetsAreMadeAgain) {
  // A picture whose file is gone since it was drawn shows whether it is uploaded again.
  writePng(dir_ + "lost.png", 8, 8, quadrant);
  RefPtr<Sprite> sprite(Sprite::create("lost.png"));
  sprite->setPosition(32, 32);
  sprite->setScale(4);
  render(sprite.get());
  // With the file gone, a new upload that needs it must fail. That shows as a black pixel and a
  // message naming the file, while a path that kept its own pixels goes on drawing.
  std::filesystem::remove(dir_ + "lost.png");
  RefPtr<RenderTexture> target(RenderTexture::create(renderer_.get(), 16, 16));
  target->beginWithClear(1, 0, 0, 1);
  target->end();
  ASSERT_EQ(target->readPixels().at(0), 255);

  renderer_->recoverLostDevice();
  render(sprite.get());
  // SDL's renderers upload again (from the file, now gone); the CPU path draws from its own pixels.
  EXPECT_TRUE(near(at(24, 40), composited() ? kRed : kBlack));
  EXPECT_EQ(logs_.find("lost.png") != std::string::npos, !composited()) << logs_;
  // The lost target had full red in its first byte. Reading 0 shows that its old contents were not
  // carried over, so callers have to draw into a target again after a lost device.
  EXPECT_EQ(target->readPixels().at(0), 0) << "a new, empty target";
  target->beginWithClear(0, 0, 1, 1);
  target->end();
  EXPECT_EQ(target->readPixels().at(2), 255);

  // Clipping through off-screen targets works on.
  writePng(dir_ + "stencil.png", 8, 8, [](int x, int) { return Rgba{255, 255, 255, x < 4 ? 255 : 8}; });
  writePng(dir_ + "white.png", 4, 4, [](int, int) { return kWhite; });
  RefPtr<ClippingNode> clip(ClippingNode::create(Sprite::create("stencil.png")));
  clip->getStencil()->setPosition(32, 32);
  clip->getStencil()->setScale(4);
  clip->setAlphaThreshold(0.05f);
  Sprite* content = Sprite::create("white.png");
  content->setColor(Color3B(255, 0, 0));
  content->setPosition(32, 32);
  content->setScale(6);
  clip->addChild(content);
  // The device is lost again after the first pass, so the second one shows that the node's
  // off-screen textures are made anew and not used as they were.
  for (int pass = 0; pass < 2; ++pass) {
    render(clip.get());
    EXPECT_TRUE(near(at(26, 32), kRed)) << "pass " << pass;
    EXPECT_TRUE(near(at(38, 32), kBlack)) << "pass " << pass;
    renderer_->recoverLostDevice();
  }
}

#ifdef __SANITIZE_ADDRESS__
// The GL driver leaves allocations behind in modules it unloads, which the leak checker cannot filter.
const std::vector<std::string> kBackends = {"software", "composited", "window"};
#else
// Each name becomes GetParam() in the fixture. "opengl" is not handled by name there but goes to
// SDL as the driver to use, so a further SDL driver can be added to this list by its own name.
const std::vector<std::string> kBackends = {"software", "composited", "window", "opengl"};
#endif
TEST(TextureCountTest, LiveCountFollowsTexturesMadeAndFreed) {
  // The count is compared with what it was at the start, since other tests in the same process may
  // have left textures alive.
  const long before = live::count(live::Kind::Textures);
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
  Texture2D* texture = Texture2D::createWithPixels(rgba.data(), 4, 4);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(live::count(live::Kind::Textures), before + 1);
  // The texture is held by the pool alone, so clearing it frees the texture, and the count must
  // fall at that moment.
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(live::count(live::Kind::Textures), before);
}

// A TEST_P case runs only through such a line, and each fixture class needs its own: the one for
// RenderTest does not take in the cases of the two classes derived from it.
INSTANTIATE_TEST_SUITE_P(Backends, RenderTest, ::testing::ValuesIn(kBackends));
INSTANTIATE_TEST_SUITE_P(Backends, SpriteSheetTest, ::testing::ValuesIn(kBackends));
INSTANTIATE_TEST_SUITE_P(Backends, BMFontTest, ::testing::ValuesIn(kBackends));

}  // namespace
