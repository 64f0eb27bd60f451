/*
 * Ends the game through an action on the running scene, so GameTool::gameEnd() does not run inside
 * the caller's own call.
 */
#include "GameEnding.h"

#include "GameTool.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void scheduleGameEnd() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    engine::logWarn("bridge", "gameEnd with no running scene: shutting down at once");
    GameTool::gameEnd();
    return;
  }
  scene->runAction(engine::CallFunc::create([] { GameTool::gameEnd(); }));
}
