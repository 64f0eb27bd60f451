#include <SDL.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "BSKCoverLayer.h"
#include "BSKPauseLayer.h"
#include "GameApp.h"
#include "ScreenFixture.h"
#include "engine/platform/DesktopView.h"

namespace {

class GameAppTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({});  // the launch adds "res" itself
  }
  GameApp app;
};

TEST_F(GameAppTest, LaunchKeepsTheViewItFindsAndOpensTheCover) {
  for (const auto& [key, value] : {std::pair{0, 7}, {100, 4}, {101, 5}, {102, 3}})
    PlayerData::getInstance()->setData(key, value);
  view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::ExactFit);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(director->getView(), view);
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(750, 1334));
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
  ticks(2);
  EXPECT_NE(screen<BSKCoverLayer>(), nullptr);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), Event("OpenGame", "gold_7_item_4_5_3"));
}

// The launch appends the game's "res" after the paths already set, so a path the platform put
// first (an update or a patch folder) still wins over the packaged content.
TEST_F(GameAppTest, LaunchSearchesTheGamesResourcesLast) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({"patch"});
  const std::vector<std::string> before = files->getSearchPaths();
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  const std::vector<std::string> after = files->getSearchPaths();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.front(), before.front());
  EXPECT_EQ(after.back(), std::string(THREEBOARDS_RES_ROOT) + "/res/");
}

TEST_F(GameAppTest, BackgroundSavesAndStopsTheLoopForegroundRestartsIt) {
  app.applicationDidFinishLaunching();
  ticks(2);
  PlayerData::getInstance()->setData(0, 42);  // gold counted during play, not yet saved
  events.clear();
  app.applicationDidEnterBackground();
  EXPECT_FALSE(director->isAnimating());
  EXPECT_EQ(events, (std::vector<Event>{{"Paused", ""}}));
  EXPECT_EQ(savedInt(0), 42);
  app.applicationWillEnterForeground();
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(events.back(), Event("Resume", ""));
}

// Looking away during a game opens the pause screen, so coming back never finds the clock
// running; on the cover, or with a popup already up, nothing more opens.
TEST_F(GameAppTest, LookingAwayDuringAGameOpensThePauseScreen) {
  app.applicationDidFinishLaunching();
  ticks(2);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  ticks(2);
  EXPECT_EQ(screen<BSKPauseLayer>(), nullptr) << "the cover is up";
  EXPECT_EQ(count("PausePush"), 0);

  tap(screen<BSKCoverLayer>(), "Button_Start");
  ticks(3);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  ticks(2);
  ASSERT_NE(screen<BSKPauseLayer>(), nullptr);
  EXPECT_EQ(count("PausePush"), 1);
  const int left = game()->getTimeCount();
  game()->timeChange(0);
  ticks(120);
  EXPECT_EQ(game()->getTimeCount(), left);

  app.applicationDidEnterBackground();  // away again with the pause screen up
  app.applicationWillEnterForeground();
  ticks(2);
  EXPECT_EQ(count("PausePush"), 1);
}

// The runner's order on focus loss: the window event (the pause opens, the loop stops), then the
// display frame. That frame must show the pause screen, since nothing is drawn after it until the
// player comes back.
TEST_F(GameAppTest, TheFrameLeftOnScreenWhileAwayShowsThePause) {
  engine::DesktopView* window = engine::DesktopView::createHeadless(engine::Size(480, 800));
  ASSERT_NE(window, nullptr);
  director->setView(window);
  view = window;
  window->onEnterBackground = [this] { app.applicationDidEnterBackground(); };
  app.applicationDidFinishLaunching();
  ticks(2);
  tap(screen<BSKCoverLayer>(), "Button_Start");
  ticks(30);
  auto shown = [&](const char* name) {
    const std::filesystem::path file = dataDir / name;
    EXPECT_TRUE(window->saveScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string playing = shown("playing.png");

  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  window->handleEvent(away);
  ASSERT_FALSE(director->isAnimating());
  ASSERT_NE(screen<BSKPauseLayer>(), nullptr);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(director->mainLoop(engine::Director::kTickSeconds), 0);
  const std::string left = shown("left.png");
  window->render(director->getRunningScene());  // the scene as it stands, pause screen up
  // Compared as booleans: a failure would print the pictures' bytes.
  EXPECT_TRUE(left != playing) << "the last game frame stayed on screen";
  EXPECT_TRUE(left == shown("pause.png")) << "the frame left on screen is not the pause screen";
  EXPECT_EQ(window->getRenderedFrames(), 32u + 1 + 1) << "one frame drawn after the stop, then none";
}

TEST_F(GameAppTest, ShutdownSendsTheStateOfThatMomentAndEndsTheEngine) {
  app.applicationDidFinishLaunching();
  ticks(2);
  for (const auto& [key, value] : {std::pair{200, 2}, {300, 3}, {0, 9}, {100, 4}, {101, 5}, {102, 6}}) {
    PlayerData::getInstance()->setData(key, value);
  }
  GameTool::gameEnd();
  EXPECT_EQ(events.back(), Event("CloseGame", "player_2_bk_3_gold_9_item_4_5_6"));
  EXPECT_TRUE(director->isEnding());
  EXPECT_EQ(savedInt(0), 9);  // the save data saves as it goes
}

}  // namespace
