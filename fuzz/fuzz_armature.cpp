// Armature JSON: loaded through the data cache, built, and every movement played for a few steps.
#include "FuzzSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::asText(data, size);
  // The name is needed to build it; a file the parser refuses stops here.
  auto parsed = engine::parseArmatureData(text, "", "fuzz.ExportJson");
  if (!parsed) return 0;
  fuzz::writeScratchFile("fuzz.ExportJson", text);
  engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
  if (manager->addArmatureFileInfo("fuzz.ExportJson")) {
    engine::Armature* armature = engine::Armature::create(parsed->name);
    const int movements = int(parsed->movements.size());
    for (int index = -1; index <= movements; ++index) {
      armature->getAnimation()->playWithIndex(index, index % 3, index % 2);
      for (int step = 0; step < 5; ++step) armature->update(1.0f / 60.0f);
    }
    armature->getAnimation()->play("missing");
    armature->update(1.0f);
  }
  manager->removeArmatureFileInfo("fuzz.ExportJson");
  engine::AutoreleasePool::getInstance().clear();
  return 0;
}
