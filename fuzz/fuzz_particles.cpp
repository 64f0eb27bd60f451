// Emitter plists: read into a configuration and, when accepted, run as a system for a few frames.
#include "FuzzSupport.h"
#include "engine/engine.h"
#include "engine/render/ParticleSystem.h"

namespace {
engine::Scene* gScene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  // Written once and left in place: the scratch folder is a search path, so an emitter naming this
  // picture can find it on each run.
  fuzz::writeScratchPng("spark.png", 8, 8);
  gScene = fuzz::runScene(engine::View::createWithFrameSize(engine::Size(320, 480)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loader takes a name rather than bytes, so each input overwrites the same file.
  fuzz::writeScratchFile("fx.plist", fuzz::asText(data, size));
  engine::ParticleEmitterConfig config;
  if (!engine::loadParticleEmitterConfig("fx.plist", config)) return 0;
  engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config);
  if (!system) return 0;
  system->setPosition(engine::Vec2(160, 240));
  gScene->addChild(system);
  for (int frame = 0; frame < 4; ++frame) engine::Director::getInstance()->tick();
  // The scene outlives the input, so the system is taken out before the next one adds its own.
  system->removeFromParent();
  return 0;
}
