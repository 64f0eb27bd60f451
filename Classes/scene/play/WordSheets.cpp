#include "WordSheets.h"

#include <string>

#include "Languages.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kSheets[] = {"gametex", "task/tasktex", "task/rewardtex"};

// The language whose word sheets are loaded ("" for none).
std::string& loadedLanguage() {
  static std::string code;
  return code;
}

// A language's sheet of the word frames of `sheet` (docs/content.md, "Languages").
std::string wordSheet(const std::string& code, const char* sheet) {
  return "lang/" + code + "/words/" + sheet;
}

void loadWords() {
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  const std::string code = Languages::current().code;
  loadedLanguage() = code;
  for (const char* sheet : kSheets) {
    const std::string words = wordSheet(code, sheet) + ".plist";
    // English and a language without words in this sheet draw the shared frames.
    if (engine::FileUtils::getInstance()->isFileExist(words))
      static_cast<void>(frames->addSpriteFramesWithFile(words));  // a broken sheet is logged
  }
}

}  // namespace

void WordSheets::load() {
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  for (const char* sheet : kSheets)
    static_cast<void>(frames->addSpriteFramesWithFile(std::string(sheet) + ".plist"));
  if (loadedLanguage() != Languages::current().code) reload();
}

void WordSheets::reload() {
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  const std::string old = loadedLanguage();
  for (const char* sheet : kSheets) {
    const std::string words = wordSheet(old, sheet);
    if (old.empty() || !frames->isSpriteFramesWithFileLoaded(words + ".plist")) continue;
    frames->removeSpriteFramesFromFile(words + ".plist");
    textures->removeTextureForKey(words + ".png");
    // The shared frames of those names come back with their sheet.
    const std::string shared = std::string(sheet) + ".plist";
    frames->removeSpriteFramesFromFile(shared);
    static_cast<void>(frames->addSpriteFramesWithFile(shared));
  }
  loadWords();
}
