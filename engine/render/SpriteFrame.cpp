// Sprite frames: a texture rectangle with its trim and rotation.
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

// Creates autoreleased frames that pair a retained texture with a rectangle, rotation, offset and
// original size; the shorter overloads fill in defaults and end in the full one, where a null
// texture gives null.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// Untrimmed case: no offset, and the original size equals the rectangle's.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
  if (!texture) return nullptr;
  auto* frame = new SpriteFrame();
  // Balanced by the release in the destructor.
  texture->retain();
  frame->texture_ = texture;
  frame->rect_ = rect;
  frame->rotated_ = rotated;
  frame->offset_ = offset;
  frame->originalSize_ = originalSize;
  frame->autorelease();
  return frame;
}

SpriteFrame::~SpriteFrame() {
  if (texture_) texture_->release();
}

// The copy shares the texture and takes its own reference.
SpriteFrame* SpriteFrame::clone() const {
  return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
