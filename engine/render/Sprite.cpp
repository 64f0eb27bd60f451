// Sprites: one textured quad per node, placed by the frame's trim and flipped as asked.
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Builds sprites and turns each one into a textured quad for the renderer. The factories hand back
// an autoreleased sprite, or null when the texture, the frame or the setup fails. Two routes fill
// the same state: setSpriteFrame copies a frame's texture, rectangle, rotation and offset, while
// setTextureRect sets these directly and drops the frame. At draw time buildQuad reads that state
// together with the content size, flips and displayed colour, and draw picks the blend mode and
// submits the result.
Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  if (!sprite->init()) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::create(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  auto* sprite = new Sprite();
  if (!sprite->initWithTexture(texture, rect, rotated)) {
    // The sprite has not been handed to autorelease yet, so a failed one is deleted directly.
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  if (!sprite->initWithSpriteFrame(frame)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    logError("render", "cannot make a sprite: no sprite frame '%s'", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

Sprite::~Sprite() {
  assignRetained<SpriteFrame>(frame_, nullptr);
  assignRetained<Texture2D>(texture_, nullptr);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  // The texture is tested first, so a null one fails before any node setup runs.
  if (!texture || !init()) return false;
  // Assigned directly, not through setTexture, which would first select the whole image.
  assignRetained(texture_, texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  setSpriteFrame(frame);
  return true;
}

// Null is ignored and the current picture stays. The content size becomes the frame's original,
// untrimmed size, so layout and anchoring do not shift when frames of one animation are trimmed
// differently.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  assignRetained(frame_, frame);
  assignRetained(texture_, frame->getTexture());
  frameOffset_ = frame->getOffset();
  rect_ = frame->getRect();
  rectRotated_ = frame->isRotated();
  setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (!frame) {
    logError("render", "sprite keeps its picture: no sprite frame '%s'", frameName.c_str());
    return;
  }
  setSpriteFrame(frame);
}

// After setTextureRect has cleared the frame, the first call here builds one from the current
// rectangle, rotation, offset and content size, then keeps it for later calls. A sprite with
// neither frame nor texture yields null.
SpriteFrame* Sprite::getSpriteFrame() const {
  if (!frame_ && texture_) {
    SpriteFrame* built =
        SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, frameOffset_, getContentSize());
    assignRetained(frame_, built);
  }
  return frame_;
}

// Compares texture and rectangle, not the pointer, so a separately created frame for the same area
// also matches.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// A new texture selects its whole area and resets rotation and offset. Passing the current texture
// returns early and keeps the rectangle.
void Sprite::setTexture(Texture2D* texture) {
  if (!texture || texture == texture_) return;
  assignRetained(texture_, texture);
  setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance()->addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  // The held frame describes the old rectangle, so it must go; getSpriteFrame rebuilds it when
  // asked.
  assignRetained<SpriteFrame>(frame_, nullptr);
  rect_ = rect;
  rectRotated_ = rotated;
  frameOffset_ = Vec2();
  setContentSize(untrimmedSize);
}

// Fills four vertices in the order bottom left, bottom right, top right, top left, and returns
// false, leaving them unwritten, when there is no texture or the rectangle is empty.
bool Sprite::buildQuad(const AffineTransform& nodeToWorld, Vertex out[4]) const {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
  const Size& content = getContentSize();
  float w = rect_.size.width, h = rect_.size.height;
  // The trimmed picture sits at the source centre plus the offset; flips mirror the offset too.
  Vec2 offset(flippedX_ ? -frameOffset_.x : frameOffset_.x, flippedY_ ? -frameOffset_.y : frameOffset_.y);
  // With content 100x80, a 60x40 rectangle and offset (5, -3), x runs from 25 to 85 and y from 17
  // to 57; flipped in x, it runs from 15 to 75.
  float x0 = (content.width - w) * 0.5f + offset.x, y0 = (content.height - h) * 0.5f + offset.y;
  float x1 = x0 + w, y1 = y0 + h;

  // Rectangles are in design points; the texture's size in points turns them into coordinates.
  const Size texture = texture_->getContentSize();
  const float tw = texture.width, th = texture.height;
  Vec2 uv[4];  // bottom left, bottom right, top right, top left of the picture
  if (rectRotated_) {
    // Stored turned clockwise: the picture's bottom-left corner is the stored top left.
    float l = rect_.getMinX() / tw, r = (rect_.getMinX() + h) / tw;
    float t = rect_.getMinY() / th, b = (rect_.getMinY() + w) / th;
    uv[0] = Vec2(l, t);
    uv[1] = Vec2(l, b);
    uv[2] = Vec2(r, b);
    uv[3] = Vec2(r, t);
  } else {
    float l = rect_.getMinX() / tw, r = rect_.getMaxX() / tw;
    float t = rect_.getMinY() / th, b = rect_.getMaxY() / th;
    uv[0] = Vec2(l, b);
    uv[1] = Vec2(r, b);
    uv[2] = Vec2(r, t);
    uv[3] = Vec2(l, t);
  }
  // Flips exchange texture coordinates and leave the corners alone. The array is ordered by the
  // upright picture's corners, so the same swaps serve rotated frames.
  if (flippedX_) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (flippedY_) {
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
  const Color3B& c = getDisplayedColor();
  Color4B color(c, getDisplayedOpacity());
  const Vec2 corners[4] = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
  for (int i = 0; i < 4; ++i) out[i] = Vertex{nodeToWorld.apply(corners[i]), color, uv[i]};
  return true;
}

// A successful buildQuad guarantees a texture, which the checks below rely on.
void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  Vertex quad[4];
  if (!renderer || !buildQuad(nodeToWorld, quad)) return;
  BlendMode mode = blend_;
  // What was drawn off screen holds colour already multiplied by its alpha; blend it as such
  // where the renderer can (the software renderer cannot, and keeps normal blending).
  if (mode == BlendMode::Normal && texture_->isRenderTarget() &&
      renderer->supportsBlendMode(BlendMode::Premultiplied)) {
    mode = BlendMode::Premultiplied;
    for (Vertex& v : quad) {
      // Scales by alpha with truncation: red 200 at alpha 128 becomes 100. Alpha itself is
      // unchanged.
      v.color.r = std::uint8_t(unsigned(v.color.r) * v.color.a / 255);
      v.color.g = std::uint8_t(unsigned(v.color.g) * v.color.a / 255);
      v.color.b = std::uint8_t(unsigned(v.color.b) * v.color.a / 255);
    }
  }
  renderer->drawQuad(texture_, mode, quad);
}

}  // namespace engine
