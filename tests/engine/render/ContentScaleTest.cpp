// Content sets: sheets, pictures and fonts of a 2x set measure in design points, and the director's
// view chooses the set its pixels need.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CaseDirectory.h"
#include "engine/engine.h"

using namespace engine;

namespace {

constexpr int kSize = 32;  // the test screen: 32 x 32 pixels, one design point per pixel

// Quadrants of a picture `scale` x 8 texels wide: red, green / blue, white from the top left.
void writeQuadrants(const std::string& path, int scale) {
  const int n = 8 * scale;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool top = y < n / 2, left = x < n / 2;
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = std::uint8_t(top || !left ? 255 : 0);
      p[1] = std::uint8_t(!left ? 255 : 0);
      p[2] = std::uint8_t(!top ? 255 : 0);
      p[3] = 255;
    }
  }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// A sheet with one frame `name` covering the whole picture `name`.png, in texels of that picture.
std::string sheetText(int texels, const std::string& name = "quad") {
  const std::string n = std::to_string(texels), offset = std::to_string(texels / 8);
  const std::string size = "{" + n + "," + n + "}";
  return "<plist><dict><key>frames</key><dict><key>" + name + "</key><dict><key>frame</key><string>{{0,0}," +
         size + "}</string><key>offset</key><string>{" + offset +
         ",0}</string><key>sourceSize</key><string>" + size +
         "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>" + name +
         ".png</string></dict></dict></plist>";
}

// The pixel at (x, y) of a screen read back (origin top left) as 0xRRGGBB.
unsigned colourAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
  const std::uint8_t* p = &pixels[size_t(y * kSize + x) * 4];
  return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

// The smallest rectangle holding every pixel that is not black, in pixels from the top left.
Rect litBounds(const std::vector<std::uint8_t>& pixels) {
  int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (colourAt(pixels, x, y) == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  return x1 < 0 ? Rect() : Rect(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1));
}

class ContentScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    root = freshCaseDirectory().string() + "/";
    std::filesystem::create_directories(root + "res");
    std::filesystem::create_directories(root + "x2/res");
    std::ofstream(root + "x2/set.txt") << "2\nres/quad.png 16x16\nres/quad.plist -\n";
    for (int scale : {1, 2}) {
      const std::string dir = root + (scale == 1 ? "" : "x2/") + "res/";
      writeQuadrants(dir + "quad.png", scale);
      std::ofstream(dir + "quad.plist") << sheetText(8 * scale);
    }
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setResourceRoot(root);
    FileUtils::getInstance()->addSearchPath("res");
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl);
    AffineTransform flip;  // design y up, pixels y down
    flip.d = -1;
    flip.ty = kSize;
    renderer->setDesignToPixel(flip);
  }

  void TearDown() override {
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    FileUtils::destroyInstance();
    SDL_Quit();
  }

  // The screen after drawing the sheet's frame centred on the screen.
  std::vector<std::uint8_t> drawFrame() {
    Sprite* sprite = Sprite::createWithSpriteFrameName("quad");
    EXPECT_NE(sprite, nullptr);
    if (!sprite) return {};
    sprite->setPosition(Vec2(kSize / 2, kSize / 2));
    renderer->clear(Color4B(0, 0, 0, 255));
    sprite->visit(renderer.get(), AffineTransform::IDENTITY);
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(renderer->readPixels(0, 0, kSize, kSize, pixels));
    return pixels;
  }

  std::string root;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(ContentScaleTest, ATwoTimesSheetMeasuresAndDrawsLikeTheOneTimesSheet) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile("quad.plist"));
  const std::vector<std::uint8_t> oneX = drawFrame();

  FileUtils::getInstance()->chooseContentScale(2);
  ASSERT_TRUE(frames->addSpriteFramesWithFile("quad.plist"));
  SpriteFrame* frame = frames->getSpriteFrameByName("quad");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTexture()->getPixelsWide(), 16);
  EXPECT_EQ(frame->getTexture()->getContentScale(), 2.0f);
  EXPECT_EQ(frame->getRect(), Rect(0, 0, 8, 8));
  EXPECT_EQ(frame->getOriginalSize(), Size(8, 8));
  EXPECT_EQ(frame->getOffset(), Vec2(1, 0));
  // Same place and size (the frame spans points 13 to 21 across, 12 to 20 up), same colours.
  const std::vector<std::uint8_t> twoX = drawFrame();
  for (const auto* pixels : {&oneX, &twoX}) {
    EXPECT_EQ(litBounds(*pixels), Rect(13, 12, 8, 8));
    EXPECT_EQ(colourAt(*pixels, 15, 14), colourAt(oneX, 15, 14));
    EXPECT_EQ(colourAt(*pixels, 19, 14), colourAt(oneX, 19, 14));
    EXPECT_EQ(colourAt(*pixels, 15, 18), colourAt(oneX, 15, 18));
    EXPECT_EQ(colourAt(*pixels, 19, 18), colourAt(oneX, 19, 18));
  }
  EXPECT_NE(colourAt(oneX, 15, 14), colourAt(oneX, 19, 18));
}

TEST_F(ContentScaleTest, AnotherSetReloadsSheetsAndLetsTheOldPicturesGo) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile("quad.plist"));
  RefPtr<Sprite> shown(Sprite::createWithSpriteFrameName("quad"));
  Texture2D* oneX = shown->getTexture();
  AutoreleasePool::getInstance().clear();
  const unsigned held = oneX->getReferenceCount();  // the sprite, its frame and the texture cache

  // The next sheet loaded (the next scene's) brings every loaded sheet over to the new set.
  writeQuadrants(root + "res/more.png", 1);
  std::ofstream(root + "res/more.plist") << sheetText(8, "more");
  FileUtils::getInstance()->chooseContentScale(2);
  ASSERT_TRUE(frames->addSpriteFramesWithFile("more.plist"));
  EXPECT_EQ(frames->getSpriteFrameByName("quad")->getTexture()->getContentScale(), 2.0f);
  EXPECT_EQ(shown->getTexture(), oneX);            // what is on screen keeps its picture until rebuilt
  EXPECT_EQ(oneX->getReferenceCount(), held - 1);  // which the texture cache no longer holds

  FileUtils::getInstance()->chooseContentScale(1);
  ASSERT_TRUE(frames->addSpriteFramesWithFile("quad.plist"));
  EXPECT_EQ(frames->getSpriteFrameByName("quad")->getTexture()->getContentScale(), 1.0f);
}

TEST_F(ContentScaleTest, ADamagedFileOfTheTwoTimesSetIsNamedByItsPathInTheSet) {
  std::ofstream(root + "x2/set.txt") << "2\nres/quad.png 16x16\nres/quad.plist -\nres/f.fnt -\n";
  const std::string png = root + "x2/res/quad.png";
  std::filesystem::resize_file(png, 40);  // its size is still there; its pixels are not
  std::ofstream(root + "x2/res/f.fnt") << "common lineHeight=oops\n";
  std::string logs;
  const int sink = addLogSink(
      [&](LogLevel, const std::string& module, const std::string& m) { logs += module + ": " + m + "\n"; });
  FileUtils::getInstance()->chooseContentScale(2);
  ASSERT_EQ(FileUtils::getInstance()->getContentScale(), 2);
  const struct {
    const char* kind;
    std::function<void()> load;
    const char* line;
  } cases[] = {
      {"picture", [] { TextureCache::getInstance()->addImage("quad.png"); }, "picture 'x2/res/quad.png'"},
      {"sheet", [] { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("quad.plist"); },
       "sprite sheet 'x2/res/quad.plist'"},
      {"font", [] { BMFont::load("f.fnt"); }, "bitmap font 'x2/res/f.fnt'"},
  };
  for (const auto& c : cases) {
    logs.clear();
    c.load();
    EXPECT_NE(logs.find(c.line), std::string::npos) << c.kind << ":\n" << logs;
  }
  removeLogSink(sink);
}

TEST_F(ContentScaleTest, AFontOfATwoTimesSetReadsInDesignPoints) {
  const std::string text =
      "common lineHeight=40 base=32\npage id=0 file=\"f.png\"\n"
      "char id=65 x=10 y=20 width=30 height=36 xoffset=2 yoffset=-4 xadvance=28 page=0\n"
      "kerning first=65 second=65 amount=-6\n";
  auto font = BMFont::parse(text, "f.fnt", "font/", 2);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getLineHeight(), 20);
  EXPECT_EQ(font->getBase(), 16);
  const BMFontGlyph* a = font->getGlyph(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect, Rect(5, 10, 15, 18));
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, -2);
  EXPECT_EQ(a->xAdvance, 14);
  EXPECT_EQ(font->getKerning(U'A', U'A'), -3);
}

TEST_F(ContentScaleTest, TheDirectorsViewChoosesTheSmallestSetThatIsSharp) {
  struct Case {
    Size frame;
    int scale;
  } cases[] = {
      {Size(480, 800), 1},   {Size(750, 1334), 1},  {Size(751, 1336), 2},
      {Size(1080, 1920), 2}, {Size(1440, 2560), 2},  // past the largest set: the largest
  };
  View* view = View::createWithFrameSize(Size(480, 800));
  view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
  Director::getInstance()->setView(view);
  for (const Case& c : cases) {
    view->setFrameSize(c.frame);  // a window resized, or going full screen
    EXPECT_EQ(FileUtils::getInstance()->getContentScale(), c.scale) << c.frame.width << "x" << c.frame.height;
  }
  View* other = View::createWithFrameSize(Size(480, 800));
  other->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
  EXPECT_EQ(FileUtils::getInstance()->getContentScale(), 2);  // only the director's view decides

  std::filesystem::remove_all(root + "x2");
  view->setFrameSize(Size(1080, 1920));
  EXPECT_EQ(FileUtils::getInstance()->getContentScale(), 1);  // a tree without sets stays 1x
}

}  // namespace
