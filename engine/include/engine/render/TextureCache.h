// Textures by name, loaded once through the file search paths and shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class PictureLoader;
class Texture2D;

class TextureCache {
 public:
  // The process-wide cache (engine thread only).
  static TextureCache* getInstance();
  // Frees the cache and drops its references.
  static void destroyInstance();

  // The texture for an asset name or full path, loaded on first use. The cache keeps a reference;
  // null (and a log line with the name) when the file is missing or cannot be decoded.
  Texture2D* addImage(const std::string& name);
  // Starts decoding these pictures (asset names or full paths) on a worker thread, so that a later
  // addImage finds them ready instead of decoding while a frame waits. Missing and cached ones are skipped.
  void preloadImages(const std::vector<std::string>& names);
  // Forgets those of these pictures that were read ahead and are not in use: still queued or being
  // decoded, decoded and not taken yet, or cached and held by the cache alone.
  void dropPreloaded(const std::vector<std::string>& names);
  // Stores `texture` under `key` (retained), replacing what was there.
  void addTexture(const std::string& key, Texture2D* texture);
  // Cached texture for a name or full path, or null; never loads.
  Texture2D* getTextureForKey(const std::string& name) const;
  // Forgets a texture by name or full path (sprites that use it keep it alive).
  void removeTextureForKey(const std::string& name);
  void removeTexture(Texture2D* texture);
  void removeAllTextures();
  // Drops textures that only the cache holds.
  void removeUnusedTextures();
  // Drops one texture that only the cache holds; false when there is none (to spread the work over frames).
  bool removeOneUnusedTexture();

 private:
  TextureCache();
  ~TextureCache();
  std::string keyFor(const std::string& name) const;
  // Caches the pictures the worker has finished.
  void adoptPreloaded();
  void store(const std::string& path, Texture2D* texture);
  // After the content set changed, forgets the pictures loaded from another set.
  void dropOtherContentSets();

  std::map<std::string, Texture2D*> textures_;  // by full path, retained
  std::unique_ptr<PictureLoader> loader_;
  int contentScale_ = 1;  // the content set the cached pictures come from
};

}  // namespace engine
