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

  // Loads every frame of a sheet (its texture through the texture cache); its frames replace loaded
  // frames of the same names. A sheet already loaded is skipped. Returns false, logging the file name and the
  // fault, for a missing or broken sheet; frames of a broken sheet are not added. Frame rectangles are kept
  // in design points (texels divided by the texture's content scale). When the content set changed since the
  // last call, every sheet loaded from another set loads again from the chosen one first.
  [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist);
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
  struct Sheet {
    std::string requested;        // the name it was loaded by
    std::set<std::string> names;  // its frames
    unsigned order = 0;           // when it was loaded: later sheets replace frames of earlier ones
  };
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  [[nodiscard]] bool loadSheet(const std::string& plist);
  void followContentSet();

  std::map<std::string, SpriteFrame*> frames_;  // retained
  std::map<std::string, Sheet> framesByFile_;   // by full plist path
  int contentScale_ = 1;                        // the content set the sheets come from
  unsigned loads_ = 0;                          // sheets loaded so far
};

}  // namespace engine
