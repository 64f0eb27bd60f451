// The continue offer at the end of a game: 50 gold to play on, or on to the game-over summary.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

class BSKGameReviveLayer : public engine::Layer, public LayerImplement {
 public:
  // Gold a revive costs.
  static constexpr int kReviveCost = 50;

  // A new autoreleased revive popup locking `parent` (the game scene); not added anywhere.
  static BSKGameReviveLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // Tasks of the current appellation level not finished yet.
  static int getTaskNum();

 private:
  void onGold();
  void onBack();
};
