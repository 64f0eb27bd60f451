// A picture in memory: its RGBA pixels (kept for reading) and, once drawn, its SDL texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture2D : public Ref {
 public:
  // Decodes a PNG (or any format SDL_image reads) from memory; null and a log line naming
  // `nameForLog` when it cannot. Autoreleased.
  static Texture2D* createWithImageData(const std::vector<std::uint8_t>& bytes,
                                        const std::string& nameForLog);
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

  // The kept RGBA pixels, top row first (empty for render targets).
  const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
  // Alpha (0-255) of the pixel at (x, y), origin top left; 0 outside or when no pixels are kept.
  std::uint8_t getAlphaAt(int x, int y) const;

  // Replaces all pixels (RGBA rows, top first, same size) and the uploaded copy. Not for render targets.
  bool updatePixels(const std::uint8_t* rgba);

  // The SDL texture for `renderer`, uploading the pixels the first time. Null on failure.
  SDL_Texture* getSDLTexture(Renderer* renderer);
  // Drops the SDL texture (the renderer is going away); pixels stay and upload again if drawn.
  void releaseSDLTexture();

  // Linear (true, default) or nearest sampling.
  void setAntiAlias(bool linear);

  // Where the picture came from (full path), for logs and the cache.
  const std::string& getPath() const { return path_; }
  void setPath(const std::string& path) { path_ = path; }

 private:
  Texture2D();
  bool initWithSurface(SDL_Surface* rgbaSurface);

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;  // RGBA rows, top first; empty for render targets
  SDL_Texture* sdlTexture_ = nullptr;
  Renderer* owner_ = nullptr;
  const Renderer* failedOn_ = nullptr;  // the renderer that refused the upload
  bool renderTarget_ = false;
  bool linear_ = true;
  float contentScale_ = 1.0f;
  std::string path_;
};

}  // namespace engine
