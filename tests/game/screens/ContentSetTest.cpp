// The picture sets on screens of different sizes: a big window draws no picture magnified, and a
// small one looks the same whichever set its pictures come from.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "BSKCoverLayer.h"
#include "LogCapture.h"
#include "SaveKey.h"
#include "ScreenFixture.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

// A picture of one colour loses nothing when stretched (the task tip's backing is one).
bool isFlat(const engine::Texture2D* texture) {
  const std::vector<std::uint8_t>& px = texture->getPixels();
  for (size_t i = 4; i < px.size(); ++i)
    if (px[i] != px[i % 4]) return false;
  return true;
}

struct Magnified {
  int sprites = 0;     // sprites on screen with a picture
  int fromTwoX = 0;    // of them, pictures of the 2x set
  float worst = 1e9f;  // the fewest texels per screen pixel along either axis
  std::string worstName;
};

class ContentSetTest : public ScreenTest {
 protected:
  // Replaces the fixture's view with an off-screen surface of `width` x `height` pixels.
  void useWindow(int width, int height) {
    window = engine::DesktopView::createHeadless(engine::Size(float(width), float(height)));
    ASSERT_NE(window, nullptr);
    director->setView(window);
    window->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
    view = window;
  }

  // The cover as the launch shows it, or the first throw of a game when `playing`.
  void show(bool playing) {
    skipTutorialsAndSeed();
    if (director->getRunningScene()) {
      director->replaceScene(BSKGameScene::createScene(true));
      ticks(2);
    } else {
      launch(true);
    }
    if (playing) {
      tap(screen<BSKCoverLayer>(), "Button_Start");
      ticks(90);
    }
    window->render(director->getRunningScene());
  }

  // Texels of each visible sprite's picture per pixel of the window, along its worst axis.
  Magnified measure() const {
    Magnified m;
    const float pixelsPerPoint = std::max(view->getScaleX(), view->getScaleY());
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      if (!node->isVisible()) return;
      auto* sprite = dynamic_cast<engine::Sprite*>(node);
      if (sprite && sprite->getTexture() && !sprite->getTexture()->isRenderTarget() &&
          sprite->getTextureRect().size.width > 0 && !isFlat(sprite->getTexture())) {
        const engine::AffineTransform t = sprite->getNodeToWorldTransform();
        const float across = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)) * pixelsPerPoint;
        const float texels = sprite->getTexture()->getContentScale() / across;
        ++m.sprites;
        m.fromTwoX += sprite->getTexture()->getContentScale() == 2.0f;
        if (texels < m.worst) {
          m.worst = texels;
          m.worstName = sprite->getTexture()->getPath() + " (" + sprite->getName() + ")";
        }
      }
      for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(director->getRunningScene());
    return m;
  }

  // The background pictures on screen, by their name in either set ("res/bk/...").
  std::set<std::string> sceneryShown() const {
    std::set<std::string> names;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      auto* sprite = dynamic_cast<engine::Sprite*>(node);
      if (node->isVisible() && sprite && sprite->getTexture()) {
        std::string name = engine::FileUtils::getInstance()->nameInRoot(sprite->getTexture()->getPath());
        if (name.compare(0, 3, "x2/") == 0) name.erase(0, 3);
        if (name.compare(0, 7, "res/bk/") == 0) names.insert(name);
      }
      for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(director->getRunningScene());
    return names;
  }

  // The window's pixels, RGBA rows top first.
  std::vector<std::uint8_t> pixels() const {
    const engine::Size frame = view->getFrameSize();
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(window->getRenderer()->readPixels(0, 0, int(frame.width), int(frame.height), rgba));
    return rgba;
  }

  engine::DesktopView* window = nullptr;
};

TEST_F(ContentSetTest, ABigWindowDrawsNoPictureMagnified) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "a game" : "the cover");
    useWindow(1080, 1920);
    EXPECT_EQ(engine::FileUtils::getInstance()->getContentScale(), 2);
    show(playing);
    const Magnified m = measure();
    EXPECT_GT(m.sprites, 10);
    EXPECT_EQ(m.fromTwoX, m.sprites);
    EXPECT_GE(m.worst, 0.999f) << m.worstName;
  }
}

TEST_F(ContentSetTest, AWindowGrownDuringTheCoverDrawsTheNextSceneFromThe2xSet) {
  useWindow(480, 800);
  show(false);
  ASSERT_EQ(measure().fromTwoX, 0);
  LogCapture log;
  window->setFrameSize(engine::Size(1080, 1920));  // the window grown, as a resize reports it
  EXPECT_EQ(log.matching("pictures of the 2x set from the next scene on (1080x1920 frame").size(), 1u);
  show(false);  // the next scene
  const Magnified m = measure();
  EXPECT_GT(m.sprites, 10);
  EXPECT_EQ(m.fromTwoX, m.sprites);
  window->setFrameSize(engine::Size(1080, 1900));  // still the 2x set: nothing more to say
  EXPECT_EQ(log.matching("pictures of the").size(), 1u);
}

TEST_F(ContentSetTest, AWindowGrownDuringTheCoverDrawsTheFirstGameFromThe2xSet) {
  // A window of the off-screen video driver, resized through SDL as a player's resize comes.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  window = engine::DesktopView::createWindowed("set switch", engine::Size(480, 800), false);
  ASSERT_NE(window, nullptr);
  director->setView(window);
  window->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  view = window;
  skipTutorialsAndSeed();
  // Every background owned: each scene built draws one of them.
  for (int i = 1; i < ShopData::getInstance()->getBackgroundCount(); ++i)
    PlayerData::getInstance()->setData(SaveKey::backgroundOwned(i), 1);
  launch(true);
  window->render(director->getRunningScene());
  ticks(30);  // the pictures read ahead for the game are decoded meanwhile
  ASSERT_EQ(measure().fromTwoX, 0);
  const std::set<std::string> scenery = sceneryShown();
  ASSERT_FALSE(scenery.empty());
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 1080, 1920);
  window->pollEvents();
  ASSERT_EQ(window->getFrameSize(), engine::Size(1080, 1920));
  tap(screen<BSKCoverLayer>(), "Button_Start");
  ticks(90);
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(screen<BSKCoverLayer>(), nullptr);
  window->render(director->getRunningScene());
  const Magnified m = measure();
  EXPECT_GT(m.sprites, 10);
  EXPECT_EQ(m.fromTwoX, m.sprites) << m.worstName;
  EXPECT_GE(m.worst, 0.999f) << m.worstName;
  EXPECT_EQ(sceneryShown(), scenery);  // the game the cover showed, not another one
  // The window goes with the director, before SDL video does.
  engine::Director::destroyInstance();
  engine::AutoreleasePool::getInstance().clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Pixels of `b` that no pixel within one of the same place in `a` matches (each channel within
// `tolerance`): what moved or changed beyond the softening of an edge.
int unmatchedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                    int height, int tolerance) {
  auto close = [&](size_t i, size_t j) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[j + c])) > tolerance) return false;
    return true;
  };
  int unmatched = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t j = (size_t(y) * size_t(width) + size_t(x)) * 4;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
          found = close((size_t(ny) * size_t(width) + size_t(nx)) * 4, j);
        }
      }
      unmatched += !found;
    }
  }
  return unmatched;
}

TEST_F(ContentSetTest, ASmallWindowLooksTheSameFromEitherSet) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "a game" : "the cover");
    useWindow(480, 800);
    EXPECT_EQ(engine::FileUtils::getInstance()->getContentScale(), 1);
    show(playing);
    EXPECT_EQ(measure().fromTwoX, 0);  // the 2x pictures are not even loaded
    const std::vector<std::uint8_t> oneX = pixels();

    engine::FileUtils::getInstance()->chooseContentScale(2);
    show(playing);
    ASSERT_GT(measure().fromTwoX, 10);
    const std::vector<std::uint8_t> twoX = pixels();
    ASSERT_EQ(oneX.size(), twoX.size());
    EXPECT_LE(unmatchedPixels(oneX, twoX, 480, 800, 48), 480 * 800 * 3 / 1000);
  }
}

}  // namespace
