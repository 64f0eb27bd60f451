// Notes, screen shake and spectators that answer the contact rules. They change nothing in the
// rules' outcome; the game's visual feedback and spectators are built on these hooks.
#include "BSKGameScene.h"

void BSKGameScene::noteScore(const engine::Vec2&, int, int) {}
void BSKGameScene::noteTime(int) {}
void BSKGameScene::noteCombo(int, int) {}
void BSKGameScene::noteOverShoot() {}
void BSKGameScene::noteFinalShoot() {}
void BSKGameScene::shockScreen() {}
void BSKGameScene::pushAnimal() {}
void BSKGameScene::amazeAnimal() {}
void BSKGameScene::pushPeople() {}
void BSKGameScene::popAnimalAndPeople() {}
void BSKGameScene::clearAnimalAndPeople() {}
