#include "PictureRenderer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

PictureRenderer::PictureRenderer() = default;

PictureRenderer::~PictureRenderer() { clear(); }

void PictureRenderer::clear() {
  if (frame_) frame_->release();
  if (sprite_) sprite_->release();
  frame_ = nullptr;
  sprite_ = nullptr;
  name_.clear();
}

bool PictureRenderer::isLoaded() const { return frame_ != nullptr; }

bool PictureRenderer::load(const std::string& name, TextureResType type) {
  SpriteFrame* frame = nullptr;
  if (type == TextureResType::PLIST) {
    frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  } else if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
    frame = SpriteFrame::createWithTexture(texture);
  }
  if (!frame) return false;  // the caches have logged the name
  frame->retain();
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  if (sprite) sprite->retain();
  std::string keptName = name;
  clear();
  frame_ = frame;
  sprite_ = sprite;
  name_ = keptName;
  type_ = type;
  return true;
}

Size PictureRenderer::getSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void PictureRenderer::copyFrom(const PictureRenderer& other) {
  if (&other == this) return;
  clear();
  if (!other.frame_) return;
  frame_ = other.frame_;
  frame_->retain();
  sprite_ = Sprite::createWithSpriteFrame(frame_);
  if (sprite_) sprite_->retain();
  name_ = other.name_;
  type_ = other.type_;
}

void PictureRenderer::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                           const Color4B& color, bool scale9, const Rect& insets) const {
  if (!frame_ || dest.size.width <= 0 || dest.size.height <= 0) return;
  if (scale9)
    drawNineSlice(renderer, nodeToWorld, dest, color, insets);
  else
    drawWhole(renderer, nodeToWorld, dest, color);
}

void PictureRenderer::drawWhole(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                                const Color4B& color) const {
  if (!sprite_) return;
  Size size = frame_->getOriginalSize();
  if (size.width <= 0 || size.height <= 0) return;
  sprite_->updateDisplayedColor(Color3B(color.r, color.g, color.b));
  sprite_->updateDisplayedOpacity(color.a);
  // The sprite draws its picture over (0, 0)-(size); stretch and move that onto dest.
  AffineTransform local;
  local.a = dest.size.width / size.width;
  local.d = dest.size.height / size.height;
  local.tx = dest.origin.x;
  local.ty = dest.origin.y;
  sprite_->draw(renderer, local.concat(nodeToWorld));
}

Rect clampInsets(const Rect& insets, const Size& size) {
  float left = std::clamp(insets.origin.x, 0.0f, size.width);
  float top = std::clamp(insets.origin.y, 0.0f, size.height);
  float width = std::clamp(insets.size.width, 0.0f, size.width - left);
  float height = std::clamp(insets.size.height, 0.0f, size.height - top);
  return Rect(left, top, width, height);
}

// The picture span the middle slice samples: the middle itself, or the pixel at the cap line when
// the middle is empty (a span of no pixels draws nothing on some renderers).
static Vec2 middleSpan(float start, float length, float total) {
  if (length > 0 || total < 1) return Vec2(start, start + length);
  float from = std::min(start, total - 1);
  return Vec2(from, from + 1);
}

void PictureRenderer::drawNineSlice(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                                    const Color4B& color, const Rect& insets) const {
  Texture2D* texture = frame_->getTexture();
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
  // Slices are cut from the stored (trimmed) rectangle.
  const Rect& rect = frame_->getRect();
  Size pic = rect.size;
  Rect caps = clampInsets(insets, pic);
  float left = caps.origin.x, top = caps.origin.y;
  float right = pic.width - left - caps.size.width, bottom = pic.height - top - caps.size.height;
  // When the destination is smaller than the fixed edges, the edges shrink in proportion.
  float sx = (left + right) > dest.size.width ? dest.size.width / (left + right) : 1.0f;
  float sy = (top + bottom) > dest.size.height ? dest.size.height / (top + bottom) : 1.0f;

  // Picture-space columns (u from the left) and rows (v from the top), and where they land.
  const float us[4] = {0, left, pic.width - right, pic.width};
  const float vs[4] = {0, top, pic.height - bottom, pic.height};
  // An empty middle stretches the one-pixel line at the caps instead of a span of no pixels.
  const Vec2 midU = middleSpan(left, caps.size.width, pic.width);
  const Vec2 midV = middleSpan(top, caps.size.height, pic.height);
  const float uFrom[3] = {us[0], midU.x, us[2]}, uTo[3] = {us[1], midU.y, us[3]};
  const float vFrom[3] = {vs[0], midV.x, vs[2]}, vTo[3] = {vs[1], midV.y, vs[3]};
  const float xs[4] = {dest.getMinX(), dest.getMinX() + left * sx, dest.getMaxX() - right * sx,
                       dest.getMaxX()};
  const float ys[4] = {dest.getMaxY(), dest.getMaxY() - top * sy, dest.getMinY() + bottom * sy,
                       dest.getMinY()};

  const float tw = texture->getContentSize().width, th = texture->getContentSize().height;
  const bool rotated = frame_->isRotated();
  // Texture coordinate of a picture point; a rotated frame is stored turned a quarter clockwise.
  auto uv = [&](float u, float v) {
    if (rotated) return Vec2((rect.origin.x + pic.height - v) / tw, (rect.origin.y + u) / th);
    return Vec2((rect.origin.x + u) / tw, (rect.origin.y + v) / th);
  };

  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
      Vertex quad[4];
      const float px[4] = {xs[col], xs[col + 1], xs[col + 1], xs[col]};
      const float py[4] = {ys[row + 1], ys[row + 1], ys[row], ys[row]};
      const float pu[4] = {uFrom[col], uTo[col], uTo[col], uFrom[col]};
      const float pv[4] = {vTo[row], vTo[row], vFrom[row], vFrom[row]};
      for (int i = 0; i < 4; ++i) {
        quad[i].position = nodeToWorld.apply(Vec2(px[i], py[i]));
        quad[i].color = color;
        quad[i].texCoord = uv(pu[i], pv[i]);
      }
      renderer->drawQuad(texture, BlendMode::Normal, quad);
    }
  }
}

}  // namespace engine::ui
