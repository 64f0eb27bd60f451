/*
 * Plays a game to its end, opens the share card and checks what the card shows, the picture it
 * saves of part of the screen and when that picture is handed on. Each test starts from openShare,
 * which taps its way through the revive and game-over screens, so a change to either can fail
 * these tests too. The saved file is read back from disk to judge its pixels. Time is counted in
 * ticks, about sixty to a second.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKShareLayer.h"
#include "PlatformFunc.h"
#include "ScreenFixture.h"
#include "ToastReader.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace {

// A finished game of 35 points with the share card opened from the game-over screen, drawn by a
// software renderer so that pictures can be made.
class ShareTest : public ScreenTest {
 protected:
  // The renderer draws into a memory surface and needs no window. TearDown runs even when the
  // assertion here fails, so it checks both handles for null.
  void SetUp() override {
    ScreenTest::SetUp();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    renderer = std::make_unique<engine::Renderer>(sdl);
  }
  // The director and its scenes go before the renderer they may draw with. The SDL renderer draws
  // into the surface, so the surface is freed last.
  void TearDown() override {
    ScreenTest::TearDown();
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }

  // Null when the game-over screen did not appear. The saved best of 80 stays above the 35 scored,
  // so the card has two different numbers to show. The revive offer comes first; its back button
  // leads to the summary.
  BSKShareLayer* openShare() {
    PlayerData::getInstance()->setData(1, 80);
    launch(false);
    game()->scoreChange(35);
    game()->gameoverCallback();
    ticks(1);
    tap(screen<BSKGameReviveLayer>(), "Button_Back");
    ticks(40);  // the summary's entrance
    over = screen<BSKGameOverLayer>();
    if (!over) return nullptr;
    tap(over, "Button_Share");
    return screen<BSKShareLayer>();
  }

  // The saved picture as RGBA pixels, top row first; empty when it cannot be read.
  std::vector<SDL_Color> readPicture(const std::string& path, int& width, int& height) {
    std::vector<SDL_Color> pixels;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return pixels;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    width = rgba->w;
    height = rgba->h;
    for (int y = 0; y < height; ++y) {
      // Rows are stepped by pitch, since SDL may pad a row beyond 4 * width bytes.
      auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < width; ++x)
        pixels.push_back(SDL_Color{row[4 * x], row[4 * x + 1], row[4 * x + 2], 255});
    }
    SDL_FreeSurface(rgba);
    return pixels;
  }

  std::string picturePath() const { return (dataDir / "shareimage.jpg").string(); }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  BSKGameOverLayer* over = nullptr;
};

TEST_F(ShareTest, TheCardShowsTheScoresAndTheMessageWithNameAndScore) {
  BSKShareLayer* share = openShare();
  ASSERT_NE(share, nullptr);
  EXPECT_FALSE(over->isVisible());
  EXPECT_EQ(count("SharePush"), 1);
  // Reads either kind of label; a missing or different node gives "(none)", which fails the
  // comparison with a readable value.
  auto text = [&](const char* name) {
    engine::Node* node = GameTool::findUINode(share, name);
    if (auto* label = dynamic_cast<engine::ui::TextBMFont*>(node)) return label->getString();
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) return label->getString();
    return std::string("(none)");
  };
  EXPECT_EQ(text("Num_Score"), "35");
  EXPECT_EQ(text("Num_MaxScore"), "80");
  EXPECT_EQ(text("Text_Share"),
            "I scored 35 in " + PlatformFunc::getAppVal("appname") + "!\nCan you beat me?");
  EXPECT_FALSE(GameTool::findUINode(share, "Button_Share1")->isVisible());

  tap(share, "Button_Back");
  EXPECT_EQ(count("SharePop"), 1);
  ticks(2);
  EXPECT_EQ(screen<BSKShareLayer>(), nullptr);
  EXPECT_TRUE(over->isVisible());
  EXPECT_GE(game()->getLockCount(), 1) << "the summary still holds the game";
}

TEST_F(ShareTest, ThePictureIsTheUprightCardAtHalfSizeHandedOnASecondLater) {
  BSKShareLayer* share = openShare();
  ASSERT_NE(share, nullptr);
  // A red square in the top left corner of the captured part of the screen.
  director->getRunningScene()->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 100, 100),
                                        100);
  // The square spans 62 to 162 across and 1128 to 1228 up; at half size it is 50 x 50 pixels in
  // the picture.
  director->getRunningScene()->getChildren().back()->setPosition(62, 1128);

  tap(share, "Button_Share0");
  // Half a second is too early; 65 ticks in all are just past the second.
  ticks(30);
  EXPECT_EQ(count("ShareToWeiXin"), 0);
  ticks(35);
  EXPECT_EQ(count("ShareToWeiXin"), 1);
  EXPECT_NE(screen<BSKShareLayer>(), nullptr) << "the card stays open after sharing";
  // Without a Java side the desktop keeps a copy in its share folder, with the text beside it, and
  // tells the player where; the card shortens the long path from the left, at a separator.
  const std::string kept = (dataDir / "share" / "shareimage.jpg").string();
  const std::string toast = shownToast();
  // The bytes are the UTF-8 ellipsis. rfind from position 0 can match only at the start, so this
  // is a prefix check.
  EXPECT_EQ(toast.rfind("Picture saved to \xE2\x80\xA6/", 0), 0u) << toast;
  EXPECT_EQ(toast.substr(toast.size() - std::string("/share/shareimage.jpg").size()), "/share/shareimage.jpg")
      << toast;
  EXPECT_LE(toastLines(), 2) << "one word a line at most";
  for (const engine::Rect& button : shownButtonBoxes())
    EXPECT_FALSE(toastBox().intersectsRect(button)) << "covers a button";
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A file that cannot be opened reads as empty, so two missing files would compare equal; this
  // line rules that out.
  EXPECT_FALSE(bytesOf(kept).empty());
  EXPECT_EQ(bytesOf(kept), bytesOf(picturePath()));
  EXPECT_FALSE(bytesOf(kept + ".txt").empty()) << "the share text is kept beside the picture";

  int width = 0, height = 0;
  std::vector<SDL_Color> pixels = readPicture(picturePath(), width, height);
  ASSERT_FALSE(pixels.empty()) << IMG_GetError();
  EXPECT_EQ(width, 313);
  EXPECT_EQ(height, 426);
  // JPEG does not keep colours exactly, so red is judged by wide limits.
  auto isRed = [&](int x, int y) {
    const SDL_Color& c = pixels[y * width + x];
    return c.r > 200 && c.g < 60 && c.b < 60;
  };
  // The square ends near pixel 50 both ways: 45 is inside, 60 outside. In a flipped picture it
  // would fill rows 376 to 425, and (10, 415) would be red.
  EXPECT_TRUE(isRed(10, 10));
  EXPECT_TRUE(isRed(45, 45));
  EXPECT_FALSE(isRed(60, 10));
  EXPECT_FALSE(isRed(10, 60));
  EXPECT_FALSE(isRed(10, 415)) << "the picture is not upside down";
}

// The second capture starts ten ticks into the first one's wait and must not cancel it: both
// callbacks come, after 80 and 70 ticks at the latest.
TEST_F(ShareTest, EachCaptureHandsOnTheSameFreshPath) {
  ASSERT_NE(openShare(), nullptr);
  std::vector<std::string> paths;
  auto done = [&paths](const std::string& path) { paths.push_back(path); };
  EXPECT_TRUE(BSKShareLayer::printScreenPart("shareimage.jpg", BSKShareLayer::kPictureRect, 0.5f, done));
  ticks(10);
  EXPECT_TRUE(BSKShareLayer::printScreenPart("shareimage.jpg", BSKShareLayer::kPictureRect, 0.5f, done));
  ticks(70);
  EXPECT_EQ(paths, (std::vector<std::string>{picturePath(), picturePath()}));
}

// Failure shows at once in the return value, and neither the callback nor the share event follows
// later.
TEST_F(ShareTest, APictureThatCannotBeWrittenIsNotShared) {
  BSKShareLayer* share = openShare();
  ASSERT_NE(share, nullptr);
  // The writable directory is a plain file now.
  const std::string blocked = (dataDir / "blocked").string();
  // No file can be made under a path whose parent is itself a file, so the picture's write fails.
  engine::FileUtils::getInstance()->writeStringToFile("x", blocked);
  engine::FileUtils::getInstance()->setWritablePath(blocked + "/");
  int calls = 0;
  EXPECT_FALSE(BSKShareLayer::printScreenPart("shareimage.jpg", BSKShareLayer::kPictureRect, 0.5f,
                                              [&calls](const std::string&) { ++calls; }));
  tap(share, "Button_Share0");
  ticks(70);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(count("ShareToWeiXin"), 0);
  engine::FileUtils::getInstance()->setWritablePath(dataDir.string() + "/");
}

}  // namespace
