// Shows its children only where a stencil node is opaque (alpha above a threshold), or only
// where it is not when inverted. Works without a hardware stencil buffer: an axis-aligned
// rectangle stencil becomes a clip rectangle; any other stencil masks an off-screen copy.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Texture2D;

class ClippingNode : public Node {
 public:
  // No stencil: children draw unclipped. Autoreleased.
  static ClippingNode* create();
  // `stencil` (retained) is placed in this node's space like a child but never drawn itself.
  static ClippingNode* create(Node* stencil);
  // A rectangle stencil in this node's space.
  static ClippingNode* createWithRect(const Rect& rect);
  ~ClippingNode() override;

  // The node whose drawn pixels let the children show through (retained); null draws them unclipped.
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }
  // Stencil pixels with alpha greater than this (0-1) pass; at 1 (the default) any non-transparent one does.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // Replaces the stencil by a rectangle in this node's space (Rect::ZERO: no rectangle).
  void setClippingRect(const Rect& rect);

  void onEnter() override;
  void onExit() override;
  void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

 protected:
  ClippingNode() = default;
  void visitMasked(Renderer* renderer, const AffineTransform& nodeToWorld);
  // For a plain sprite stencil on a renderer with custom blending: its texture turned into pass (255)
  // or fail (0) alpha, cached; null when the off-screen copy must be masked on the CPU instead.
  Texture2D* gpuStencilTexture(Renderer* renderer);
  // Multiplies what the current target holds by the stencil's pass alpha; `reach` (pixels) covers the target.
  void drawStencilPass(Renderer* renderer, const AffineTransform& nodeToWorld, Texture2D* passTexture,
                       float reach);
  // Draws the node and its children as Node::visit does, without the visibility check.
  void visitChildren(Renderer* renderer, const AffineTransform& nodeToWorld);

  Node* stencil_ = nullptr;  // retained
  Rect clipRect_;
  bool hasClipRect_ = false;
  float alphaThreshold_ = 1;
  bool inverted_ = false;
  Texture2D* scratch_[2] = {nullptr, nullptr};  // off-screen stencil and content, retained
  Texture2D* composite_ = nullptr;              // masked content uploaded for drawing, retained
  Texture2D* passTexture_ = nullptr;            // the stencil's pass/fail alpha, retained
  Texture2D* passSource_ = nullptr;             // the stencil texture it was made from, retained
  int passThreshold_ = -1;
  bool passInverted_ = false;
};

}  // namespace engine
