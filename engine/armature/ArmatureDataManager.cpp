/*
 * Keeps the loaded armature files and finds their data by armature name. Two maps work together:
 * one by full path, recording which sprite sheets each file brought in, and one by name for
 * lookups. Loading fills both, and unloading must repair the name map and pass on or drop the
 * sheets. Data is shared, so an armature already built keeps its own after its file is unloaded.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

ArmatureDataManager* g_instance = nullptr;

// Keeps the slash so that names can be appended directly: "a/b.json" gives "a/", and a path
// without a slash gives "".
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
  if (!g_instance) g_instance = new ArmatureDataManager();
  return g_instance;
}

void ArmatureDataManager::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

// Sprite frames are left to the frame cache, which may already be gone at shutdown.
ArmatureDataManager::~ArmatureDataManager() = default;

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
  FileUtils* files = FileUtils::getInstance();
  std::string fullPath = files->fullPathForFilename(file);
  if (fullPath.empty()) {
    logError("armature", "cannot find armature file '%s'", file.c_str());
    return false;
  }
  // Loads aren't counted: adding a file twice does nothing more, and one removal unloads it.
  if (files_.count(fullPath)) return true;
  std::shared_ptr<const ArmatureData> data =
      parseArmatureData(files->getStringFromFile(fullPath), folderOf(fullPath), file);
  // Nothing has been stored yet, so a broken file leaves the manager unchanged.
  if (!data) return false;

  auto existing = armatures_.find(data->name);
  if (existing != armatures_.end()) {
    logWarn("armature", "'%s' replaces the armature '%s' loaded before", file.c_str(), data->name.c_str());
  }
  FileEntry entry;
  entry.data = data;
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const std::string& sheet : data->sheets) {
    // Sheets that were already loaded aren't recorded, so unloading this file won't drop what
    // something else loaded.
    if (frames->isSpriteFramesWithFileLoaded(sheet)) continue;
    if (frames->addSpriteFramesWithFile(sheet)) entry.sheetsLoaded.push_back(sheet);
  }
  // On a shared name the newest file wins; the older one stays in files_ and can take over again.
  armatures_[data->name] = data;
  files_[fullPath] = std::move(entry);
  return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
  if (!fullPath.empty()) unloadEntry(fullPath);
}

void ArmatureDataManager::unloadEntry(const std::string& fullPath) {
  auto it = files_.find(fullPath);
  if (it == files_.end()) return;
  // Taken out of the map first, so the searches below see only the other files.
  FileEntry entry = std::move(it->second);
  files_.erase(it);

  // The name falls back to another loaded file that defines it, if any.
  auto current = armatures_.find(entry.data->name);
  // If another file has since taken the name, that one must stay.
  if (current != armatures_.end() && current->second == entry.data) {
    armatures_.erase(current);
    for (const auto& [path, other] : files_) {
      if (other.data->name == entry.data->name) armatures_[other.data->name] = other.data;
    }
  }

  // A sheet another loaded armature still lists passes to that file instead of being dropped.
  for (const std::string& sheet : entry.sheetsLoaded) {
    // With several candidates the last one visited inherits, and its own unloading then decides
    // about the sheet.
    FileEntry* heir = nullptr;
    for (auto& [path, other] : files_) {
      const std::vector<std::string>& sheets = other.data->sheets;
      if (std::find(sheets.begin(), sheets.end(), sheet) != sheets.end()) heir = &other;
    }
    if (heir) {
      heir->sheetsLoaded.push_back(sheet);
    } else {
      SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
  }
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& file) const {
  std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
  return !fullPath.empty() && files_.count(fullPath) > 0;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

}  // namespace engine
