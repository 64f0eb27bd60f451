// Sprite-sheet plists: frames read against a small texture, each drawn as a sprite, then forgotten.
#include <vector>

#include "FuzzSupport.h"
#include "engine/engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "render/Plist.h"

namespace {
engine::Scene* gScene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  fuzz::writeScratchPng("sheet.png", 64, 32);
  gScene = fuzz::runScene(engine::View::createWithFrameSize(engine::Size(320, 480)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::asText(data, size);
  fuzz::writeScratchFile("sheet.plist", text);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // The sheet is loaded by name, while the same text is parsed again below just to learn which
  // frame names to ask for.
  if (cache->addSpriteFramesWithFile("sheet.plist")) {
    // The cache does not list its frames; the sheet's own dictionary names them.
    engine::PlistValue root;
    std::string error;
    engine::parsePlist(text, root, error);
    std::vector<engine::Sprite*> sprites;
    if (const engine::PlistValue* frames = root.find("frames")) {
      for (const auto& entry : frames->dict) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(entry.first);
        // A name in the dictionary is no promise of a usable frame, so entries that give no sprite
        // are skipped.
        if (!sprite) continue;
        sprite->setPosition(engine::Vec2(160, 240));
        gScene->addChild(sprite);
        sprites.push_back(sprite);
      }
    }
    // One tick draws all the sprites together; they are removed only afterwards.
    engine::Director::getInstance()->tick();
    for (engine::Sprite* sprite : sprites) sprite->removeFromParent();
  }
  // Also done when loading failed: the file name is the same for every input, so nothing may stay
  // registered under it.
  cache->removeSpriteFramesFromFile("sheet.plist");
  // Runs one more frame with the sprites detached and their frames forgotten.
  engine::Director::getInstance()->tick();
  return 0;
}
