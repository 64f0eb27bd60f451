/*
 * Wires buttons and the back key to actions, and finds, fills and places nodes for the screens.
 * closeOnBack() builds on onButtonEnded() and onBackKey(), and the picture helpers turn saved
 * values into file names through format(). Missing nodes are logged or skipped, so a layout that
 * lacks one does not stop a screen from being built.
 */
#include "ScreenKit.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "AchievementData.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace ScreenKit {

void onButtonEnded(engine::Node* node, const std::function<void()>& action) {
  // The cast also gives null for a null node, so a failed find() can be passed straight in.
  auto* widget = dynamic_cast<engine::ui::Widget*>(node);
  if (!widget) {
    engine::logError("screens", "'%s' is not a button", node ? node->getName().c_str() : "(missing)");
    return;
  }
  widget->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    GameTool::checkToPlaySound("button", false);
    action();
  });
}

void setText(engine::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
    label->setString(text);
  } else if (auto* font = dynamic_cast<engine::ui::TextBMFont*>(node)) {
    font->setString(text);
  }
}

void centreRow(const std::vector<engine::Node*>& shown, float centre, float spacing) {
  // The empty case is tested first because size() is unsigned and 0 - 1 would wrap to a huge
  // number. Three nodes around 320 at spacing 100 land on 220, 320 and 420.
  const float first = centre - spacing * 0.5f * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A null entry still takes up its slot; leave a node out of the list to close the gap.
    if (shown[i]) shown[i]->setPositionX(first + spacing * static_cast<float>(i));
  }
}

void closeOnBack(engine::Node* screen, engine::Node* closeButton, const std::function<void()>& close) {
  // The key and the button close the screen once between them, even when both come in one frame.
  auto closed = std::make_shared<bool>(false);
  // Each handler keeps its own copy of this lambda, so the flag is shared through a pointer; a
  // plain captured bool would let each close once.
  auto closeOnce = [close, closed] {
    if (*closed) return;
    *closed = true;
    close();
  };
  onButtonEnded(closeButton, closeOnce);
  onBackKey(screen, [closeOnce] {
    // The button's handler plays the sound itself, so only the key path needs it here.
    GameTool::checkToPlaySound("button", false);
    closeOnce();
  });
}

void onBackKey(engine::Node* screen, const std::function<void()>& action) {
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [action](engine::KeyCode key, engine::Event* event) {
    // Other keys pass on without being stopped, so listeners beneath can still react to them.
    if (key != engine::KeyCode::Back) return;
    event->stopPropagation();
    action();
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
}

std::string format(const char* pattern, int value) {
  char buffer[256];
  // The pattern must hold exactly one int conversion. A result over 255 characters is cut, not
  // overrun.
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

int shownLevel() {
  return std::min(PlayerData::getInstance()->getDataInt(SaveKey::kLevel), AchievementData::kLastPictureLevel);
}

engine::Node* find(engine::Node* root, const char* name) {
  // The log does not replace the null result, so callers must still expect null.
  engine::Node* node = GameTool::findUINode(root, name);
  if (!node) engine::logError("screens", "layout has no node '%s'", name);
  return node;
}

std::string playerIconFile() {
  return format("player/player%d_icon.png", PlayerData::getInstance()->getDataInt(SaveKey::kPlayer));
}

void addBadgeAndIcon(engine::Node* mask) {
  if (!mask) return;
  mask->setLocalZOrder(5);
  if (auto* badge = engine::Sprite::createWithSpriteFrameName(format("appellation%d.png", shownLevel()))) {
    badge->setPosition(264, 70);
    mask->addChild(badge);
  }
  if (auto* icon = engine::Sprite::create(playerIconFile())) {
    // The icon becomes the mask's sibling, so its place is worked out in the parent's space, while
    // the badge above uses the mask's own. Its z-order 2 keeps it under the mask's 5.
    icon->setPosition(mask->getPosition() + engine::Vec2(20, 120));
    if (mask->getParent()) mask->getParent()->addChild(icon, 2);
  }
}

}  // namespace ScreenKit
