/*
 * Builds one scene by hand: a plain colour layer and a square that slides across it, laid out in a
 * 750 by 1334 design space. Launching ends by handing the scene to the director, after which a
 * scheduled callback on the square makes the movement. Going to the background stops the
 * director's animation and returning starts it again.
 */
#include "LauncherApp.h"

#include "GameConfig.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformView.h"
#include "engine/render/LayerColor.h"

namespace {

constexpr float kDesignWidth = 750, kDesignHeight = 1334;
constexpr float kSquare = 150;

}  // namespace

bool LauncherApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  // A view that is already set is kept; only without one is a window created, and failing that
  // ends the launch.
  if (!director->getView()) {
    engine::View* view = engine::createPlatformView(GameConfig::displayName(), engine::Rect(0, 0, 480, 800), 1.0f);
    if (!view) return false;
    director->setView(view);
  }
  director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::LayerColor::create(engine::Color4B(24, 64, 128, 255)));
  engine::LayerColor* square = engine::LayerColor::create(engine::Color4B(240, 160, 32, 255), kSquare, kSquare);
  square->setPosition(0, (kDesignHeight - kSquare) / 2);
  // Crosses the screen once every two seconds, so successive frames differ.
  square->schedule(
      [square](float dt) {
        // The track is 750 - 150 = 600 points, so a step of 1/60 s adds 5.
        float x = square->getPosition().x + dt * (kDesignWidth - kSquare) / 2;
        if (x > kDesignWidth - kSquare) x = 0;
        square->setPositionX(x);
      },
      0, "move");
  scene->addChild(square);
  director->runWithScene(scene);
  engine::logInfo("launcher", "running the built-in scene");
  return true;
}

void LauncherApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void LauncherApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
