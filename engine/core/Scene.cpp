#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

// Scenes and layers fill the design area and stand at their position, whatever their anchor.
void fillDesignArea(Node* node) {
  node->setIgnoreAnchorPointForPosition(true);
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  fillDesignArea(this);
  return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  fillDesignArea(this);
  return true;
}

}  // namespace engine
