// Developer overlay of the play world: bodies, sensors and joints drawn over the game.
#pragma once

#include "engine/render/DrawNode.h"

class b2World;

class BSKPhysicsOverlay : public engine::DrawNode {
 public:
  // A new autoreleased overlay of `world` (not owned; it must outlive the overlay's refreshes).
  static BSKPhysicsOverlay* create(b2World* world);
  // Redraws the world as it is now; draws nothing while hidden.
  void refresh();

 private:
  BSKPhysicsOverlay() = default;
  b2World* world_ = nullptr;
};
