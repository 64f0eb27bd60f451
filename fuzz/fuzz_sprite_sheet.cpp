// Sprite-sheet plists: frames read against a small texture, looked up, then forgotten.
#include "FuzzSupport.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  fuzz::writeScratchPng("sheet.png", 64, 32);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratchFile("sheet.plist", fuzz::asText(data, size));
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  if (cache->addSpriteFramesWithFile("sheet.plist")) cache->getSpriteFrameByName("a.png");
  cache->removeSpriteFramesFromFile("sheet.plist");
  engine::AutoreleasePool::getInstance().clear();
  return 0;
}
