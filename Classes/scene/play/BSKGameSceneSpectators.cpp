// Animals and people who gather as the player scores: they walk in along the ground or peep over
// the panels, animals cheer at good baskets, and everybody leaves after a throw that misses.
// One walker stands in each tenth of the ground, none where the player's figure stands, and no
// two neighbours look the same (figure and tint).
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AchievementData.h"
#include "BSKArt.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kAnimalSlots = 16;
constexpr int kWalkingAnimalSlots = 10;  // slots above these peep over a panel
constexpr int kPeopleSlots = 10;
constexpr int kLastLeftSlot = 4;  // walking slots 0..4 come from the left, 5..9 from the right
constexpr float kGroundY = 150.0f;
constexpr float kOffScreen = 50.0f;
constexpr float kWalkSpeed = 200.0f;  // points per second
constexpr int kAnimWalk = 0;
constexpr float kPeepStartY = 60.0f;
constexpr float kPeepHeight = 80.0f;
constexpr float kPeepSeconds = 0.5f;
constexpr float kCheerRise = 80.0f;
constexpr float kCheerSeconds = 0.5f;
constexpr int kDayCheerTask = 2;
constexpr int kNightCheerTask = 3;
// Half the width (points) of the ground kept clear around the player's figure.
constexpr float kPlayerClearance = 90.0f;
// Tints that tell neighbours apart (the first is the figure's own colours).
const engine::Color3B kTints[] = {{255, 255, 255}, {255, 196, 140}, {165, 200, 255}, {200, 255, 175}};
constexpr int kTintCount = 4;

bool isPanelSlot(int slot) { return slot >= kWalkingAnimalSlots; }

float tenthWidth() { return GameTool::getDesignSize().width * 0.1f; }

// The walking slots (tenths of the ground) taken by a walker of either list.
std::vector<bool> takenTenths(const std::vector<engine::Node*>& animals,
                              const std::vector<engine::Node*>& people) {
  std::vector<bool> taken(kWalkingAnimalSlots, false);
  for (const auto* list : {&animals, &people}) {
    for (const engine::Node* node : *list) {
      if (!isPanelSlot(node->getTag())) taken[static_cast<std::size_t>(node->getTag())] = true;
    }
  }
  return taken;
}

// Whether the tenth `slot` reaches into the ground kept clear around the player at `playerX`.
bool coversPlayer(int slot, float playerX) {
  const float left = tenthWidth() * static_cast<float>(slot);
  return left < playerX + kPlayerClearance && left + tenthWidth() > playerX - kPlayerClearance;
}

// The tint index a walker shows.
int tintOf(const engine::Node* node) {
  for (int i = 0; i < kTintCount; ++i) {
    if (node->getColor() == kTints[i]) return i;
  }
  return 0;
}

// Walks a spectator of slot `slot` in from its edge (or from where it stands) to its own tenth
// of the screen width, then lets it stand there with one of its two idle animations.
void walkTo(engine::Node* spectator, int slot) {
  const float targetX = tenthWidth() * (static_cast<float>(slot) + GameTool::getRandomFloat(0.2f, 0.8f));
  const engine::Vec2 from = spectator->getPosition();
  spectator->stopAllActions();
  bskart::playAnimation(spectator, kAnimWalk);
  spectator->runAction(engine::Sequence::create(
      {engine::MoveTo::create(std::fabs(from.x - targetX) / kWalkSpeed, engine::Vec2(targetX, kGroundY)),
       engine::CallFunc::create(
           [spectator] { bskart::playAnimation(spectator, GameTool::getRandomInt(1, 2)); })}));
}

void walkIn(engine::Node* spectator, int slot) {
  const float width = GameTool::getDesignSize().width;
  spectator->setPosition(slot > kLastLeftSlot ? width + kOffScreen : -kOffScreen, kGroundY);
  walkTo(spectator, slot);
}

// Turns a walking spectator round and walks it off at the nearer edge, where it is removed.
void walkOff(engine::Node* spectator) {
  const float width = GameTool::getDesignSize().width;
  const engine::Vec2 at = spectator->getPosition();
  const float targetX = at.x > width * 0.5f ? width + kOffScreen : -kOffScreen;
  // A spectator still arriving stops, so its arrival does not end the walk off.
  spectator->stopAllActions();
  spectator->setScaleX(-spectator->getScaleX());
  bskart::playAnimation(spectator, kAnimWalk);
  spectator->runAction(engine::Sequence::create(
      {engine::MoveTo::create(std::fabs(at.x - targetX) / kWalkSpeed, engine::Vec2(targetX, at.y)),
       engine::RemoveSelf::create()}));
}

void playDaySound(const char* format, bool isDay) {
  char name[32];
  std::snprintf(name, sizeof name, format, PlayerData::getDayChar(isDay));
  GameTool::checkToPlaySound(name, false);
}

}  // namespace

int BSKGameScene::freeSpectatorSlot(bool animal) const {
  const std::vector<bool> tenths = takenTenths(animals, people);
  std::vector<int> free;
  for (int slot = 0; slot < kWalkingAnimalSlots; ++slot) {
    if (!tenths[static_cast<std::size_t>(slot)] && !(player && coversPlayer(slot, player->getPositionX())))
      free.push_back(slot);
  }
  for (int slot = kWalkingAnimalSlots; animal && slot < kAnimalSlots; ++slot) {
    bool used = false;
    for (const engine::Node* node : animals) used = used || node->getTag() == slot;
    if (!used) free.push_back(slot);
  }
  return free.empty()
             ? -1
             : free[static_cast<std::size_t>(GameTool::getRandomInt(0, static_cast<int>(free.size()) - 1))];
}

void BSKGameScene::dressSpectator(engine::Node* walker) {
  // Tints not worn by a walker of the same figure within `reach` tenths either side.
  auto freeTints = [this, walker](int reach) {
    std::vector<int> tints;
    for (int tint = 0; tint < kTintCount; ++tint) {
      bool worn = false;
      for (const auto* list : {&animals, &people}) {
        for (const engine::Node* node : *list) {
          worn = worn || (node != walker && !isPanelSlot(node->getTag()) &&
                          std::abs(node->getTag() - walker->getTag()) <= reach &&
                          node->getName() == walker->getName() && tintOf(node) == tint);
        }
      }
      if (!worn) tints.push_back(tint);
    }
    return tints;
  };
  // Wide figures overlap the next tenth but one, so those count as neighbours too when a tint is left.
  std::vector<int> tints = freeTints(2);
  if (tints.empty()) tints = freeTints(1);
  walker->setColor(
      kTints[tints[static_cast<std::size_t>(GameTool::getRandomInt(0, static_cast<int>(tints.size()) - 1))]]);
}

void BSKGameScene::makeRoomForPlayer() {
  if (!player) return;
  const float playerX = player->getPositionX();
  for (auto* list : {&animals, &people}) {
    for (auto it = list->begin(); it != list->end();) {
      engine::Node* walker = *it;
      if (isPanelSlot(walker->getTag()) || !coversPlayer(walker->getTag(), playerX)) {
        ++it;
        continue;
      }
      // The walker's tenth is free for the search; with nowhere else to stand it leaves.
      walker->setTag(kAnimalSlots);
      const int slot = freeSpectatorSlot(false);
      if (slot < 0) {
        walkOff(walker);
        it = list->erase(it);
        continue;
      }
      walker->setTag(slot);
      dressSpectator(walker);
      walkTo(walker, slot);
      ++it;
    }
  }
}

void BSKGameScene::pushAnimal() {
  if (static_cast<int>(animals.size()) >= kAnimalSlots) return;
  const int slot = freeSpectatorSlot(true);
  if (slot < 0) return;
  engine::Node* animal = nullptr;
  if (isPanelSlot(slot)) {
    const int peep = slot - kWalkingAnimalSlots;
    engine::Sprite* panelSprite = BSKUnit::getBodySprite(panels[peep / 2]->getMainPhy());
    if (!panelSprite) return;
    char file[48];
    std::snprintf(file, sizeof file, "animal/%s_panel.png", animalName.c_str());
    animal = engine::Sprite::create(file);
    if (!animal) animal = engine::Sprite::create();
    animal->setPosition(44.0f + 88.0f * static_cast<float>(peep % 2), kPeepStartY);
    animal->setTag(slot);
    panelSprite->addChild(animal, -1);
    animal->runAction(engine::MoveBy::create(kPeepSeconds, engine::Vec2(0.0f, kPeepHeight)));
  } else {
    animal = bskart::createArmature(animalName);
    animal->setName(animalName);
    animal->setScaleX(slot > kLastLeftSlot ? 1.0f : -1.0f);
    animal->setTag(slot);
    addChild(animal, 1);
    dressSpectator(animal);
    walkIn(animal, slot);
  }
  animals.push_back(animal);
  playDaySound("animal_%s", isDay);
}

void BSKGameScene::pushPeople() {
  if (static_cast<int>(people.size()) >= kPeopleSlots) return;
  const int slot = freeSpectatorSlot(false);
  if (slot < 0) return;
  char name[16];
  std::snprintf(name, sizeof name, "animal%d", GameTool::getRandomInt(2, 4));
  engine::Node* person = bskart::createArmature(name);
  person->setName(name);
  // People face the other way from animals.
  person->setScaleX(slot > kLastLeftSlot ? -1.0f : 1.0f);
  person->setTag(slot);
  addChild(person);
  dressSpectator(person);
  people.push_back(person);
  walkIn(person, slot);
}

void BSKGameScene::amazeAnimal() {
  for (engine::Node* animal : animals) {
    engine::Sprite* cheer = engine::Sprite::create("animal/cheer.png");
    if (!cheer) cheer = engine::Sprite::create();
    if (isPanelSlot(animal->getTag())) {
      const engine::Vec2 world = animal->getParent()->convertToWorldSpace(animal->getPosition());
      cheer->setPosition(convertToNodeSpace(world) + engine::Vec2(0.0f, 20.0f));
      addChild(cheer, 30);
    } else {
      cheer->setPosition(animal->getPosition() + engine::Vec2(0.0f, 80.0f));
      addChild(cheer, 1);
    }
    cheer->runAction(
        engine::Sequence::create({engine::MoveBy::create(kCheerSeconds, engine::Vec2(0.0f, kCheerRise)),
                                  engine::RemoveSelf::create()}));
  }
  AchievementData::getInstance()->plusAchieve(isDay ? kDayCheerTask : kNightCheerTask,
                                              static_cast<int>(animals.size()));
  playDaySound("cheer_%s", isDay);
}

void BSKGameScene::popAnimalAndPeople() {
  if (!animals.empty()) playDaySound("miss_%s", isDay);
  for (engine::Node* animal : animals) {
    if (isPanelSlot(animal->getTag())) {
      animal->stopAllActions();
      animal->runAction(
          engine::Sequence::create({engine::MoveBy::create(kPeepSeconds, engine::Vec2(0.0f, -kPeepHeight)),
                                    engine::RemoveSelf::create()}));
    } else {
      walkOff(animal);
    }
  }
  for (engine::Node* person : people) walkOff(person);
  // Leaving spectators no longer count: newcomers may take their slots while they walk off.
  animals.clear();
  people.clear();
}

void BSKGameScene::clearAnimalAndPeople() {
  for (engine::Node* spectator : animals) spectator->runAction(engine::RemoveSelf::create());
  for (engine::Node* spectator : people) spectator->runAction(engine::RemoveSelf::create());
  animals.clear();
  people.clear();
}
