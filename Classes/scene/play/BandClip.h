// Shows its children only inside the current box of another node (a tip's band), so a text never
// shows outside its band while the band grows or shrinks.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class BandClip : public engine::Node {
 public:
  // An autoreleased clip for `band` (retained), a node of the same parent; place this node at the
  // parent's origin, unscaled, so the band's box in the parent is the clip.
  static BandClip* create(engine::Node* band);

  void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

 private:
  BandClip() = default;
  engine::RefPtr<engine::Node> band_;
};
