// The appellation ladder with the current level's tasks; its builders also serve the pause and
// revive screens.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

namespace engine {
class ClippingNode;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace engine

class BSKTaskLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased task popup locking `parent`; not added anywhere.
  static BSKTaskLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // The builders return new autoreleased nodes, not added anywhere.
  // A darkening mask shaped like the opaque pixels of a level icon.
  static engine::ClippingNode* createMaskNode(engine::Sprite* icon);
  // Three chevrons lighting up in turn, pointing at the next level.
  static engine::Node* createArrowNode();
  // The panel listing the current level's tasks (at most four), with counters and ticks.
  static engine::ui::ImageView* createTaskInfoNode();
  // The empty rounded panel the task lists stand on (680 x 580).
  static engine::ui::ImageView* createTaskPanel();
  // On a task bar: the task's icon in its frame with this game's count above it.
  static void addTaskBadge(engine::Node* bar, int taskId);
};
