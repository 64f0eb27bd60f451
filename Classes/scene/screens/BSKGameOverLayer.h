// The game-over summary: badge, score, best score and gold gained; home, play again or share.
#pragma once

#include <string>

#include "LayerImplement.h"
#include "engine/core/Scene.h"

class BSKGameOverLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased summary locking `parent`, which must be the game scene; not added anywhere.
  static BSKGameOverLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // Where "Sprite_Gold" stands so that a gold group of `digits` characters is centred on x 416.
  static float goldGroupX(int digits);
  // The "GameOver" event's payload.
  static std::string gameOverPayload(int score, int goldGained, const int itemsUsed[3]);
};
