// The gift-pack popup: one pack of items and gold from the catalogue, granted whole by Buy.
// Type 0 is offered when gold runs short; type 1 is the one-time pack of the cover.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

class BSKPresentLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased, still empty popup locking `parent`; setup builds it. Not added anywhere.
  static BSKPresentLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }

  // Builds the popup for pack type 0 or 1 and sends "PresentPush". Any other type is a programming
  // error: an assertion line, and the popup closes itself on the next frame.
  void setup(int type);
  int getType() const { return type_; }

 private:
  void buyButtonCallback();
  void backButtonCallback();

  int type_ = 0;
};
