// Clipping: a scissor rectangle when the stencil is an upright rectangle, otherwise the stencil
// and the content are drawn off screen and the content keeps only the stencil's passing pixels.
#include "engine/render/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Design-space bounds of what a stencil covers; false when unknown (the whole target is used).
bool stencilBounds(Node* stencil, const AffineTransform& parentToWorld, Rect& out) {
  // The stencil's own transform is applied first and the parent's second, as in visit(); the
  // result is an axis-aligned box even when the stencil is turned.
  AffineTransform toWorld = stencil->getNodeToParentTransform().concat(parentToWorld);
  Rect local;
  if (auto* shapes = dynamic_cast<DrawNode*>(stencil)) {
    local = shapes->getShapesBounds();
  } else {
    local = Rect(Vec2(), stencil->getContentSize());
  }
  // Children may draw outside the stencil's own rectangle, so a box taken from that rectangle
  // could cut them off. The caller then works on the whole target.
  if (local.size.width <= 0 || local.size.height <= 0 || stencil->getChildrenCount() > 0) return false;
  out = toWorld.apply(local);
  return true;
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new ClippingNode();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->setStencil(stencil);
  node->autorelease();
  return node;
}

ClippingNode* ClippingNode::createWithRect(const Rect& rect) {
  ClippingNode* node = create(nullptr);
  if (node) node->setClippingRect(rect);
  return node;
}

ClippingNode::~ClippingNode() {
  if (stencil_) {
    if (stencil_->isRunning()) stencil_->onExit();
    stencil_->release();
  }
  for (Texture2D* t : scratch_) {
    if (t) t->release();
  }
  if (composite_) composite_->release();
  if (passTexture_) passTexture_->release();
  if (passSource_) passSource_->release();
}

void ClippingNode::setStencil(Node* stencil) {
  // Setting the stencil already held changes nothing: it is not exited and entered again, and a
  // clip rectangle stays in force.
  if (stencil == stencil_) return;
  // Retained before the old one is released, in case the old stencil holds the last reference to
  // the new one.
  if (stencil) stencil->retain();
  if (stencil_) {
    if (stencil_->isRunning()) stencil_->onExit();
    stencil_->release();
  }
  stencil_ = stencil;
  // A stencil set directly cancels the scissor shortcut, which would otherwise clip to the
  // previous rectangle.
  hasClipRect_ = false;
  // Node::onEnter() does not reach the stencil, so one set while this node is already running has
  // to be entered here.
  if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::setClippingRect(const Rect& rect) {
  // An empty rectangle removes clipping altogether: visit() then draws the children uncut instead
  // of hiding them.
  if (rect.size.width <= 0 || rect.size.height <= 0) {
    setStencil(nullptr);
    return;
  }
  DrawNode* shape = DrawNode::create();
  // The same rectangle as a drawn shape, for the cases a scissor cannot serve: an inverted clip or
  // a turned node.
  shape->drawSolidRect(rect.origin, Vec2(rect.getMaxX(), rect.getMaxY()), Color4F(1, 1, 1, 1));
  setStencil(shape);
  // Must follow setStencil(), which resets hasClipRect_.
  clipRect_ = rect;
  hasClipRect_ = true;
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

// Draws children with a negative z-order, then the node itself, then the rest. With orders -2, -1,
// 0 and 3, draw() runs between -1 and 0. This relies on the children being sorted.
void ClippingNode::visitChildren(Renderer* renderer, const AffineTransform& nodeToWorld) {
  sortChildrenIfNeeded();
  bool drewSelf = false;
  for (Node* child : children_) {
    if (!drewSelf && child->getLocalZOrder() >= 0) {
      draw(renderer, nodeToWorld);
      drewSelf = true;
    }
    child->visit(renderer, nodeToWorld);
  }
  // Reached with no children, or with negative orders only: the node's own drawing comes last.
  if (!drewSelf) draw(renderer, nodeToWorld);
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  if (!isVisible() || !renderer) return;
  AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
  if (!stencil_) {
    visitChildren(renderer, nodeToWorld);
    return;
  }
  AffineTransform d = renderer->getDesignToPixel();
  AffineTransform rectToPixel = nodeToWorld.concat(d);
  // b and c are the turning and skewing terms of the full mapping to pixels. A quarter turn also
  // fails this test, though its rectangle would still lie along the axes, and takes the masked
  // path.
  bool upright = std::fabs(rectToPixel.b) < 1e-4f && std::fabs(rectToPixel.c) < 1e-4f;
  if (hasClipRect_ && !inverted_ && upright) {
    renderer->pushClipRect(nodeToWorld.apply(clipRect_));
    visitChildren(renderer, nodeToWorld);
    renderer->popClipRect();
    return;
  }
  visitMasked(renderer, nodeToWorld);
}

void ClippingNode::visitMasked(Renderer* renderer, const AffineTransform& nodeToWorld) {
  // The pixel box to work in: the stencil's bounds, or the whole target when inverted or unknown.
  const AffineTransform designToPixel =
      renderer->getDesignToPixel();  // a copy: pushing targets moves the original
  int targetW = renderer->getTargetWidth(), targetH = renderer->getTargetHeight();
  int x0 = 0, y0 = 0, x1 = targetW, y1 = targetH;
  Rect bounds;
  if (!inverted_ && stencilBounds(stencil_, nodeToWorld, bounds)) {
    Rect pixels = designToPixel.apply(bounds);
    // Rounded outward so that partly covered pixels stay in the box, then cut to the target: 10.3
    // to 20.2 becomes 10 to 21, 11 pixels wide.
    x0 = std::max(0, int(std::floor(pixels.getMinX())));
    y0 = std::max(0, int(std::floor(pixels.getMinY())));
    x1 = std::min(targetW, int(std::ceil(pixels.getMaxX())));
    y1 = std::min(targetH, int(std::ceil(pixels.getMaxY())));
  }
  int w = x1 - x0, h = y1 - y0;
  // The stencil lies wholly off the target, so nothing could pass and the children are not even
  // visited.
  if (w <= 0 || h <= 0) return;

  for (int i = 0; i < 2; ++i) {
    // Made again for another size, or for another renderer (a target belongs to the renderer that made it).
    if (!scratch_[i] || scratch_[i]->getPixelsWide() != w || scratch_[i]->getPixelsHigh() != h ||
        !scratch_[i]->getSDLTexture(renderer)) {
      // After a failed creation the slot is null, so this frame draws nothing and the next visit
      // tries again.
      if (scratch_[i]) scratch_[i]->release();
      scratch_[i] = Texture2D::createRenderTarget(renderer, w, h);
      if (!scratch_[i]) return;
      scratch_[i]->retain();
    }
  }
  // Shifts the mapping so that the box's corner lands on the scratch target's pixel (0, 0): with
  // x0 = 40, target pixel 50 becomes scratch pixel 10.
  AffineTransform boxMapping = designToPixel;
  boxMapping.tx -= float(x0);
  boxMapping.ty -= float(y0);

  AffineTransform pixelToDesign = designToPixel.inverse();
  float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
  Color4B white(255, 255, 255, 255);
  // The box on the target, and the same box filling a scratch target (both as design-space quads).
  Vertex onTarget[4] = {{pixelToDesign.apply(Vec2(fx0, fy1)), white, Vec2(0, 1)},
                        {pixelToDesign.apply(Vec2(fx1, fy1)), white, Vec2(1, 1)},
                        {pixelToDesign.apply(Vec2(fx1, fy0)), white, Vec2(1, 0)},
                        {pixelToDesign.apply(Vec2(fx0, fy0)), white, Vec2(0, 0)}};

  if (Texture2D* passTexture = gpuStencilTexture(renderer)) {
    // On the GPU: the content off screen, multiplied by the stencil's pass alpha (and by zero outside
    // the stencil unless inverted), then the premultiplied result over the target.
    renderer->pushTarget(scratch_[1], boxMapping);
    renderer->clear(Color4B(0, 0, 0, 0));
    visitChildren(renderer, nodeToWorld);
    // Must come after the children, because it multiplies what is already in the target. w + h
    // exceeds the box's diagonal (300 by 400 gives 700 against 500), so the strips beyond the
    // stencil's edges can reach across the whole box.
    drawStencilPass(renderer, nodeToWorld, passTexture, float(w + h));
    renderer->popTarget();
    renderer->drawQuad(scratch_[1], BlendMode::Premultiplied, onTarget);
    return;
  }

  std::vector<std::uint8_t> mask, content;
  renderer->pushTarget(scratch_[0], boxMapping);
  renderer->clear(Color4B(0, 0, 0, 0));
  stencil_->visit(renderer, nodeToWorld);
  // Read before popTarget(), while the scratch target is still the current one.
  renderer->readPixels(0, 0, w, h, mask);
  renderer->popTarget();

  renderer->pushTarget(scratch_[1], boxMapping);
  renderer->clear(Color4B(0, 0, 0, 0));
  visitChildren(renderer, nodeToWorld);
  renderer->readPixels(0, 0, w, h, content);
  renderer->popTarget();
  if (mask.size() != content.size() || content.empty()) return;

  // Keep content where the stencil passes; undo the darkening that drawing onto clear pixels left.
  int threshold = alphaThreshold_ >= 1 ? 0 : int(std::floor(std::max(0.f, alphaThreshold_) * 255.f));
  for (size_t p = 0; p < content.size(); p += 4) {
    // A threshold of 0.5 becomes 127, so alpha 128 passes and 127 does not. The comparison is
    // strict, so a fully clear stencil pixel never passes, even at threshold 0.
    bool pass = mask[p + 3] > threshold;
    std::uint8_t* px = &content[p];
    // One test serves both modes: it clears failing pixels normally and passing ones when
    // inverted. The zero-alpha check also keeps the division below from dividing by zero.
    if (pass == inverted_ || px[3] == 0) {
      px[0] = px[1] = px[2] = px[3] = 0;
    } else if (px[3] < 255) {
      // White at alpha 128 was stored as 128 on the clear target, and 128 * 255 / 128 restores
      // 255. The cap catches channels that rounding left above alpha.
      for (int k = 0; k < 3; ++k) px[k] = std::uint8_t(std::min(255, px[k] * 255 / px[3]));
    }
  }
  if (!composite_ || composite_->getPixelsWide() != w || composite_->getPixelsHigh() != h) {
    // The picture-stencil textures of the other path are not needed while this one runs.
    assignRetained<Texture2D>(passTexture_, nullptr);
    assignRetained<Texture2D>(passSource_, nullptr);
    assignRetained(composite_, Texture2D::createWithPixels(content.data(), w, h));
    if (!composite_) return;
  } else {
    composite_->updatePixels(content.data());
  }
  // The colours are no longer multiplied by alpha, hence Normal here where the GPU path uses
  // Premultiplied.
  renderer->drawQuad(composite_, BlendMode::Normal, onTarget);
}

// Returns the cached pass texture, rebuilding it when the source, threshold or inversion changes.
// Null sends visitMasked() down the read-back path; non-null guarantees that stencil_ is a Sprite
// without children.
Texture2D* ClippingNode::gpuStencilTexture(Renderer* renderer) {
  auto* sprite = dynamic_cast<Sprite*>(stencil_);
  Texture2D* source = sprite ? sprite->getTexture() : nullptr;
  if (!sprite || sprite->getChildrenCount() > 0 || !source || !renderer->supportsBlendMode(BlendMode::Mask) ||
      !renderer->supportsBlendMode(BlendMode::Premultiplied))
    return nullptr;
  // The same formula as in visitMasked(); change both together, or the two paths will cut at
  // different alphas.
  int threshold = alphaThreshold_ >= 1 ? 0 : int(std::floor(std::max(0.f, alphaThreshold_) * 255.f));
  if (passTexture_ && passSource_ == source && passThreshold_ == threshold && passInverted_ == inverted_)
    return passTexture_;
  if (!source->restorePixels()) return nullptr;
  // Alpha 255 where a stencil pixel decides "draw the content", 0 elsewhere; drawn without blending.
  std::vector<std::uint8_t> pixels = source->getPixels();
  for (size_t p = 0; p < pixels.size(); p += 4) {
    bool pass = pixels[p + 3] > threshold;
    pixels[p] = pixels[p + 1] = pixels[p + 2] = 255;
    pixels[p + 3] = pass != inverted_ ? 255 : 0;
  }
  Texture2D* made =
      Texture2D::createWithPixels(pixels.data(), source->getPixelsWide(), source->getPixelsHigh());
  // The old texture and its key are left untouched on failure, so the key still does not match and
  // the next call tries again.
  if (!made) return nullptr;
  made->retain();
  if (passTexture_) passTexture_->release();
  passTexture_ = made;
  // Retained before the release because both may be the same texture, when only the threshold or
  // inversion changed. Holding it also keeps its address from being reused by another texture
  // while it serves as the cache key.
  source->retain();
  if (passSource_) passSource_->release();
  passSource_ = source;
  passThreshold_ = threshold;
  passInverted_ = inverted_;
  return passTexture_;
}

void ClippingNode::drawStencilPass(Renderer* renderer, const AffineTransform& nodeToWorld,
                                   Texture2D* passTexture, float reach) {
  // Valid only because gpuStencilTexture() returned a texture for this stencil.
  auto* sprite = static_cast<Sprite*>(stencil_);
  Vertex quad[4];
  if (!sprite->isVisible() ||
      !sprite->buildQuad(sprite->getNodeToParentTransform().concat(nodeToWorld), quad)) {
    // Without a stencil quad nothing passes, so the content is wiped; inverted, everything passes
    // and the content stays.
    if (!inverted_) renderer->clear(Color4B(0, 0, 0, 0));
    return;
  }
  // Full white, so that the vertex colours do not scale the pass alpha.
  for (Vertex& v : quad) v.color = Color4B(255, 255, 255, 255);
  renderer->drawQuad(passTexture, BlendMode::Mask, quad);
  if (inverted_) return;
  // Outside the stencil nothing passes: zero the half-plane beyond each edge of its quad.
  AffineTransform toPixel = renderer->getDesignToPixel();
  // Turns reach from pixels into design units by the mapping's mean scale: at scale 2, 700 pixels
  // become 350 units. The lower limit avoids dividing by zero.
  reach /= std::max(1e-3f, std::sqrt(std::fabs(toPixel.a * toPixel.d - toPixel.b * toPixel.c)));
  Vec2 center = (quad[0].position + quad[2].position) * 0.5f;
  Color4B none(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    Vec2 a = quad[i].position, b = quad[(i + 1) % 4].position;
    Vec2 along = (b - a).getNormalized();
    Vec2 out(-along.y, along.x);
    // Turned away from the centre, so the corners may run either way round, as they do when a
    // sprite is mirrored.
    if (out.dot(a - center) < 0) out = -out;
    // Lengthened at both ends so that the strips overlap past the corners and leave no gap.
    // Overlap does no harm, since zeroing twice is still zero.
    Vec2 a0 = a - along * reach, b0 = b + along * reach;
    Vertex beyond[4] = {{a0, none, Vec2()},
                        {b0, none, Vec2()},
                        {b0 + out * reach, none, Vec2()},
                        {a0 + out * reach, none, Vec2()}};
    renderer->drawQuad(nullptr, BlendMode::Mask, beyond);
  }
}

}  // namespace engine
