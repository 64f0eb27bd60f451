// Sprite-sheet frames by name, loaded from property-list sheets (see docs/formats.md).
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
 public:
  // The process-wide cache (engine thread only).
  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  // Loads every frame of a sheet (its texture through the texture cache). A sheet already loaded is
  // skipped. Returns false, logging the file name and the fault, for a missing or broken sheet;
  // frames of a broken sheet are not added.
  bool addSpriteFramesWithFile(const std::string& plist);
  // Adds or replaces one frame (retained).
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // The frame, or null with a log line naming it. The cache keeps the reference.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  // Forgets the frames a sheet added.
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();

  std::map<std::string, SpriteFrame*> frames_;                 // retained
  std::map<std::string, std::set<std::string>> framesByFile_;  // full plist path -> frame names
};

}  // namespace engine
