// The pause screen: title, current tasks and appellation progress; back to the game or home.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

class BSKPauseLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased pause popup locking `parent` (the game scene); not added anywhere.
  static BSKPauseLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // A new autoreleased node with the current appellation and, below the last level, the next one
  // with an arrow between them. Also shown by the revive screen.
  static engine::Node* createSimpleTaskNode();
};
