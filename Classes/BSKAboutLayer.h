// The about page: the application's name and version and two fixed texts.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

class BSKAboutLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased about popup locking `parent` (the cover); not added anywhere.
  static BSKAboutLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;
};
