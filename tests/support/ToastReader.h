// Reads what the toast card on the running scene says, as the player sees it.
#pragma once

#include <string>
#include <vector>

#include "Toast.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

// The words of the toast card shown now, or "" when none is shown.
inline std::string shownToast() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  engine::Node* card = scene ? scene->getChildByName(Toast::kNodeName) : nullptr;
  if (!card || !card->isVisible()) return "";
  for (engine::Node* child : card->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
  }
  return "";
}

// The box of the toast card shown now in scene points (empty when none is shown), and its lines.
inline engine::Rect toastBox() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  engine::Node* card = scene ? scene->getChildByName(Toast::kNodeName) : nullptr;
  return card ? card->getBoundingBox() : engine::Rect();
}
inline int toastLines() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  engine::Node* card = scene ? scene->getChildByName(Toast::kNodeName) : nullptr;
  if (!card) return 0;
  for (engine::Node* child : card->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getStringNumLines();
  }
  return 0;
}

// The scene-point boxes of the node's box, given in its own points.
inline engine::Rect sceneBox(engine::Node* node, const engine::Rect& own) {
  return node->getNodeToWorldTransform().apply(own);
}

// The boxes of every button and tab shown on the running scene (under no hidden parent).
inline void collectShownButtons(engine::Node* node, std::vector<engine::Rect>& boxes) {
  if (!node->isVisible()) return;
  if (dynamic_cast<engine::ui::Button*>(node) || dynamic_cast<engine::ui::CheckBox*>(node)) {
    boxes.push_back(
        sceneBox(node, engine::Rect(0, 0, node->getContentSize().width, node->getContentSize().height)));
  }
  for (engine::Node* child : node->getChildren()) collectShownButtons(child, boxes);
}
inline std::vector<engine::Rect> shownButtonBoxes() {
  std::vector<engine::Rect> boxes;
  if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
    collectShownButtons(scene, boxes);
  return boxes;
}
