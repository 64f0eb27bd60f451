// Textures shared by full path; loaded through the file search paths.
#include "engine/render/TextureCache.h"

#include "PictureLimits.h"
#include "PictureLoader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;
}

// Created on first use; a call after destroyInstance makes a new, empty cache.
TextureCache* TextureCache::getInstance() {
  if (!gInstance) gInstance = new TextureCache();
  return gInstance;
}

void TextureCache::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

TextureCache::TextureCache() : loader_(std::make_unique<PictureLoader>()) {}

TextureCache::~TextureCache() {
  loader_.reset();
  removeAllTextures();
}

// A name that is itself a key wins, which lets textures added under free names by addTexture be
// found although no such file exists. Otherwise the key is the full path, empty when the file is
// not found.
std::string TextureCache::keyFor(const std::string& name) const {
  if (textures_.count(name)) return name;
  return FileUtils::getInstance()->fullPathForFilename(name);
}

// Tries the cache, then the loader, and only then reads and decodes on the spot. Pictures of
// another content scale are dropped first, so that the lookup does not return one. The cache holds
// its own reference; a caller who keeps the texture must retain it.
Texture2D* TextureCache::addImage(const std::string& name) {
  if (name.empty()) {
    logError("render", "picture with an empty name requested");
    return nullptr;
  }
  dropOtherContentSets();
  std::string path = keyFor(name);
  if (path.empty()) {
    logError("render", "picture '%s' not found", name.c_str());
    return nullptr;
  }
  auto found = textures_.find(path);
  if (found != textures_.end()) return found->second;
  Texture2D* texture = nullptr;
  if (loader_->has(path)) {
    // On its way: waiting for the worker costs less than decoding again.
    DecodedPicture picture;
    if (loader_->take(path, picture)) texture = Texture2D::createWithDecoded(std::move(picture));
  } else {
    texture = Texture2D::createWithImageData(FileUtils::getInstance()->getDataFromFile(path),
                                             FileUtils::getInstance()->nameInRoot(path));
  }
  if (!texture) return nullptr;
  store(path, texture);
  return texture;
}

// The reference taken here is the cache's own; a count of 1 later means nobody else holds the
// texture. Both callers make sure the path is not in the map yet, since overwriting an entry would
// lose its reference.
void TextureCache::store(const std::string& path, Texture2D* texture) {
  texture->setSourceFile(path);
  texture->setContentScale(float(FileUtils::getInstance()->contentScaleOfPath(path)));
  texture->retain();
  textures_[path] = texture;
}

// The files are read here, on the calling thread, and handed to the loader with the limits and the
// pixel form the current renderer wants. Names that are empty, not found, cached or already with
// the loader are skipped, so repeats in the list cost little.
void TextureCache::preloadImages(const std::vector<std::string>& names) {
  dropOtherContentSets();
  adoptPreloaded();
  Renderer* renderer = Renderer::getCurrent();
  const bool premultiply = renderer && renderer->compositesOnCpu();
  int maxWidth = 0, maxHeight = 0;
  currentPictureSides(maxWidth, maxHeight);
  for (const std::string& name : names) {
    const std::string path = name.empty() ? std::string() : keyFor(name);
    if (path.empty() || textures_.count(path) || loader_->has(path)) continue;
    loader_->add(path, FileUtils::getInstance()->nameInRoot(path),
                 FileUtils::getInstance()->getDataFromFile(path), premultiply, maxWidth, maxHeight);
  }
}

// Takes back a preload at either stage: from the loader, or from the cache if only the cache still
// holds the texture. Textures in use stay.
void TextureCache::dropPreloaded(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string path = name.empty() ? std::string() : keyFor(name);
    if (path.empty()) continue;
    loader_->drop(path);
    auto cached = textures_.find(path);
    if (cached != textures_.end() && cached->second->getReferenceCount() == 1) {
      cached->second->release();
      textures_.erase(cached);
    }
  }
}

void TextureCache::adoptPreloaded() {
  for (auto& [path, picture] : loader_->takeFinished()) {
    // The same path may have been cached in the meantime; that texture stays and the newly decoded
    // picture is discarded.
    if (textures_.count(path)) continue;
    if (Texture2D* texture = Texture2D::createWithDecoded(std::move(picture))) store(path, texture);
  }
}

void TextureCache::dropOtherContentSets() {
  const int scale = FileUtils::getInstance()->getContentScale();
  if (scale == contentScale_) return;
  contentScale_ = scale;
  // Pictures of the set left behind stay only as long as something still shows them.
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Texture2D* texture = it->second;
    // Only textures stored under their own source path are dropped. One added under a key of the
    // caller's choosing stays, whatever scale its file has.
    if (!texture->getPath().empty() &&
        FileUtils::getInstance()->contentScaleOfPath(texture->getPath()) != scale &&
        texture->getPath() == it->first) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // What the worker reads ahead from the set left behind would never be asked for again (pictures
  // outside the content root belong to no set).
  FileUtils* files = FileUtils::getInstance();
  for (const std::string& key : loader_->keys())
    if (files->nameInRoot(key) != key && files->contentScaleOfPath(key) != scale) loader_->drop(key);
}

// Retains before removing the old entry: if the same texture is already stored under this key, the
// removal could otherwise free it.
void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (!texture) return;
  texture->retain();
  removeTextureForKey(key);
  textures_[key] = texture;
}

// Looks up without loading. The name is tried as a key first, then as a file by its full path, so
// both "hero.png" and its resolved path find the same entry.
Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto found = textures_.find(name);
  if (found == textures_.end() && FileUtils::getInstance()->isFileExist(name)) {
    found = textures_.find(FileUtils::getInstance()->fullPathForFilename(name));
  }
  return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& name) {
  auto found = textures_.find(name);
  if (found == textures_.end() && FileUtils::getInstance()->isFileExist(name)) {
    found = textures_.find(FileUtils::getInstance()->fullPathForFilename(name));
  }
  if (found == textures_.end()) return;
  Texture2D* texture = found->second;
  // Erased before the release, so the map never holds a pointer to a freed texture.
  textures_.erase(found);
  texture->release();
}

// Stops at the first match, giving back one reference; a texture stored under two keys stays under
// the other.
void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      textures_.erase(it);
      texture->release();
      return;
    }
  }
}

// The map is emptied by the swap before anything is released, so code run by a release sees an
// empty cache and cannot disturb the loop.
void TextureCache::removeAllTextures() {
  std::map<std::string, Texture2D*> textures;
  textures.swap(textures_);
  for (auto& entry : textures) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Frees at most one texture, the first unused one in key order, so a caller can spread the work
// over several calls. False means nothing was left to free.
bool TextureCache::removeOneUnusedTexture() {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      textures_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace engine
