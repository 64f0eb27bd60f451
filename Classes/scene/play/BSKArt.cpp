// Armatures and particle systems through the engine's animation modules.
#include "BSKArt.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/ParticleSystem.h"

namespace bskart {

void loadArmatureFile(const std::string& file) {
  // A file that does not load is logged; its armatures are then simply absent.
  static_cast<void>(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
}

engine::Node* createArmature(const std::string& name) { return engine::Armature::create(name); }

void playAnimation(engine::Node* armature, int index) {
  auto* figure = dynamic_cast<engine::Armature*>(armature);
  if (figure && figure->getAnimation()) figure->getAnimation()->playWithIndex(index);
}

engine::Node* createParticles(const std::string& file) {
  engine::Node* particles = engine::ParticleSystem::create(file);
  // The system's loader logs the missing file; an empty node keeps the caller's tree whole.
  return particles ? particles : engine::Node::create();
}

}  // namespace bskart
