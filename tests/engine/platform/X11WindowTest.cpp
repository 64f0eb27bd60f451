// A real window on an X server without a window manager or direct rendering (Xvfb): the renderer
// chosen without a GL context, and input that comes while the loop sleeps read right after.
// Runs under the "platform_window_on_x11" test; elsewhere it is skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "OtherX11Client.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/DesktopView.h"

namespace engine {
namespace {

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") {
      if (SDL_getenv("THREEBOARDS_REQUIRE_X11")) FAIL() << "not on X11: " << (driver ? driver : "no driver");
      GTEST_SKIP() << "needs an X server";
    }
  }
  void TearDown() override {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  DesktopView* openWindow() {
    DesktopView* view = DesktopView::createWindowed("x11 test", Size(480, 800), false, "auto");
    if (view) Director::getInstance()->setView(view);
    return view;
  }
};

TEST_F(X11WindowTest, AutoDrawsInSoftwareWithoutAGlContextWhereTheServerHasNoDirectRendering) {
  LogCapture log;
  ASSERT_NE(openWindow(), nullptr);
  EXPECT_EQ(log.matching("drawing in software, composited on the CPU (the X server offers no direct "
                         "rendering, so GL would be a software rasteriser; --renderer gl takes it)")
                .size(),
            1u);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

// Another client resizes the window while the loop sleeps: the wait wakes for the server's notice,
// and the next read of events brings the new frame size.
TEST_F(X11WindowTest, WhatComesDuringAWaitIsReadRightAfterIt) {
  DesktopView* view = openWindow();
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 3; ++i) {  // the window's mapping and first exposure, and a few idle waits
    view->pollEvents();
    view->waitForEvents(20);
  }
  view->pollEvents();
  ASSERT_EQ(view->getFrameSize(), Size(480, 800));

  ASSERT_TRUE(resizeFromAnotherClient(SDL_GetWindowFromID(1), 400, 700));
  view->waitForEvents(2000);
  view->pollEvents();
  EXPECT_EQ(view->getFrameSize(), Size(400, 700));
}

}  // namespace
}  // namespace engine
