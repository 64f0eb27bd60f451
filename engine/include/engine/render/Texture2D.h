// A picture in memory, held once: drawn from its RGBA pixels by the CPU drawing path, or from an SDL texture
// uploaded on first use; a picture read from a file lets its pixels go once uploaded and reads them again
// from the file when they are needed (another renderer, a lost device, a stencil).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct SDL_Texture;
union pixman_image;

namespace engine {

class Renderer;

// A picture decoded to RGBA rows, top first, before it becomes a texture (decoding may run off the
// engine thread).
struct DecodedPicture {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  bool premultiplied =
      false;  // colour already multiplied by alpha, in the CPU path's order (Texture2D::getPixels)
};

class Texture2D : public Ref {
 public:
  // Decodes a PNG (or any format SDL_image reads) from memory; null and a log line naming
  // `nameForLog` when it cannot. Autoreleased.
  static Texture2D* createWithImageData(const std::vector<std::uint8_t>& bytes,
                                        const std::string& nameForLog);
  // Decodes as createWithImageData does, into `out`, refusing pictures with a side over `maxWidth` x
  // `maxHeight` (the renderer's, found on the engine thread); false and a log line when it cannot. Any
  // thread.
  static bool decodeImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog,
                              int maxWidth, int maxHeight, DecodedPicture& out);
  // Multiplies colour by alpha, as the CPU drawing path keeps pictures. Any thread.
  static void premultiplyDecoded(DecodedPicture& picture);
  // Takes a decoded picture's pixels. Autoreleased; null when its size does not match its pixels.
  static Texture2D* createWithDecoded(DecodedPicture&& picture);
  // From RGBA pixels, top row first (copied). Autoreleased; null when the size is not positive.
  static Texture2D* createWithPixels(const std::uint8_t* rgba, int width, int height);
  // An empty off-screen target of `width` x `height` pixels on `renderer`. Autoreleased; null on failure.
  static Texture2D* createRenderTarget(Renderer* renderer, int width, int height);
  ~Texture2D() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  // Size in design points: pixels divided by the content scale.
  Size getContentSize() const { return Size(float(width_) / contentScale_, float(height_) / contentScale_); }
  // Texels per design point: 1 for pictures of the 1x set, 2 for the 2x set.
  float getContentScale() const { return contentScale_; }
  void setContentScale(float texelsPerPoint) { contentScale_ = texelsPerPoint > 0 ? texelsPerPoint : 1.0f; }
  bool isRenderTarget() const { return renderTarget_; }

  // The kept RGBA pixels, top row first (empty for render targets, and once let go after an upload). Once the
  // CPU drawing path has used the texture (isPremultiplied), colour channels hold colour times alpha, in the
  // order that path composites fastest (BGRA on little-endian machines; alpha stays the fourth byte).
  const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
  // Reads the pixels again from the picture's file when they were let go; false when there are none.
  bool restorePixels();
  bool isPremultiplied() const { return premultiplied_; }
  // A number no other texture of this run has (addresses come back after a texture is freed).
  std::uint64_t getId() const { return id_; }
  // Counts updatePixels calls, so that copies made from the pixels know when they are stale.
  unsigned getPixelsVersion() const { return pixelsVersion_; }
  // Replaces all pixels (RGBA rows, top first, same size, colour not multiplied by alpha) and the uploaded
  // copy. Not for render targets.
  bool updatePixels(const std::uint8_t* rgba);

  // The SDL texture for `renderer`, uploading the pixels the first time. Null on failure.
  SDL_Texture* getSDLTexture(Renderer* renderer);
  // Drops the SDL texture (the renderer or its device is going away); it uploads again if drawn.
  void releaseSDLTexture();
  // An off-screen target's SDL texture made again on its renderer, empty (its device lost the old one).
  void remakeRenderTarget();
  // The kept pixels as a pixman image for the CPU drawing path (owned by this texture), multiplying colour
  // by alpha in place the first time. Null for render targets.
  pixman_image* getCpuImage();

  // Linear (true, default) or nearest sampling.
  void setAntiAlias(bool linear);

  // Where the picture came from (full path), for logs and the cache.
  const std::string& getPath() const { return path_; }
  // The file the picture was read from, through the file layer: its pixels may be let go after an upload.
  void setSourceFile(const std::string& path) {
    path_ = path;
    fromFile_ = !path.empty();
  }

 private:
  Texture2D();

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;  // RGBA rows, top first; empty for render targets
  pixman_image* cpuImage_ = nullptr;  // over pixels_, once premultiplied
  bool premultiplied_ = false;
  unsigned pixelsVersion_ = 0;
  std::uint64_t id_ = nextId();
  static std::uint64_t nextId();
  SDL_Texture* sdlTexture_ = nullptr;
  Renderer* owner_ = nullptr;
  const Renderer* failedOn_ = nullptr;  // the renderer that refused the upload
  bool renderTarget_ = false;
  bool linear_ = true;
  float contentScale_ = 1.0f;
  std::string path_;
  bool fromFile_ = false;  // path_ can be read again
};

}  // namespace engine
