// Sprite-sheet loading: frames of a property-list sheet and its texture.
#include "engine/render/SpriteFrameCache.h"

#include <vector>

#include "Plist.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Loads sprite sheets, each a property list with a texture, and hands out their frames by name.
// loadSheet reads and checks the whole list and gets the texture before it changes the two maps.
// frames_ holds one reference per frame, while framesByFile_ keeps, under the resolved path, what
// is needed to remove a sheet or load it again. addSpriteFramesWithFile first calls
// followContentSet, which reloads sheets whose files resolve elsewhere after a change of content
// scale.
SpriteFrameCache* gInstance = nullptr;

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
// bare name gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory, so "a.b/sheet" is returned unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The first present key among the names a sheet may use for the same field.
const PlistValue* findEither(const PlistValue& dict, const char* a, const char* b) {
  const PlistValue* v = dict.find(a);
  return v ? v : dict.find(b);
}

struct ParsedFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size sourceSize;
};

// Reads one frame entry; false with `error` set when a field is malformed.
bool readFrame(const std::string& name, const PlistValue& entry, ParsedFrame& out, std::string& error) {
  if (entry.kind != PlistValue::Kind::Dict) {
    error = "frame '" + name + "' is not a dictionary";
    return false;
  }
  const PlistValue* frame = findEither(entry, "frame", "textureRect");
  std::vector<float> rect = frame ? parseNumberList(frame->text) : std::vector<float>();
  // The numbers are x, y, width and height. parseNumberList leaves out what is not finite, so such
  // a field comes up short here and is refused.
  if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0) {
    error = "frame '" + name + "' has no valid rectangle";
    return false;
  }
  out.name = name;
  out.rect = Rect(rect[0], rect[1], rect[2], rect[3]);
  out.rotated = entry.boolAt("rotated") || entry.boolAt("textureRotated");
  const PlistValue* offset = findEither(entry, "offset", "spriteOffset");
  std::vector<float> off = offset ? parseNumberList(offset->text) : std::vector<float>();
  // The offset is optional: with fewer than two numbers the frame keeps its default, and the sheet
  // still loads.
  if (off.size() >= 2) out.offset = Vec2(off[0], off[1]);
  const PlistValue* source = findEither(entry, "sourceSize", "spriteSourceSize");
  std::vector<float> size = source ? parseNumberList(source->text) : std::vector<float>();
  // Without a usable source size the frame counts as untrimmed and takes the size of its own
  // rectangle.
  out.sourceSize = size.size() >= 2 && size[0] > 0 && size[1] > 0 ? Size(size[0], size[1]) : out.rect.size;
  return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (!gInstance) gInstance = new SpriteFrameCache();
  return gInstance;
}

void SpriteFrameCache::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  followContentSet();
  return loadSheet(plist);
}

void SpriteFrameCache::followContentSet() {
  FileUtils* files = FileUtils::getInstance();
  const int scale = files->getContentScale();
  if (scale == contentScale_) return;
  contentScale_ = scale;
  // Sheets found elsewhere now load again under the same frame names, which replace the old frames.
  // They load in their first order, so a later sheet's frames still replace an earlier one's.
  std::map<unsigned, std::string> moved;
  for (auto it = framesByFile_.begin(); it != framesByFile_.end();) {
    // A sheet whose name still resolves to the same path stays as it is. The others lose their
    // entry, or loadSheet could take them for loaded already.
    if (files->fullPathForFilename(it->second.requested) != it->first) {
      moved[it->second.order] = it->second.requested;
      it = framesByFile_.erase(it);
    } else {
      ++it;
    }
  }
  // Works from the local map, since loadSheet adds to framesByFile_. The map is keyed by load
  // order, so it runs from the oldest sheet to the newest.
  for (const auto& entry : moved) static_cast<void>(loadSheet(entry.second));  // failures are logged
}

bool SpriteFrameCache::loadSheet(const std::string& plist) {
  FileUtils* files = FileUtils::getInstance();
  std::string path = files->fullPathForFilename(plist);
  if (path.empty()) {
    logError("render", "sprite sheet '%s' not found", plist.c_str());
    return false;
  }
  // A sheet that is already loaded counts as success and is not read again.
  if (framesByFile_.count(path)) return true;
  const std::string shown = files->nameInRoot(path);  // the sheet as log lines name it

  PlistValue root;
  std::string error;
  if (!parsePlist(files->getStringFromFile(path), root, error)) {
    logError("render", "sprite sheet '%s' is broken: %s", shown.c_str(), error.c_str());
    return false;
  }
  const PlistValue* frames = root.find("frames");
  if (!frames || frames->kind != PlistValue::Kind::Dict) {
    logError("render", "sprite sheet '%s' is broken: no frames dictionary", shown.c_str());
    return false;
  }
  // All frames are read before the first is added, so one malformed entry refuses the sheet and
  // leaves the cached frames untouched.
  std::vector<ParsedFrame> parsed;
  for (const auto& entry : frames->dict) {
    parsed.emplace_back();
    if (!readFrame(entry.first, entry.second, parsed.back(), error)) {
      logError("render", "sprite sheet '%s' is broken: %s", shown.c_str(), error.c_str());
      return false;
    }
  }

  // The texture sits beside the sheet; without a name it shares the sheet's base name.
  std::string textureName;
  if (const PlistValue* metadata = root.find("metadata")) textureName = metadata->stringAt("textureFileName");
  // Built from the name as requested, not from the resolved path. For "ui/menu.plist", the texture
  // name "atlas.png" gives "ui/atlas.png", and no name gives "ui/menu.png".
  textureName = textureName.empty() ? withoutExtension(plist) + ".png" : directoryOf(plist) + textureName;
  Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
  if (!texture) {
    logError("render", "sprite sheet '%s': its texture '%s' cannot be loaded", shown.c_str(),
             textureName.c_str());
    return false;
  }

  // The entry is made only after the texture has loaded; a sheet that failed earlier is not marked
  // as loaded and can be tried again.
  Sheet& sheet = framesByFile_[path];
  sheet.requested = plist;
  sheet.order = ++loads_;
  const float scale = texture->getContentScale();
  for (const ParsedFrame& f : parsed) {
    // A rotated frame occupies its rectangle turned on its side in the texture.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    if (f.rect.getMinX() + w > float(texture->getPixelsWide()) ||
        f.rect.getMinY() + h > float(texture->getPixelsHigh())) {
      logError("render", "sprite sheet '%s': frame '%s' lies outside its %dx%d texture; skipped",
               shown.c_str(), f.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
      continue;
    }
    // The sheet counts in texture pixels and frames are kept in points: at scale 2, an x of 100
    // and a width of 64 become 50 and 32.
    const Rect points(f.rect.origin.x / scale, f.rect.origin.y / scale, f.rect.size.width / scale,
                      f.rect.size.height / scale);
    addSpriteFrame(SpriteFrame::createWithTexture(texture, points, f.rotated, f.offset / scale,
                                                  f.sourceSize * (1 / scale)),
                   f.name);
    sheet.names.insert(f.name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  // Retained before the old frame is released, so adding the same frame again under its name
  // cannot destroy it in between.
  frame->retain();
  auto found = frames_.find(name);
  if (found != frames_.end()) {
    found->second->release();
    found->second = frame;
  } else {
    frames_[name] = frame;
  }
}

// The pointer is borrowed: the cache may drop its reference when the frame is removed or replaced,
// so a caller that keeps the frame has to retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  if (found == frames_.end()) {
    logWarn("render", "sprite frame '%s' is not loaded", name.c_str());
    return nullptr;
  }
  return found->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  // Sheets are keyed by resolved path, so the name is resolved in the same way; if the file is not
  // found, it is looked up as given.
  std::string path = FileUtils::getInstance()->isFileExist(plist)
                         ? FileUtils::getInstance()->fullPathForFilename(plist)
                         : plist;
  return framesByFile_.count(path) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string path = FileUtils::getInstance()->isFileExist(plist)
                         ? FileUtils::getInstance()->fullPathForFilename(plist)
                         : plist;
  auto found = framesByFile_.find(path);
  if (found == framesByFile_.end()) return;
  for (const std::string& name : found->second.names) removeSpriteFrameByName(name);
  // Erased after the loop, which reads the names out of this very entry.
  framesByFile_.erase(found);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto found = frames_.find(name);
  if (found == frames_.end()) return;
  found->second->release();
  frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
  std::map<std::string, SpriteFrame*> frames;
  // The map is emptied before the frames are released, so anything that runs during a release
  // finds no half-released entries in it.
  frames.swap(frames_);
  for (auto& entry : frames) entry.second->release();
  framesByFile_.clear();
}

}  // namespace engine
