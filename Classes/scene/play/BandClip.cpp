/*
 * Draws its children clipped to another node's bounding box: visit pushes that box, mapped by the
 * parent's transform, draws the subtree, then pops it again.
 */
#include "BandClip.h"

#include "engine/render/Renderer.h"

BandClip* BandClip::create(engine::Node* band) {
  auto* clip = new BandClip();
  if (!clip->init()) {
    delete clip;
    return nullptr;
  }
  clip->band_ = band;
  clip->autorelease();
  return clip;
}

void BandClip::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
  if (!isVisible() || !renderer || !band_) return;
  renderer->pushClipRect(parentToWorld.apply(band_->getBoundingBox()));
  engine::Node::visit(renderer, parentToWorld);
  renderer->popClipRect();
}
