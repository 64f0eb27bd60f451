// Reads what the toast card on the running scene says, as the player sees it.
#pragma once

#include <string>

#include "Toast.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"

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
