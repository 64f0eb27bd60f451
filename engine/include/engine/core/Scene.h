// Scene: the root of a running tree, sized to the design area. Layer: a full-screen node.
// (LayerColor, which draws, lives in the render module.)
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
