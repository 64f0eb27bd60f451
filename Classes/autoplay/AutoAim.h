// Aiming for the self-playing mode: picks a target for the piece in hand (a hung basket for a
// ball, an empty panel for a basket), searches the point where the finger should lift by
// replaying candidate throws in a private copy of the play world, and adds a seeded aiming
// error so that some throws miss.
#pragma once

#include <random>

#include "engine/core/Math.h"

class BSKGameScene;

struct ThrowPlan {
  bool found = false;        // false only when no piece is in hand
  bool ball = true;          // the piece in hand is a ball (else a basket)
  int targetPanel = -1;      // the panel aimed at (its basket for a ball), 0..2; -1 for none
  bool expectClean = false;  // the best candidate went in without touching a rim
  engine::Vec2 aimed;        // the best lift point found, in design points
  engine::Vec2 touch;        // the lift point the finger will use: aimed plus the error
};

class AutoAim {
 public:
  // `errorPoints`: standard deviation of the aiming error on each axis, in design points (0: none).
  explicit AutoAim(float errorPoints) : errorPoints_(errorPoints) {}

  // Plans a throw of the scene's piece in hand; reads the scene only. Engine thread, outside
  // the play world's step.
  ThrowPlan plan(const BSKGameScene& scene, std::mt19937& random) const;

 private:
  float errorPoints_;
};
