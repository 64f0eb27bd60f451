// A textured rectangle node: a picture file, a texture rectangle or a sprite-sheet frame,
// tinted by its displayed colour and opacity, optionally flipped or blended additively.
// Every create function returns an autoreleased sprite (engine thread only).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
 public:
  // An empty sprite (draws nothing until given a texture or frame). Autoreleased.
  static Sprite* create();
  // From a picture file through the texture cache; null (logged) when it cannot be loaded.
  static Sprite* create(const std::string& file);
  // A rectangle (design points, origin top left) of a picture file.
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // From the sprite-frame cache; null (logged with the name) when no such frame is loaded.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  ~Sprite() override;

  bool init() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // Shows a frame (retained); the content size becomes the frame's original size. Null is ignored.
  void setSpriteFrame(SpriteFrame* frame);
  // Shows a cached frame by name; an unknown name is logged and the sprite keeps its frame.
  void setSpriteFrame(const std::string& frameName);
  // The frame shown now (a new one built from the texture rectangle when none was set). Owned by the sprite.
  SpriteFrame* getSpriteFrame() const;
  // Whether the sprite shows `frame` (same texture and rectangle).
  bool isFrameDisplayed(SpriteFrame* frame) const;

  // Shows the whole of `texture` (retained), or a file's texture through the cache.
  void setTexture(Texture2D* texture);
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_; }
  // Texture rectangle in design points, origin top left; also sets the content size.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedY() const { return flippedY_; }

  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  // Shorthand: additive (true) or normal (false) blending.
  void setAdditiveBlending(bool additive) { blend_ = additive ? BlendMode::Additive : BlendMode::Normal; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  // The four corners in design space under `nodeToWorld` (order: bl, br, tr, tl) with texture
  // coordinates and the displayed colour; false when there is nothing to draw.
  bool buildQuad(const AffineTransform& nodeToWorld, Vertex out[4]) const;

 protected:
  Sprite() = default;

  Texture2D* texture_ = nullptr;          // retained
  mutable SpriteFrame* frame_ = nullptr;  // retained
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 frameOffset_;  // trimmed centre minus untrimmed centre, points, y up
  bool flippedX_ = false, flippedY_ = false;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
