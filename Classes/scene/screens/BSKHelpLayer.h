// The help page opened during a game, with the unfinished tasks of the current level on it.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

namespace engine::ui {
class ImageView;
}

class BSKHelpLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased help popup locking `parent` (the game scene); not added anywhere.
  static BSKHelpLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // A new autoreleased panel of four bars ("InfoBar0" to "InfoBar3") filled in order with the
  // level's unfinished tasks: icon, this game's count and the long description.
  static engine::ui::ImageView* createHelpNode();
};
