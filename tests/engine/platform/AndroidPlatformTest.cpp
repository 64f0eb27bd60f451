// The phone platform, driven here through SDL's off-screen driver: the view turning fingers, the
// back key and the activity's life cycle into engine input and hooks, and the runner around it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "InputLog.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AndroidRunner.h"
#include "engine/platform/AndroidView.h"

using namespace engine;

namespace {

// The phone view asks for the GPU renderer; here the off-screen driver's windows draw in software,
// as the desktop view's do, without loading a GL driver.
struct SoftwareRendering {
  SoftwareRendering() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  ~SoftwareRendering() {
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
};

SDL_Event appEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class AndroidViewTest : public ::testing::Test, protected InputLog {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    view = AndroidView::create("phone test");
    ASSERT_NE(view, nullptr);
    Director* director = Director::getInstance();
    director->setView(view);
    // The frame's own size as design size: touches land on the pixels they were made at, y up.
    view->setDesignResolutionSize(view->getFrameSize().width, view->getFrameSize().height,
                                  ResolutionPolicy::ShowAll);
    director->runWithScene(Scene::create());
    director->tick();

    listen(director, view);
  }
  void TearDown() override {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void send(const SDL_Event& event) { view->handleEvent(event); }
  void expectTouch(size_t index, const char* phase, int id, float x, float y) {
    ASSERT_LT(index, touchLog.size());
    const TouchRecord& r = touchLog[index];
    const Size& frame = view->getFrameSize();
    EXPECT_EQ(r.phase, phase);
    EXPECT_EQ(r.id, id);
    EXPECT_NEAR(r.location.x, x * frame.width, 0.5f) << phase;
    EXPECT_NEAR(r.location.y, (1 - y) * frame.height, 0.5f) << phase;
  }

  SoftwareRendering software;
  AndroidView* view = nullptr;
};

TEST_F(AndroidViewTest, TheFrameIsTheSurface) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && !window; ++id) {
    SDL_Window* candidate = SDL_GetWindowFromID(id);
    if (candidate && std::string(SDL_GetWindowTitle(candidate)) == "phone test") window = candidate;
  }
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(SDL_GetRenderer(window), &width, &height), 0);
  EXPECT_GT(width, 0);
  EXPECT_EQ(view->getFrameSize(), Size(static_cast<float>(width), static_cast<float>(height)));
  EXPECT_NE(view->getRenderer(), nullptr);
}

TEST_F(AndroidViewTest, FingersAreTouchesByPointerId) {
  send(fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.25f));
  send(fingerEvent(SDL_FINGERDOWN, 1, 0.1f, 0.9f));
  send(fingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.9f));  // already down: not a second touch
  send(fingerEvent(SDL_FINGERMOTION, 0, 0.6f, 0.3f));
  send(fingerEvent(SDL_FINGERMOTION, 7, 0.2f, 0.2f));  // never went down: ignored
  send(fingerEvent(SDL_FINGERUP, 1, 0.1f, 0.9f));
  send(fingerEvent(SDL_FINGERUP, 0, 0.6f, 0.3f));
  send(fingerEvent(SDL_FINGERUP, 0, 0.6f, 0.3f));  // lifted twice: once
  ASSERT_EQ(touchLog.size(), 5u);
  expectTouch(0, "began", 0, 0.5f, 0.25f);
  expectTouch(1, "began", 1, 0.1f, 0.9f);
  expectTouch(2, "moved", 0, 0.6f, 0.3f);
  expectTouch(3, "ended", 1, 0.1f, 0.9f);
  expectTouch(4, "ended", 0, 0.6f, 0.3f);
}

TEST_F(AndroidViewTest, TheBackKeyReachesTheGame) {
  send(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
  send(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK, true));  // held: no repeats
  send(keyEvent(SDL_KEYUP, SDLK_AC_BACK));
  send(keyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP));  // the system's own keys are not the game's
  send(keyEvent(SDL_KEYUP, SDLK_MENU));
  const std::vector<std::pair<KeyCode, bool>> expected = {
      {KeyCode::Back, true}, {KeyCode::Back, false}, {KeyCode::Menu, false}};
  EXPECT_EQ(keyLog, expected);
}

TEST_F(AndroidViewTest, PauseAndResumeOncePerTransition) {
  struct Case {
    const char* name;
    std::vector<Uint32> events;
    int backgrounds, foregrounds;
  };
  const Case cases[] = {
      {"pause then resume",
       {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
        SDL_APP_DIDENTERFOREGROUND},
       1,
       1},
      {"pause only", {SDL_APP_DIDENTERBACKGROUND}, 1, 0},
      {"resume while running", {SDL_APP_DIDENTERFOREGROUND}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backgrounds = foregrounds = 0;
    for (Uint32 type : c.events) send(appEvent(type));
    EXPECT_EQ(backgrounds, c.backgrounds);
    EXPECT_EQ(foregrounds, c.foregrounds);
    send(appEvent(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(view->isInBackground());
  }
}

TEST_F(AndroidViewTest, APauseCancelsHeldFingers) {
  send(fingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  send(appEvent(SDL_APP_WILLENTERBACKGROUND));
  ASSERT_EQ(touchLog.size(), 2u);
  EXPECT_EQ(touchLog[1].phase, "cancelled");
  EXPECT_EQ(touchLog[1].id, 3);
  send(appEvent(SDL_APP_DIDENTERFOREGROUND));
  send(fingerEvent(SDL_FINGERUP, 3, 0.5f, 0.5f));  // the lift after the resume finds no touch
  EXPECT_EQ(touchLog.size(), 2u);
}

TEST_F(AndroidViewTest, TheSystemEndingTheActivityGoesToTheHook) {
  send(appEvent(SDL_QUIT));
  send(appEvent(SDL_APP_TERMINATING));
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(view->isOpen());  // the hook decides
  view->onCloseRequested = nullptr;
  send(appEvent(SDL_QUIT));
  EXPECT_FALSE(view->isOpen());
}

// ---------- the runner ----------

// An app on the phone's view that notes what it saw at launch; its second frame pauses the
// activity, whose pause resumes it, whose resume ends it.
class PhoneApp : public Application {
 public:
  bool queuedRanBeforeLaunch = false;
  bool* queuedRan = nullptr;
  std::string writableAtLaunch;
  int backgrounds = 0, foregrounds = 0, ticks = 0;

  bool applicationDidFinishLaunching() override {
    queuedRanBeforeLaunch = *queuedRan;
    writableAtLaunch = FileUtils::getInstance()->getWritablePath();
    Director* director = Director::getInstance();
    director->setView(AndroidView::create("phone"));
    Scene* scene = Scene::create();
    scene->schedule(
        [this](float) {
          if (++ticks != 2) return;
          SDL_Event e = appEvent(SDL_APP_DIDENTERBACKGROUND);
          SDL_PushEvent(&e);
        },
        0, "push");
    director->runWithScene(scene);
    return true;
  }
  // The pause stops the frame loop, as the game does; the test resumes the activity itself.
  void applicationDidEnterBackground() override {
    ++backgrounds;
    Director::getInstance()->stopAnimation();
    SDL_Event e = appEvent(SDL_APP_DIDENTERFOREGROUND);
    SDL_PushEvent(&e);
  }
  void applicationWillEnterForeground() override {
    ++foregrounds;
    Director::getInstance()->startAnimation();
    SDL_Event e = appEvent(SDL_QUIT);
    SDL_PushEvent(&e);
  }
};

TEST(AndroidRunnerTest, RunsFromTheJavaStartUpToTheSystemsEnd) {
  const std::string dir =
      std::string(::testing::TempDir()) + "android-runner-" + std::to_string(SDL_GetTicks64()) + "/files";
  SoftwareRendering software;
  bool queuedRan = false;
  // The Java side's start-up (the log settings) is queued before SDL's thread runs the game.
  Director::getInstance()->performInEngineThread([&queuedRan] { queuedRan = true; });
  PhoneApp app;
  app.queuedRan = &queuedRan;
  AndroidOptions options;
  options.writableDir = dir;
  int closes = 0;
  options.onCloseRequested = [&closes] { ++closes; };
  EXPECT_EQ(runAndroid(app, options), 0);
  EXPECT_TRUE(app.queuedRanBeforeLaunch);
  EXPECT_EQ(app.writableAtLaunch, dir + "/");
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(app.foregrounds, 1);
  EXPECT_EQ(closes, 1);  // the runner ends the director even when the game's exit flow did not
  EXPECT_EQ(app.ticks, 2);
  EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
}

}  // namespace
