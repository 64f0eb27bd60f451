// The process-wide cache of armature data, filled from armature files and looked up by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
 public:
  // The cache, created on first use (engine thread only).
  static ArmatureDataManager* getInstance();
  // Frees the cache and everything in it; armatures already created keep their own data.
  static void destroyInstance();

  // Loads an armature file through the search paths, with its sprite sheets. A file already loaded
  // is skipped. Returns false, logging the file and the fault, when it is missing or broken.
  [[nodiscard]] bool addArmatureFileInfo(const std::string& file);
  // Forgets the armatures a file added (and the sprite frames of its sheets).
  void removeArmatureFileInfo(const std::string& file);
  bool isArmatureFileLoaded(const std::string& file) const;

  // The data of an armature by name, or null. Shared: it stays valid while someone holds it.
  std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

 private:
  ArmatureDataManager() = default;
  ~ArmatureDataManager();
  void unloadEntry(const std::string& fullPath);

  struct FileEntry {
    std::shared_ptr<const ArmatureData> data;
    std::vector<std::string> sheetsLoaded;  // sheets this file loaded into the frame cache
  };
  std::map<std::string, FileEntry> files_;                                // by full path
  std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;  // by armature name
};

}  // namespace engine
