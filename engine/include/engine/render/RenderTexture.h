// An off-screen picture to draw subtrees into, read back, show as a sprite or save to a file.
// Like the screen, its texture keeps the bottom row first: a sprite of it must be flipped
// vertically to come out upright (its own sprite is), and texture rectangles count rows from the
// bottom edge. Reading pixels and saving give the picture upright.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Renderer;
class Sprite;
class Texture2D;

enum class ImageFormat { JPEG, PNG };

class RenderTexture : public Node {
 public:
  // A `width` x `height` target (points = pixels) on the current renderer. Autoreleased; null
  // (logged) without a renderer or for a size that is not positive. The renderer must outlive it.
  static RenderTexture* create(int width, int height);
  static RenderTexture* create(Renderer* renderer, int width, int height);
  ~RenderTexture() override;

  // Starts drawing into the target (until end()); beginWithClear first fills it with the colour (0-1).
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  // Clears while begun.
  void clear(float r, float g, float b, float a);
  void end();
  // Visits `node` (with its own transform relative to its parent, parents ignored) into the target;
  // only between begin() and end().
  void drawNode(Node* node);
  // The renderer to visit with between begin() and end().
  Renderer* getRenderer() const { return renderer_; }

  Texture2D* getTexture() const { return texture_; }
  // A sprite showing the texture, flipped vertically (owned by this node, not a child).
  Sprite* getSprite() const { return sprite_; }

  // The picture's RGBA pixels, top row first (empty on failure).
  std::vector<std::uint8_t> readPixels();
  // Saves the picture to the writable directory under `fileName`; JPEG drops alpha, PNG keeps it
  // when `isRGBA`. Returns false (logged) on failure. The file is complete when it returns.
  bool saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA = true);
  // The same for the part `crop` (points, origin bottom left) scaled by `scale`.
  bool saveToFile(const std::string& fileName, ImageFormat format, const Rect& crop, float scale,
                  bool isRGBA = true);

  // Shows the picture like a sprite at the node's place.
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  RenderTexture() = default;
  bool initWithSize(Renderer* renderer, int width, int height);

  Renderer* renderer_ = nullptr;
  Texture2D* texture_ = nullptr;  // retained
  Sprite* sprite_ = nullptr;      // retained
  int width_ = 0, height_ = 0;
  bool begun_ = false;
};

}  // namespace engine
