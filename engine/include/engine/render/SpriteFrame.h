// A rectangle of a texture, possibly stored rotated or trimmed, that a sprite shows.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  // The whole texture or a rectangle of it (design points, origin top left). Retains the texture.
  // Autoreleased; null for a null texture.
  static SpriteFrame* createWithTexture(Texture2D* texture);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  // A sheet frame: `rect` in the texture (unrotated size), stored turned 90° clockwise when `rotated`;
  // `offset` = trimmed centre minus source centre (points, y up); `originalSize` the untrimmed size.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize);
  ~SpriteFrame() override;

  Texture2D* getTexture() const { return texture_; }
  // Rectangle in the texture in design points, origin top left, size as shown (unrotated).
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  // The untrimmed size; sprites take it as their content size.
  const Size& getOriginalSize() const { return originalSize_; }
  SpriteFrame* clone() const;

 private:
  SpriteFrame() = default;
  Texture2D* texture_ = nullptr;  // retained
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine
